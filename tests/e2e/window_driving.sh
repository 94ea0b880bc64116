# Shared by everything that drives the real window from outside, on Linux and under Wine: clicks
# on the designed places of its controls, and the end of the program.
#   needs X, Y, WIDTH, HEIGHT of the window (its client area at the bottom) and app_pid.

# Clicks a control given by its designed centre, scaled as the window scales its layout. The
# window holds the menu bar above the client area, so that is measured from the bottom edge.
design_point() {
    awk -v X="$X" -v Y="$Y" -v W="$WIDTH" -v H="$HEIGHT" -v dx="$1" -v dy="$2" \
        'BEGIN { s = W / 427; top = Y + H - 254 * s; printf "%d %d\n", X + dx * s, top + dy * s }'
}
click_at_design() {
    local x y
    read -r x y < <(design_point "$1" "$2")
    xdotool mousemove "$x" "$y" click "${3:-1}"
}
click_find_url() { click_at_design 44 228; }
click_quick_save() { click_at_design 156 228; }
click_save_in() { click_at_design 268 228; }
click_exit() { click_at_design 380 228; }
url_box_centre() { design_point 212 36; }
click_url_box() { click_at_design 212 36 "${1:-1}"; }

# The walk through a copied passage, one press of Find URL a row: the clipboard text before the
# press, then "|", then the text the press leaves on the clipboard.
walkthrough_rows=(
    'First ftp://a.b/x Second ftp://c.d/y Third|Second ftp://c.d/y Third'
    'Second ftp://c.d/y Third|Third'
    'see a.b now|now'
    'ftp://a.b/x  more| more'
    '(see ftp://a.b/c) ok| ok'
    'See ftp://a.b/c, and more|and more'
    "<a href='ftp://a.b/'>T</a>|T</a>"
    'Title ftp://a.b/x|'
    'x é.b y|y'
)

# Waits up to ten seconds for a file to appear.
wait_for_file() {
    for _ in $(seq 100); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to ten seconds for the program to end. True when it did; end_code is then its exit code.
wait_for_program_end() {
    end_code=
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && return 1
    wait "$app_pid"
    end_code=$?
    app_pid=
}

check_exit() {
    click_exit
    if ! wait_for_program_end; then
        fail "Exit did not end the program"
        return
    fi
    [ "$end_code" = 0 ] && pass "Exit ends with code 0" || fail "Exit ended with code $end_code"
}
