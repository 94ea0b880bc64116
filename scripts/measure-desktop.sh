#!/usr/bin/env bash
# Measures LinkStow as a person sees it, in its own virtual X server:
# - start to window shown, LinkStow and a plain Qt window with the same controls started in turn
#   (side by side in one run, so that both see the same machine), in the C locale and in German,
#   where LinkStow loads Qt's translations;
# - the time from the key press on "Find URL" until the clipboard offers the remaining text, for a
#   clipboard of prose owned by another process (xclip): 1 KiB, 10 MiB and 50 MB with the address
#   near the end, 50 MB with it at the start; and the peak memory that the first press of each
#   adds to the program.
#   usage: scripts/measure-desktop.sh [BUILD_DIR] [STARTS] [PRESSES]
#   (BUILD_DIR configured with -DLINKSTOW_BENCHMARKS=ON; 15 starts and 5 presses unless given)
set -euo pipefail
build=$(readlink -f "${1:-build}")
starts=${2:-15}
presses=${3:-5}
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$work"
pids+=("$virtual_display_pid")
export LC_ALL=C LANG=C

now_us() { echo $(($(date +%s%N) / 1000)); }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
kib_of() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# Sets elapsed to the microseconds from start until the window is on screen, in the caller's
# language, and app to the program's process. xdotool is asked again at once: each asking takes a few milliseconds, the
# same for both programs. So many connections in a row now and then leave a program unable to
# reach the X server; such a start is tried again.
start_window() {
    local program=$1 title=$2 t0 attempt
    for attempt in 1 2 3; do
        t0=$(now_us)
        LC_ALL=$language LANG=$language "$program" >/dev/null 2>"$work/start.log" &
        app=$!
        until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
            kill -0 "$app" 2>/dev/null || break
        done
        elapsed=$(($(now_us) - t0))
        kill -0 "$app" 2>/dev/null && return 0
        wait "$app" 2>/dev/null || true
    done
    echo "$program ended before its window showed:"
    cat "$work/start.log"
    exit 1
}

cp "$build/app/qt/linkstow" "$work/linkstow" # no settings file beside it
# The starts in one language: in German LinkStow loads Qt's translations, the plain window does not.
measure_starts() {
    local language=$1 i which ours=() plain=()
    for i in $(seq "$starts"); do
        for which in ours plain; do
            if [ "$which" = ours ]; then
                start_window "$work/linkstow" '^LinkStow $'
                ours+=("$elapsed")
            else
                start_window "$build/bench/minimal_window" '^Minimal $'
                plain+=("$elapsed")
            fi
            sleep 0.3
            [ "$i" = "$starts" ] && eval "${which}_peak=$(kib_of "$app" VmHWM)"
            kill "$app"
            wait "$app" 2>/dev/null || true
        done
    done
    local ours_ms plain_ms
    ours_ms=$(printf '%s\n' "${ours[@]}" | median)
    plain_ms=$(printf '%s\n' "${plain[@]}" | median)
    echo "start to window in $language: LinkStow $(ms "$ours_ms") ms, plain Qt window $(ms "$plain_ms") ms," \
        "ratio $(awk -v a="$ours_ms" -v b="$plain_ms" 'BEGIN { printf "%.2f", a / b }') (medians of $starts, in turn)"
}
measure_starts C
measure_starts de_DE.UTF-8
echo "peak memory after start: LinkStow $((ours_peak / 1024)) MiB, plain Qt window $((plain_peak / 1024)) MiB"

# A passage of prose with one address, 300 bytes before its end (the remaining text is short) or
# at its start (the remaining text is nearly all of it); expected gets the remaining text.
make_passage() {
    local bytes=$1 where=$2 file=$work/passage
    local sentence='The committee met on Tuesday and agreed on the plan, with two votes against it. '
    local address=' see https://example.org/reports/annual.html '
    local tail=' then read the rest of the report, which is long.'
    tail+=$(printf '%*s' $((300 - ${#address} - ${#tail})) '' | tr ' ' 'x')
    if [ "$where" = end ]; then
        { yes "$sentence" | tr -d '\n' | head -c $((bytes - 300)) >"$file"; } || true
        printf '%s%s' "$address" "$tail" >>"$file"
        printf '%s' "$tail" >"$work/expected"
    else
        printf '%s' "${address# }" >"$file"
        { yes "$sentence" | tr -d '\n' | head -c $((bytes - ${#address} + 1)) >"$work/expected"; } || true
        cat "$work/expected" >>"$file"
    fi
}

# The press ends when xclip, the clipboard's owner, has lost the clipboard to LinkStow's
# remaining text and ended; what the clipboard then offers is checked after the clock stopped.
measure_press() {
    local bytes=$1 where=$2 label=$3 t0 t1 times=() i rss added=
    make_passage "$bytes" "$where"
    for i in $(seq "$presses"); do
        xclip -quiet -selection clipboard -i <"$work/passage" >/dev/null 2>&1 &
        owner=$!
        sleep 0.5
        xdotool key --window "$window" Tab Tab # from the URL box to "Find URL"
        sleep 0.2
        [ -z "$added" ] && echo 5 >"/proc/$app/clear_refs" # the peak starts again from here
        rss=$(kib_of "$app" VmRSS)
        t0=$(now_us)
        xdotool key --delay 0 space
        wait "$owner" || true
        t1=$(now_us)
        times+=($((t1 - t0)))
        [ -z "$added" ] && added=$(($(kib_of "$app" VmHWM) - rss))
        timeout 10 xclip -selection clipboard -o >"$work/offered"
        cmp -s "$work/offered" "$work/expected" || { echo "$label: wrong remaining text"; exit 1; }
        xdotool key shift+Tab shift+Tab # back to the URL box
    done
    echo "$label: key press to remaining text on the clipboard $(ms "$(printf '%s\n' "${times[@]}" | median)") ms" \
        "(median of $presses); peak memory added by the first press" \
        "$(awk -v a="$added" -v b="$bytes" 'BEGIN { printf "%.1f MiB", a / 1024; if (b >= 1048576) printf " (%.2f x the text)", a * 1024 / b }')"
}

"$work/linkstow" >/dev/null 2>&1 &
app=$!
pids+=("$app")
window=$(xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
sleep 0.5
measure_press 1024 end "1 KiB"
measure_press $((10 * 1024 * 1024)) end "10 MiB"
measure_press 50000000 end "50 MB"
measure_press 50000000 start "50 MB, the address at its start"
