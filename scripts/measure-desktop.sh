#!/usr/bin/env bash
# Measures LinkStow as a person sees it, in its own virtual X server: the time from the key press
# on "Find URL" until the clipboard offers the remaining text, for a 10 MiB and a 50 MB clipboard
# owned by another process; the time from start to the window shown, beside a plain Qt window
# with the same controls; and the peak memory after start.
#   usage: scripts/measure-desktop.sh [BUILD_DIR]    (configured with -DLINKSTOW_BENCHMARKS=ON)
set -euo pipefail
build=$(readlink -f "${1:-build}")
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$work"
pids+=("$virtual_display_pid")
export LC_ALL=C LANG=C

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Sets elapsed to the milliseconds from start until the window is on screen, and app to the
# program's process.
start_window() {
    local program=$1 title=$2 t0
    t0=$(now_ms)
    "$program" >/dev/null 2>&1 &
    app=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.005; done
    elapsed=$(($(now_ms) - t0))
}

measure_start() {
    local program=$1 title=$2 times=() i
    for i in 1 2 3 4 5 6 7; do
        start_window "$program" "$title"
        times+=("$elapsed")
        sleep 0.3
        [ "$i" = 7 ] && peak=$(awk '/VmHWM/ { print $2 }' "/proc/$app/status")
        kill "$app"; wait "$app" 2>/dev/null || true
    done
    printf '%s\n' "${times[@]}" | median
}

cp "$build/app/qt/linkstow" "$work/linkstow" # no settings file beside it
measure_start "$work/linkstow" '^LinkStow $' >"$work/ours"
ours=$(cat "$work/ours")
ours_peak=$peak
measure_start "$build/bench/minimal_window" '^Minimal $' >"$work/plain"
plain=$(cat "$work/plain")
plain_peak=$peak
echo "start to window: LinkStow ${ours} ms, plain Qt window ${plain} ms (median of 7)"
echo "peak memory after start: LinkStow $((ours_peak / 1024)) MiB, plain Qt window $((plain_peak / 1024)) MiB"

# A passage with one address 300 bytes before its end, so the remaining text is short.
make_passage() {
    local bytes=$1 file=$2
    local sentence='The committee met on Tuesday and agreed on the plan, with two votes against it. '
    local tail=' see https://example.org/reports/annual.html then read the rest of the report, which is long.'
    tail+=$(printf '%*s' $((300 - ${#tail})) '' | tr ' ' 'x')
    { yes "$sentence" | tr -d '\n' | head -c $((bytes - ${#tail})) >"$file"; } || true
    printf '%s' "$tail" >>"$file"
}

measure_press() {
    local bytes=$1 label=$2 expected t0 t1 times=() i
    make_passage "$bytes" "$work/passage"
    expected=$(tail -c 300 "$work/passage" | cut -d' ' -f4-)
    for i in 1 2 3; do
        # In the foreground, so that its end tells when LinkStow has taken the clipboard.
        xclip -quiet -selection clipboard -i <"$work/passage" >/dev/null 2>&1 &
        owner=$!
        sleep 0.5
        xdotool key --window "$window" Tab Tab # from the URL box to "Find URL"
        sleep 0.2
        t0=$(now_ms)
        xdotool key space
        while kill -0 "$owner" 2>/dev/null; do sleep 0.001; done
        until [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$expected" ]; do :; done
        t1=$(now_ms)
        times+=($((t1 - t0)))
        xdotool key shift+Tab shift+Tab # back to the URL box
    done
    echo "$label: key press to remaining text on the clipboard $(printf '%s\n' "${times[@]}" | median) ms (median of 3)"
}

"$work/linkstow" >/dev/null 2>&1 &
app=$!
pids+=("$app")
window=$(xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
sleep 0.5
measure_press $((10 * 1024 * 1024)) "10 MiB"
measure_press 50000000 "50 MB"
