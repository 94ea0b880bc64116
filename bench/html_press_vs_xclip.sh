#!/bin/sh
# One press on a 50 MB HTML form beside one `xclip -o -t text/html` of the same form: a real X
# server of its own (Xvfb), xclip as the clipboard's owner, the page of press_bench's html/real_page.
#   bench/html_press_vs_xclip.sh BUILD [MB] [RUNS]
# It prints the median of RUNS (default 5) of each: xclip's read of the HTML to /dev/null, the
# core's press on the same bytes (press_bench --press-html: the passage and parse, the read left
# out), and where `linkstow-find --clipboard --html` exists, the whole program's press, read included.
set -eu
build=${1:?usage: $0 BUILD [MB] [RUNS]}
megabytes=${2:-50}
runs=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/virtual-display.sh"

work=$(mktemp -d)
owner_pid=
cleanup() {
    [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null || true
    [ -n "${virtual_display_pid:-}" ] && kill "$virtual_display_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$build/bench/press_bench" --write-html "$work/page.html" "$megabytes"
start_virtual_display "$work"
xclip -selection clipboard -t text/html -i "$work/page.html" 2>/dev/null &
owner_pid=$!
# xclip serves the selection once it owns it: wait for the first full read.
for _ in $(seq 50); do
    if [ "$(xclip -selection clipboard -t text/html -o 2>/dev/null | wc -c)" -eq "$(wc -c <"$work/page.html")" ]; then
        break
    fi
    sleep 0.1
done

# The median of the milliseconds that a command's runs print, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
milliseconds() {
    start=$(date +%s%N)
    "$@" >/dev/null
    echo $(( ($(date +%s%N) - start) / 1000000 ))
}

xclip_ms=$(for _ in $(seq "$runs"); do milliseconds xclip -selection clipboard -t text/html -o; done | median)
core_ms=$(for _ in $(seq "$runs"); do "$build/bench/press_bench" --press-html "$work/page.html"; done | median)
echo "xclip -o -t text/html, ${megabytes} MB: ${xclip_ms} ms"
echo "press on the same HTML (passage and parse, read left out): ${core_ms} ms"
find=$build/app/find/linkstow-find
if [ -x "$find" ] && "$find" --help 2>&1 | grep -q -- '--html'; then
    # Each run presses on a fresh copy: a press leaves the remainder as text.
    program_ms=$(for _ in $(seq "$runs"); do
        xclip -selection clipboard -t text/html -i "$work/page.html" 2>/dev/null
        milliseconds sh -c "\"$find\" --clipboard --html | head -n 1"
    done | median)
    echo "linkstow-find --clipboard --html, its first link: ${program_ms} ms"
fi
echo "press / xclip: $(awk -v p="$core_ms" -v x="$xclip_ms" 'BEGIN { printf "%.2f", p / x }')"
