# Sourced by the end-to-end scripts that run the program on Wayland: a Weston compositor nested in
# a virtual X server of its own, whose output window has the X server's keyboard.
# start_weston FOLDER: starts both with FOLDER as XDG_RUNTIME_DIR (mode 700), exports
# WAYLAND_DISPLAY, DISPLAY and the runtime folder, and sets weston_pid and virtual_display_pid.
#
# What Weston does with the keyboard, which the clipboard follows: a compositor tells a program of
# the selection, and takes a new selection from it, only while one of its surfaces has the keyboard.
# Weston's desktop shell gives the keyboard to each window when it is first shown (a window of one
# pixel will do, as wl-copy, wl-paste and the project's own sources and reader show them) and,
# once that window is gone, back to the window below it. By default it fades a closing window out
# first, for about a second, and only then gives the keyboard back: keys typed meanwhile go
# nowhere, so the fade is off here. It also locks the screen after five minutes without input,
# and a locked screen gives no program the keyboard: that is off too.
start_weston() {
    local folder=$1
    export XDG_RUNTIME_DIR=$folder WAYLAND_DISPLAY=linkstow-test
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-display.sh"
    start_virtual_display "$folder" 1024x768x24 || return 1
    printf '[core]\nidle-time=0\n[shell]\nclose-animation=none\n' >"$folder/weston.ini"
    weston --config="$folder/weston.ini" --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
        --width=1024 --height=768 >"$folder/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do
        [ -S "$folder/$WAYLAND_DISPLAY" ] && break
        sleep 0.1
    done
    [ -S "$folder/$WAYLAND_DISPLAY" ] || { echo "weston did not start"; cat "$folder/weston.log"; return 1; }
    local output
    output=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
    [ -n "$output" ] || { echo "weston shows no window in the X server"; return 1; }
    xdotool windowfocus "$output"
}

# await_protocol LOG PATTERN [TIMES]: waits up to five seconds for a line of a program's protocol
# log (WAYLAND_DEBUG) that matches the pattern to occur the given number of times.
await_protocol() {
    local log=$1 pattern=$2 times=${3:-1}
    for _ in $(seq 50); do
        [ "$(grep -cE "$pattern" "$log")" -ge "$times" ] && return 0
        sleep 0.1
    done
    return 1
}
