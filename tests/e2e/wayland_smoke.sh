#!/usr/bin/env bash
# The program on Qt's Wayland platform in a Weston compositor nested in a virtual X server, as a
# person uses it there: it comes up without falling back to another platform, under the app id
# that names its desktop entry (read off the protocol the program speaks, WAYLAND_DEBUG); a
# passage put on the Wayland clipboard with wl-copy, two presses of Find URL, one Quick Save into
# the home folder that the shipped settings name, and the remainder read back with wl-paste. The
# keys are real input: typed into Weston's X window, which hands them to the focused Wayland
# window as any keyboard's.
#   usage: wayland_smoke.sh PATH_TO_LINKSTOW
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "$1")
work=$(mktemp -d)
chmod 700 "$work"
weston_pid=
source "$here/linux_session.sh"
# The compositor goes after the program and before the X server it shows in.
session_cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    [ -n "$virtual_display_pid" ] && kill "$virtual_display_pid" 2>/dev/null
}

source "$here/wayland_session.sh"
start_weston "$work" || exit 1

passage='Two links: https://a.example/first and then https://b.example/second end'
printf '%s' "$passage" | timeout 10 wl-copy || { echo "wl-copy could not put the passage on the clipboard"; exit 1; }

# A copy of the program with the settings the package installs beside it, in a home of its own.
mkdir -p "$work/bin" "$work/home"
cp "$program" "$work/bin/linkstow"
cp "$here/../../data/linkstow.ini" "$work/bin/linkstow.ini"
HOME=$work/home QT_QPA_PLATFORM=wayland LC_ALL=C WAYLAND_DEBUG=client "$work/bin/linkstow" \
    >"$work/protocol.log" 2>&1 &
app_pid=$!
# The window has the keyboard: the text box that takes it first is the URL box.
await_protocol "$work/protocol.log" 'wl_keyboard@[0-9]+\.enter\(' || fail "the window never took the keyboard"
grep -v '^\[' "$work/protocol.log" >"$work/program.log" # the protocol's lines start with a time stamp
if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "LinkStow ended on Wayland:"
    cat "$work/program.log"
    exit 1
fi
if grep -qiE 'could not (load|connect)|failed to create|fatal' "$work/program.log"; then
    echo "LinkStow reported a platform problem on Wayland:"
    cat "$work/program.log"
    exit 1
fi
entries=$(cd "$here/../../data" && ls ./*.desktop)
app_ids=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$work/protocol.log" | sort -u)
if [ "$app_ids" != org.linkstow.LinkStow ] || ! grep -qx "./$app_ids.desktop" <<<"$entries"; then
    fail "LinkStow's window has the app id '$app_ids', not the name of its desktop entry"
fi

# From the URL box, Tab twice reaches Find URL; each press writes the remainder back, which the
# program offers as the Wayland selection.
xdotool key Tab Tab space
await_protocol "$work/protocol.log" 'wl_data_device@[0-9]+\.set_selection\(' 1 || fail "the first Find URL wrote nothing back"
# The first press read wl-copy's text, which takes the keyboard for the moment of the read.
await_protocol "$work/protocol.log" 'wl_keyboard@[0-9]+\.enter\(' 2 || fail "the window did not take the keyboard back"
xdotool key space
await_protocol "$work/protocol.log" 'wl_data_device@[0-9]+\.set_selection\(' 2 || fail "the second Find URL wrote nothing back"
# Save In, Exit, then Quick Save.
xdotool key Tab Tab Tab space
saved="$work/home/and then.url"
for _ in $(seq 50); do
    [ -f "$saved" ] && break
    sleep 0.1
done
if [ -f "$saved" ] && grep -qx $'URL=https://b.example/second\r' "$saved"; then
    echo "Quick Save wrote the second address into the home folder, as the shipped settings say"
else
    fail "Quick Save did not write the second address into the home folder: $(ls "$work/home") $(cat "$saved" 2>/dev/null)"
fi
# wl-paste takes the keyboard for a moment, so it comes last.
remainder=$(timeout 10 wl-paste --no-newline)
[ "$remainder" = end ] || fail "the clipboard holds '$remainder' after two presses, not 'end'"

finish_checks "$work/program.log"
echo "LinkStow runs on Wayland as $app_ids: Find URL twice, Quick Save and the remainder through the Wayland clipboard"
