# Shared by the end-to-end scripts of the Linux programs: the work folder and its cleanup with
# the processes the script started (app_pid, owner_pid, xvfb_pid), the checks
# (tests/support/checks.sh), and the window started in the virtual X server with a settings file
# beside it.
#   source it after setting program (the built program) and work (an empty folder); a script that
#   has more to undo at the end defines session_cleanup, which runs before the work folder goes.

app_pid=
owner_pid=
xvfb_pid=

cleanup() {
    local pid
    for pid in $app_pid $owner_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if declare -F session_cleanup >/dev/null; then
        session_cleanup
    fi
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-display.sh"

# Starts a copy of the program with the settings text given in linkstow.ini beside it, and the
# further NAME=VALUE settings of its environment given after it. Without a platform theme named
# there, Save In shows Qt's own dialog, whatever the desktop's theme.
start_program() {
    mkdir -p "$work/bin" "$work/out"
    cp "$program" "$work/bin/linkstow"
    printf '%s' "$1" >"$work/bin/linkstow.ini"
    # Qt's save dialog keeps its history in the user's configuration: a folder of the run's own.
    env -u XDG_CURRENT_DESKTOP XDG_CONFIG_HOME="$work/config" LC_ALL=C LANG=C QT_QPA_PLATFORMTHEME= "${@:2}" \
        "$work/bin/linkstow" >"$work/program.log" 2>&1 &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
    [ -n "$window" ] || { echo "no window appeared"; cat "$work/program.log"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

source "$(dirname "${BASH_SOURCE[0]}")/window_driving.sh"

# Puts the text into the name box through the clipboard and Find URL.
name_box() {
    printf '%s' "$1" | xclip -selection clipboard -i
    sleep 0.3
    click_find_url
    sleep 0.3
}

# The number of visible windows with the given title after up to two seconds.
windows_named() {
    local count=0
    for _ in $(seq 20); do
        count=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l)
        [ "$count" -ge "${2:-1}" ] && break
        sleep 0.1
    done
    echo "$count"
}

# Without a window manager, keys go to the window that was given the focus.
press_in() {
    xdotool windowfocus --sync "$1"
    sleep 0.3
    xdotool key "$2"
    sleep 0.3
}

dialog_title='^Link Stow - Save In New Folder$'

# Clicks Save In and gives the id of its dialog once it shows.
open_save_in() {
    click_save_in
    [ "$(windows_named "$dialog_title")" -ge 1 ] || return 1
    xdotool search --onlyvisible --name "$dialog_title" | head -n 1
}
