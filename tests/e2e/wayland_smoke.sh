#!/usr/bin/env bash
# Starts the built program on Qt's Wayland platform in a headless Weston compositor and checks
# that it comes up and keeps running, without falling back to another platform, under the app id
# that names its desktop entry (read off the protocol the program speaks, WAYLAND_DEBUG).
#   usage: wayland_smoke.sh PATH_TO_LINKSTOW
set -uo pipefail
program=$(readlink -f "$1")
work=$(mktemp -d)
chmod 700 "$work"
weston_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=linkstow-test
unset DISPLAY
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$work/$WAYLAND_DISPLAY" ] && break
    sleep 0.1
done
[ -S "$work/$WAYLAND_DISPLAY" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }

QT_QPA_PLATFORM=wayland LC_ALL=C WAYLAND_DEBUG=client "$program" >"$work/protocol.log" 2>&1 &
app_pid=$!
sleep 3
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
entries=$(cd "$(dirname "$0")/../../data" && ls ./*.desktop)
app_ids=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$work/protocol.log" | sort -u)
if [ "$app_ids" != org.linkstow.LinkStow ] || ! grep -qx "./$app_ids.desktop" <<<"$entries"; then
    echo "LinkStow's window has the app id '$app_ids', not the name of its desktop entry"
    exit 1
fi
echo "LinkStow runs on Wayland as $app_ids"
