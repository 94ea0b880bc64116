#!/usr/bin/env bash
# The window against selection owners that answer slowly, in pieces without end, not at all, with
# a huge list of targets, with no text or data that is not text, that die or that take the
# clipboard back.
# presses: each press of Find URL ends within the read's deadline (5 s) and a margin, finds no
#   text where none is offered, the window answers again at once, and the next press with an
#   ordinary owner works; a press whose write-back the owner spoils says so and the next press
#   still asks the owner.
# pastes: Ctrl+V and Shift+Insert of the clipboard, a middle-click (and Ctrl+Shift+Insert) of the
#   primary selection and a drop from each owner as a drag source: none ends the program, none holds the window beyond
#   the deadline and its margin, and each inserts the text offered or nothing.
#   usage: clipboard_owners_e2e.sh PATH_TO_LINKSTOW PATH_TO_HOSTILE_OWNER presses|pastes
set -uo pipefail

program=$(readlink -f "$1")
hostile_owner=$(readlink -f "$2")
part=$3
work=$(mktemp -d -t linkstowownersXXXXXX) # no full stop: it would read as an address
source "$(dirname "$0")/linux_session.sh"

# The deadline of a press and what the checks allow beyond it for a loaded machine.
longest_press_ms=$((5000 + 2500))
longest_hold=0

# Waits up to SECONDS for the clipboard to hold the expected text.
wait_for_clipboard() {
    local expected=$1 seconds=$2 actual
    for _ in $(seq $((seconds * 10))); do
        actual=$(timeout 5 xclip -selection clipboard -o 2>/dev/null; printf x)
        [ "${actual%x}" = "$expected" ] && return 0
        sleep 0.1
    done
    return 1
}

# The owner writes one line per request into a file of its own, so that its lines stay readable
# after it ended.
start_owner() {
    "$hostile_owner" "$@" >"$work/requests" &
    owner_pid=$!
    for _ in $(seq 50); do
        grep -q '^ready$' "$work/requests" && return
        sleep 0.1
    done
    fail "the $1 owner did not start"
}

# The time of the owner's Nth request for its targets, the start of a press: empty when it
# has not come within the seconds given.
targets_request() {
    local n=$1 seconds=$2 when
    for _ in $(seq $((seconds * 20))); do
        when=$(awk -v n="$n" '$1 == "TARGETS" && ++seen == n { print $2 }' "$work/requests")
        [ -n "$when" ] && { echo "$when"; return; }
        sleep 0.05
    done
}

# A press that ran out of time ends with the empty text: Quick Save then writes ".url" with an
# empty address.
check_empty_text() {
    local mode=$1 file="$work/out/.url" url
    rm -f "$file"
    click_quick_save
    if ! wait_for_file "$file"; then
        fail "$mode: Quick Save after the held press wrote no '.url': $(ls -A "$work/out")"
        return
    fi
    url=$(sed -n 3p "$file")
    [ "$url" = $'URL=\r' ] && pass "$mode: the held press ended with the empty text" \
        || fail "$mode: the held press left '$url'"
    rm -f "$file"
}

# The ordinary owner takes over; the press after the held ones finds its address.
check_next_press() {
    local mode=$1
    printf 'ftp://n.example/b more' | xclip -selection clipboard -i
    wait "$owner_pid" 2>/dev/null
    click_find_url
    wait_for_clipboard 'more' 15 && pass "$mode: the next press with an ordinary owner works" \
        || fail "$mode: the next press with an ordinary owner found nothing"
}

# Two presses in a row: the second starts when the first has ended, which the owner sees as its
# next request for targets.
check_held_press() {
    local mode=$1 first second held
    start_owner "$mode" 'ftp://h.example/a rest'
    click_find_url
    click_find_url
    first=$(targets_request 1 5)
    second=$(targets_request 2 15)
    if [ -z "$first" ] || [ -z "$second" ]; then
        fail "$mode: the window did not press again (requests at '$first' and '$second')"
    else
        held=$((second - first))
        [ "$held" -gt "$longest_hold" ] && longest_hold=$held
        [ "$held" -le "$longest_press_ms" ] && pass "$mode: the press ended after $held ms" \
            || fail "$mode: the press held the window for $held ms"
    fi
    check_empty_text "$mode"
    check_next_press "$mode"
}

# A list of 250,000 targets is read in one request and its text is found.
check_huge_targets() {
    local first
    start_owner huge-targets 'ftp://h.example/a rest'
    click_find_url
    first=$(targets_request 1 5)
    wait_for_clipboard 'rest' $((longest_press_ms / 1000)) \
        && pass "huge-targets: the press finds the text behind 250,000 targets" \
        || fail "huge-targets: no remaining text within $longest_press_ms ms of the press"
    [ -n "$first" ] || fail "huge-targets: the owner was never asked for its targets"
    wait "$owner_pid" 2>/dev/null
}

# Owners that offer no text, or nothing that is text: a press ends with the text that says there is
# none (no owner, no text form offered) or with the empty text (the owner offers text but hands
# out none), and leaves the clipboard alone.
check_press_without_text() {
    local mode=$1 name=$2 file
    file="$work/out/$name.url"
    rm -f "$file"
    start_owner "$mode" 'ftp://h.example/a rest'
    click_find_url
    click_quick_save
    if wait_for_file "$file" && [ "$(sed -n 3p "$file")" = $'URL=\r' ]; then
        pass "$mode: the press finds no text"
    else
        fail "$mode: after the press Quick Save wrote $(ls -A "$work/out"), not '$name.url' with an empty address"
    fi
    rm -f "$file"
    check_next_press "$mode"
}

# An owner that takes the clipboard back during the press: the window claims it again with the
# server's time, and the remainder is on the clipboard after all.
check_retaken_clipboard() {
    start_owner retake 'ftp://h.example/a rest'
    click_find_url
    wait_for_clipboard 'rest' 10 && pass "retake: the remainder is on the clipboard after the owner took it back" \
        || fail "retake: the clipboard holds '$(timeout 5 xclip -selection clipboard -o)', not the remainder"
    wait "$owner_pid" 2>/dev/null
}

# An owner that takes the clipboard back whenever it loses it: the press reports that its
# write-back failed, and every later press reads the owner's bytes again, not a copy of its own.
check_fought_clipboard() {
    local file="$work/out/rest.url" press
    start_owner fight $'ftp://h.example/\xe9 rest'
    for press in 1 2; do
        rm -f "$file"
        click_find_url
        click_quick_save
        if wait_for_file "$file" && [ "$(sed -n 3p "$file")" = $'URL=ftp://h.example/%E9\r' ]; then
            pass "fight: press $press finds the owner's bytes"
        else
            fail "fight: after press $press Quick Save wrote $(ls -A "$work/out"), URL line '$(sed -n 3p "$file")'"
        fi
    done
    [ "$(awk '$1 == "TARGETS"' "$work/requests" | wc -l)" -ge 2 ] && pass "fight: each press asks the owner" \
        || fail "fight: the owner was asked $(awk '$1 == "TARGETS"' "$work/requests" | wc -l) time(s) in two presses"
    grep -q 'another program took the clipboard' "$work/program.log" && pass "fight: the failed write-back is reported" \
        || fail "fight: standard error does not report the failed write-back"
    kill "$owner_pid"
    wait "$owner_pid" 2>/dev/null
    rm -f "$file"
}

check_presses() {
    local row
    for mode in silent slow-answer endless-incr slow-incr; do
        check_held_press "$mode"
    done
    check_huge_targets
    for row in 'refuse-targets|There is no text string on the clipboard' \
        'empty-targets|There is no text string on the clipboard' 'gone|There is no text string on the clipboard' \
        'die-at-targets|' 'wrong-type|' 'wrong-format|'; do
        check_press_without_text "${row%%|*}" "${row#*|}"
    done
    check_retaken_clipboard
    check_fought_clipboard
    echo "longest hold of a press: $longest_hold ms"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Empties the URL box and gives it the focus.
empty_url_box() {
    click_url_box
    xdotool key ctrl+a BackSpace
}

# One paste or drop from an owner of the mode given: the window takes it within the deadline and
# its margin (Quick Save, clicked at once after it, writes its file only then), the program lives
# on, and the URL box holds what the owner offered as text, or nothing.
check_paste() {
    local mode=$1 way=$2 expected=$3 file="$work/out/.url" started took url x y
    rm -f "$file"
    empty_url_box
    case $way in
        Ctrl+V | Shift+Insert)
            start_owner "$mode" 'ftp://h.example/a' clipboard
            started=$(now_ms)
            if [ "$way" = Ctrl+V ]; then xdotool key ctrl+v; else xdotool key shift+Insert; fi
            ;;
        middle-click)
            start_owner "$mode" 'ftp://h.example/a' primary
            started=$(now_ms)
            click_url_box 2
            ;;
        Ctrl+Shift+Insert)
            start_owner "$mode" 'ftp://h.example/a' primary
            started=$(now_ms)
            xdotool key ctrl+shift+Insert
            ;;
        drop)
            read -r x y < <(url_box_centre)
            started=$(now_ms)
            start_owner "$mode" 'ftp://h.example/a' drop "$window" "$x" "$y"
            ;;
    esac
    click_quick_save
    if ! wait_for_file "$file"; then
        fail "$mode, $way: no Quick Save within ten seconds of the paste"
    else
        took=$(($(now_ms) - started))
        [ "$took" -gt "$longest_hold" ] && longest_hold=$took
        [ "$took" -le "$longest_press_ms" ] && pass "$mode, $way: the window answered after $took ms" \
            || fail "$mode, $way: the paste held the window for $took ms"
        url=$(sed -n 3p "$file")
        case $expected in
            text) [ "$url" = $'URL=ftp://h.example/a\r' ] ;;
            none) [ "$url" = $'URL=\r' ] ;;
            *) true ;;
        esac && pass "$mode, $way: the box holds '$url'" || fail "$mode, $way: the box holds '$url', expected $expected"
    fi
    kill -0 "$app_pid" 2>/dev/null || { fail "$mode, $way: the program ended"; exit 1; }
    kill "$owner_pid" 2>/dev/null
    wait "$owner_pid" 2>/dev/null
}

# What each owner gives a paste of its selection and a drop, of which no targets are asked.
paste_rows=(
    'plain|text|text'
    'silent|none|none'
    'slow-answer|none|any'
    'endless-incr|none|none'
    'slow-incr|none|none'
    'huge-targets|text|text'
    'refuse-targets|none|text'
    'empty-targets|none|text'
    'die-at-targets|none|text'
    'gone|none|'
    'wrong-type|none|none'
    'wrong-format|none|none'
)

check_pastes() {
    local row mode pasted dropped way
    for row in "${paste_rows[@]}"; do
        IFS='|' read -r mode pasted dropped <<<"$row"
        for way in Ctrl+V Shift+Insert middle-click; do
            check_paste "$mode" "$way" "$pasted"
        done
        # A drag source that is gone drags nothing.
        [ -n "$dropped" ] && check_paste "$mode" drop "$dropped"
    done
    # As in every Qt text box, these keys paste the primary selection.
    check_paste plain Ctrl+Shift+Insert text
    echo "longest hold of a paste or drop: $longest_hold ms"
}

start_virtual_display "$work" || exit 1
xvfb_pid=$virtual_display_pid
start_program "$(printf '[OPTIONS]\r\nDefaultFolder=%s/\r\n' "$work/out")"
case $part in
    presses) check_presses ;;
    pastes) check_pastes ;;
    *) fail "no part '$part'" ;;
esac
if grep -q 'bad atom' "$work/program.log"; then
    fail "the program named made-up atoms"
fi
check_exit

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$work/program.log"; exit 1; }
echo "all clipboard owner checks passed"
