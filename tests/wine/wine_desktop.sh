# Sourced by the scripts that drive the real linkstow.exe under Wine from outside: the clipboard
# through xclip, the mouse and keys through xdotool. Needs DISPLAY and the Wine environment.

# The X clipboard's text, exactly (a trailing line end included).
clipboard_text() {
    local text
    text=$(timeout 5 xclip -selection clipboard -o 2>/dev/null; printf x)
    printf '%s' "${text%x}"
}

clipboard_owned() { timeout 5 xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1; }

# Puts TEXT on the X clipboard. xclip in the foreground forks the process that serves the
# clipboard; it is only sure to own it once a read gives the text back.
offer_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard -i
    for _ in $(seq 100); do
        [ "$(clipboard_text)" = "$1" ] && return 0
        sleep 0.02
    done
    echo "xclip did not take the clipboard" >&2
    return 1
}

# Waits until the clipboard holds EXPECTED after a press on a clipboard that held OFFERED.
# Wine's clipboard manager now and then sleeps through the request for the text, and the press
# then waits for many seconds; offering the same text again wakes it. Gives 0 when EXPECTED came.
clipboard_stalls=0
await_clipboard() {
    local offered=$1 expected=$2 seconds=${3:-30} actual started=$SECONDS last_offer=$SECONDS
    while [ $((SECONDS - started)) -lt "$seconds" ]; do
        actual=$(clipboard_text)
        # An empty text only counts when someone owns the clipboard and offers it.
        [ "$actual" = "$expected" ] && { [ -n "$expected" ] || clipboard_owned; } && return 0
        if [ "$actual" = "$offered" ] && [ $((SECONDS - last_offer)) -ge 2 ]; then
            clipboard_stalls=$((clipboard_stalls + 1))
            offer_clipboard "$offered" || true
            last_offer=$SECONDS
        fi
        sleep 0.05
    done
    return 1
}

# The Windows form of a path of this machine (Wine's drive Z: is the root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts PROGRAM.exe under Wine and waits for its window; sets app_pid, window, its geometry
# (window_geometry) and window_ms (start to window shown).
start_windows_program() {
    local program=$1 log=$2 started
    started=$(date +%s%N)
    wine "$program" </dev/null >"$log" 2>&1 &
    app_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
    [ -n "$window" ] || return 1
    window_ms=$((($(date +%s%N) - started) / 1000000))
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    window_geometry "$window"
}

# Sets X, Y, WIDTH, HEIGHT of an X window. xwininfo, since xdotool's geometry adds the frame
# that the window manager put around the window.
window_geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    Y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    WIDTH=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
    HEIGHT=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
}

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/window_driving.sh"

# Waits for a visible window whose title is exactly TITLE and prints its id.
await_window() {
    timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Waits up to TENTHS tenths of a second (50) until no visible window has the title TITLE; gives 1
# when one still has.
await_window_gone() {
    for _ in $(seq "${2:-50}"); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# The error box that WHAT should have shown, closed with Enter; tells pass or fail as the calling
# script does. Gives 1 when no box came.
close_error_box() {
    local what=$1 box
    box=$(await_window 'Error' 10)
    if [ -z "$box" ]; then
        fail "$what showed no error box"
        return 1
    fi
    pass "$what shows the error box"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    await_window_gone Error || fail "Enter did not close the error box of $what"
}
