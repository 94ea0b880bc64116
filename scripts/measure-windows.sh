#!/usr/bin/env bash
# Measures the Windows program under Wine as a person sees it, in a fresh prefix and X server of
# its own: start to window shown, and a press of Find URL on 10 MiB of clipboard text (key press
# to the remaining text on the X clipboard), beside a plain program that reads the same text from
# the clipboard once (bench/win32/plain_clipboard_read); then the program's threads and resident
# memory through 50 presses against a clipboard owner that never answers
# (tests/win32/silent_clipboard_owner). Prints each run and the median.
#   usage: measure-windows.sh [BUILD_DIR] [RUNS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build-windows}")
runs=${2:-5}
program=$(find "$build" -name linkstow.exe -not -path '*/_CPack_Packages/*' | head -n 1)
[ -n "$program" ] || { echo "no linkstow.exe under $build"; exit 1; }
plain_reader=$(find "$build" -name plain_clipboard_read.exe | head -n 1)
silent_owner=$(find "$build" -name silent_clipboard_owner.exe | head -n 1)
root=$build/wine-measure
"$here/../tests/wine/wine_prefix.sh" setup "$root" || exit 1
trap '"$here/../tests/wine/wine_prefix.sh" cleanup "$root"; rm -rf "$work"' EXIT
source "$here/../tests/wine/wine_env.sh"
source "$here/../tests/wine/wine_desktop.sh"
wine_env "$root"
work=$(mktemp -d)
mkdir -p "$work/bin"
cp "$program" "$work/bin/linkstow.exe"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

stop_program() {
    click_exit
    wait "$app_pid" 2>/dev/null
}

# Wine takes the X clipboard over when the program writes it: it then offers COMPOUND_TEXT.
wine_owns_clipboard() { timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q COMPOUND_TEXT; }

starts=()
for run in $(seq "$runs"); do
    start_windows_program "$work/bin/linkstow.exe" "$work/log" || { echo "no window"; exit 1; }
    echo "start to window, run $run: $window_ms ms"
    starts+=("$window_ms")
    stop_program
done
echo "start to window, median of $runs: $(printf '%s\n' "${starts[@]}" | median) ms"

# Prose with the address 300 bytes before the end.
text=$work/text
awk 'BEGIN { line = "The quick brown fox jumps over the lazy dog, and the dog sleeps on. ";
             while (n < 10485760 - 300) { printf "%s", line; n += length(line) } }' >"$text"
printf 'https://example.com/page ' >>"$text"
head -c $((10485760 - $(stat -c %s "$text"))) /dev/zero | tr '\0' 'x' >>"$text"
remainder=$(tail -c +$(($(grep -bo 'https://example.com/page ' "$text" | cut -d: -f1) + 26)) "$text")

start_windows_program "$work/bin/linkstow.exe" "$work/log" || exit 1
presses=()
for run in $(seq "$runs"); do
    xclip -selection clipboard -i <"$text"
    until [ "$(timeout 5 xclip -selection clipboard -o | wc -c)" = 10485760 ]; do sleep 0.05; done
    started=$(date +%s%N)
    click_find_url
    stalled=
    until wine_owns_clipboard; do
        sleep 0.01
        if [ $((($(date +%s%N) - started) / 1000000)) -gt 20000 ]; then stalled=yes; break; fi
    done
    ms=$((($(date +%s%N) - started) / 1000000))
    if [ -n "$stalled" ]; then
        echo "press on 10 MiB, run $run: no answer in 20 s (Wine's clipboard stall), left out"
        xclip -selection clipboard -i <"$text"
        until wine_owns_clipboard; do sleep 0.05; done
        continue
    fi
    [ "$(clipboard_text)" = "$remainder" ] || echo "run $run: unexpected remainder"
    echo "press on 10 MiB, run $run: $ms ms"
    presses+=("$ms")
done
stop_program
[ ${#presses[@]} -gt 0 ] && echo "press on 10 MiB, median of ${#presses[@]}: $(printf '%s\n' "${presses[@]}" | median) ms"

# Presses against an owner that offers text and never hands it out: only the first press's read
# waits for it, so the threads and the memory stay as they were after that press. The Linux
# process of the program counts its threads and its resident memory.
if [ -n "$silent_owner" ]; then
    start_windows_program "$work/bin/linkstow.exe" "$work/log" || exit 1
    wine "$silent_owner" "ready$$" "release$$" 'late https://late.example/' </dev/null >"$work/owner.log" 2>&1 &
    owner=$!
    for _ in $(seq 200); do
        grep -q ready "$work/owner.log" && break
        sleep 0.1
    done
    held() { awk '/^Threads:/ { t = $2 } /^VmRSS:/ { r = $2 } END { printf "%d threads, %.1f MB", t, r / 1024 }' \
        "/proc/$app_pid/status"; }
    echo "before the presses against a silent owner: $(held)"
    for press in $(seq 50); do
        click_find_url
        # The first press waits for the owner until its deadline.
        [ "$press" = 1 ] && sleep 6 || sleep 0.2
        case $press in 1 | 10 | 50) echo "after press $press against a silent owner: $(held)" ;; esac
    done
    kill "$owner" 2>/dev/null
    stop_program
fi

# The same text read once by a program that does nothing else, each time freshly offered.
[ -n "$plain_reader" ] || exit 0
reads=()
for run in $(seq "$runs"); do
    xclip -selection clipboard -i <"$text"
    until [ "$(timeout 5 xclip -selection clipboard -o | wc -c)" = 10485760 ]; do sleep 0.05; done
    read -r ms _ < <(wine "$plain_reader" 2>/dev/null | tr -d '\r')
    echo "plain program's one read of 10 MiB, run $run: $ms ms"
    reads+=("$ms")
done
echo "plain program's one read of 10 MiB, median of $runs: $(printf '%s\n' "${reads[@]}" | median) ms"
