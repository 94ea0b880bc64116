# Shared by the end-to-end scripts of the Linux program: the work folder and its cleanup, the
# check counters, the program started in the virtual X server with a settings file beside it,
# and clicks on the designed places of its controls.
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

# Clicks a control given by its designed centre, scaled as the window scales its layout.
click_at_design() {
    local x y
    read -r x y < <(awk -v X="$X" -v Y="$Y" -v W="$WIDTH" -v H="$HEIGHT" -v dx="$1" -v dy="$2" \
        'BEGIN { s = W / 427; top = Y + H - 254 * s; printf "%d %d\n", X + dx * s, top + dy * s }')
    xdotool mousemove "$x" "$y" click 1
}
click_find_url() { click_at_design 44 228; }
click_quick_save() { click_at_design 156 228; }
click_exit() { click_at_design 380 228; }
