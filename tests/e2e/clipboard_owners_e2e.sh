#!/usr/bin/env bash
# Find URL against clipboard owners that answer slowly, in pieces without end, not at all, or
# with a huge list of targets: each press ends within the read's deadline (5 s) and a margin,
# the window answers again at once, and the next press with an ordinary owner works.
#   usage: clipboard_owners_e2e.sh PATH_TO_LINKSTOW PATH_TO_HOSTILE_OWNER
set -uo pipefail

program=$(readlink -f "$1")
hostile_owner=$(readlink -f "$2")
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
    "$hostile_owner" "$1" "$2" >"$work/requests" &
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

start_virtual_display "$work" || exit 1
xvfb_pid=$virtual_display_pid
start_program "$(printf '[OPTIONS]\r\nDefaultFolder=%s/\r\n' "$work/out")"
for mode in silent slow-answer endless-incr slow-incr; do
    check_held_press "$mode"
done
check_huge_targets
echo "longest hold of a press: $longest_hold ms"
if grep -q 'bad atom' "$work/program.log"; then
    fail "the program named made-up atoms"
fi
check_exit

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$work/program.log"; exit 1; }
echo "all clipboard owner checks passed"
