#!/usr/bin/env bash
# The program on Wayland, in Weston, against clipboard sources of the project's own
# (hostile_wayland_source): one that writes without end and one that never writes. Ctrl+V in the
# URL box and Find URL each end within the read's deadline (5 s) and a margin, as the source sees
# its pipe closed, with the empty text, and the window's memory comes back afterwards; the next
# press with an ordinary source works and takes its bytes as offered. The reader gives an ordinary
# source's text, HTML form and page address exactly, UTF-16 included.
#   usage: wayland_clipboard_e2e.sh PATH_TO_LINKSTOW PATH_TO_HOSTILE_SOURCE PATH_TO_PROBE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "$1")
source_program=$(readlink -f "$2")
probe=$(readlink -f "$3")
work=$(mktemp -d -t linkstowwaylandXXXXXX) # no full stop: it would read as an address
chmod 700 "$work"
weston_pid=
app_pid=
source_pid=
virtual_display_pid=
cleanup() {
    for pid in "$source_pid" "$app_pid" "$weston_pid" "$virtual_display_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# The deadline of a read and what the checks allow beyond it for a loaded machine.
longest_read_ms=$((5000 + 2500))
# What the window may still hold after a source that wrote without end, beyond what it held before.
kept_memory_kb=$((64 * 1024))

source "$here/wayland_session.sh"
start_weston "$work" || exit 1

mkdir -p "$work/bin" "$work/home"
cp "$program" "$work/bin/linkstow"
cp "$here/../../data/linkstow.ini" "$work/bin/linkstow.ini"
HOME=$work/home QT_QPA_PLATFORM=wayland LC_ALL=C WAYLAND_DEBUG=client "$work/bin/linkstow" \
    >"$work/protocol.log" 2>&1 &
app_pid=$!
log=$work/protocol.log
await_protocol "$log" 'wl_keyboard@[0-9]+\.enter\(' || { echo "the window never took the keyboard"; exit 1; }

keyboard_enters() { grep -cE 'wl_keyboard@[0-9]+\.enter\(' "$log"; }
# Every source and every read takes the keyboard for a moment; keys go to the window once it has
# it back.
await_keyboard_back() {
    local before=$1
    await_protocol "$log" 'wl_keyboard@[0-9]+\.enter\(' $((before + 1)) || fail "the window did not take the keyboard back"
}

start_source() {
    local enters
    enters=$(keyboard_enters)
    "$source_program" "$@" >"$work/requests" &
    source_pid=$!
    for _ in $(seq 50); do
        grep -q '^ready ' "$work/requests" && break
        sleep 0.1
    done
    grep -q '^ready ' "$work/requests" || fail "the $1 source did not take the clipboard"
    await_keyboard_back "$enters"
}

stop_source() {
    kill "$source_pid" 2>/dev/null
    wait "$source_pid" 2>/dev/null
    source_pid=
}

# The time of the source's Nth line of the kind, within the seconds given; empty when none came.
request_time() {
    local kind=$1 n=$2 seconds=$3 when
    for _ in $(seq $((seconds * 20))); do
        when=$(awk -v kind="$kind" -v n="$n" '$1 == kind && ++seen == n { print $NF }' "$work/requests")
        [ -n "$when" ] && { echo "$when"; return; }
        sleep 0.05
    done
}

# The Nth read of the source ends within the deadline and its margin.
check_read_ended() {
    local what=$1 n=$2 sent closed
    sent=$(request_time send "$n" 5)
    closed=$(request_time closed "$n" $((longest_read_ms / 1000 + 5)))
    if [ -z "$sent" ] || [ -z "$closed" ]; then
        fail "$what: the read was never asked for or never given up (at '$sent' and '$closed')"
        return
    fi
    [ $((closed - sent)) -le "$longest_read_ms" ] && pass "$what: the read gave up after $((closed - sent)) ms" \
        || fail "$what: the read held the window for $((closed - sent)) ms"
}

# Quick Save with both boxes empty writes ".url" with an empty address.
check_empty_boxes() {
    local what=$1 file="$work/home/.url" keys
    read -ra keys <<<"$2"
    rm -f "$file"
    xdotool key "${keys[@]}"
    for _ in $(seq 100); do
        [ -f "$file" ] && break
        sleep 0.1
    done
    if [ -f "$file" ] && [ "$(sed -n 3p "$file")" = $'URL=\r' ]; then
        pass "$what: nothing came into the boxes"
    else
        fail "$what: Quick Save wrote $(ls -A "$work/home") with '$(sed -n 3p "$file" 2>/dev/null)'"
    fi
    rm -f "$file"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }

# From the URL box: Ctrl+V; Quick Save (five Tabs on); back to the URL box and on to Find URL;
# Quick Save (three Tabs on); back to the URL box.
check_hostile_source() {
    local mode=$1 enters
    start_source "$mode" 'ftp://h.example/a rest'
    enters=$(keyboard_enters)
    xdotool key ctrl+v
    check_read_ended "$mode, Ctrl+V" 1
    await_keyboard_back "$enters"
    check_empty_boxes "$mode, Ctrl+V" "Tab Tab Tab Tab Tab space"
    enters=$(keyboard_enters)
    xdotool key Tab Tab Tab space
    check_read_ended "$mode, Find URL" 2
    await_keyboard_back "$enters"
    check_empty_boxes "$mode, Find URL" "Tab Tab Tab space"
    xdotool key Tab
    stop_source
}

# The press after them with an ordinary source finds its address, and its remainder is on the
# clipboard, byte for byte.

check_ordinary_press() {
    local text=$1 url=$2 remainder=$3 file written
    start_source "${mode:-plain}" "$text" "${html:-}" "${page:-}"
    written=$(grep -cE 'wl_data_device@[0-9]+\.set_selection\(' "$log")
    xdotool key Tab Tab space
    await_protocol "$log" 'wl_data_device@[0-9]+\.set_selection\(' $((written + 1)) || fail "the press wrote nothing back"
    await_keyboard_back "$(($(keyboard_enters) - 1))"
    xdotool key Tab Tab Tab space
    for _ in $(seq 100); do
        file=$(find "$work/home" -maxdepth 1 -name '*.url' | head -n 1)
        [ -n "$file" ] && break
        sleep 0.1
    done
    if [ -n "$file" ] && [ "$(sed -n 3p "$file")" = "URL=$url"$'\r' ]; then
        pass "the press read '$url' from the ordinary source"
    else
        fail "after the ordinary source's press Quick Save wrote $(ls -A "$work/home") with '$(sed -n 3p "$file" 2>/dev/null)'"
    fi
    rm -f "$work/home/"*.url
    xdotool key Tab
    stop_source
    # wl-paste takes the keyboard for a moment too.
    written=$(timeout 10 wl-paste --no-newline; printf x)
    [ "${written%x}" = "$remainder" ] && pass "the press left '$remainder' on the clipboard" \
        || fail "the press left '${written%x}' on the clipboard, not '$remainder'"
}

before=$(rss_kb)
check_hostile_source endless
sleep 1
after=$(rss_kb)
[ "$after" -le $((before + kept_memory_kb)) ] && pass "the window holds $after kB after the endless source, $before kB before" \
    || fail "the window holds $after kB after the endless source, $before kB before"
check_hostile_source silent
check_ordinary_press $'Caf\xc3\xa9 \xe9 https://t.example/plain \xff then' 'https://t.example/plain' $'\xff then'
# A text without an address beside a page's HTML, as a browser copies it: the press walks the HTML,
# through a second read under the press's deadline, and its link is made absolute against the page.
mode=html html='<p>see <a href="../b?x=1&amp;y=2">the words</a> here</p>' page='https://page.example/dir/' \
    check_ordinary_press 'see the words here' 'https://page.example/b?x=1&y=2' '>the words</a> here</p>'

# The reader itself: each form exactly as the source wrote it, UTF-16 turned into UTF-8.
check_probe() {
    local form=$1 expected=$2 actual
    actual=$(timeout 10 "$probe" "$form"; printf x)
    [ "${actual%x}" = "$expected" ] && pass "the reader gives the $form '$expected'" \
        || fail "the reader gives the $form '${actual%x}', not '$expected'"
}
text=$'Caf\xc3\xa9 \xff\xfe not UTF-8, https://r.example/a\r\nnext'
html='<a href="../b?x=1&amp;y=2">b</a>'
start_source html "$text" "$html" 'https://page.example/dir/'
check_probe text "$text"
check_probe html "$html"
check_probe page 'https://page.example/dir/'
stop_source
start_source html-utf16 'words' "$html" 'https://wide.example/dir/'
check_probe html "$html"
check_probe page 'https://wide.example/dir/'
stop_source

kill -0 "$app_pid" 2>/dev/null || fail "the window ended"
[ "$failures" -eq 0 ] || { grep -v '^\[' "$log" | tail -20; exit 1; }
echo "every Wayland read ended in time, gave back its memory and read the ordinary sources exactly"
