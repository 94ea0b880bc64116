# Shared by the end-to-end scripts of the Linux program: the work folder and its cleanup, the
# check counters, and the program started in the virtual X server with a settings file beside it.
#   source it after setting program (the built program) and work (an empty folder).

failures=0
app_pid=
xvfb_pid=

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-display.sh"

# Starts a copy of the program with the settings text given in linkstow.ini beside it.
start_program() {
    mkdir -p "$work/bin" "$work/out"
    cp "$program" "$work/bin/linkstow"
    printf '%s' "$1" >"$work/bin/linkstow.ini"
    # Qt's save dialog keeps its history in the user's configuration: a folder of the run's own.
    XDG_CONFIG_HOME="$work/config" LC_ALL=C LANG=C "$work/bin/linkstow" >"$work/program.log" 2>&1 &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
    [ -n "$window" ] || { echo "no window appeared"; cat "$work/program.log"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

source "$(dirname "${BASH_SOURCE[0]}")/window_driving.sh"
