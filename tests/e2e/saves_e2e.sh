#!/usr/bin/env bash
# Saves of the real program in its own virtual X server onto what others may have put at the
# target name: a FIFO, a directory, a symlink, a hard link; and a Save In name with quotes.
# The clipboard holds texts without an address, so that Find URL puts each into the name box.
#   usage: saves_e2e.sh PATH_TO_LINKSTOW
set -uo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d -t linkstowsavesXXXXXX) # no full stop: it would read as an address
source "$(dirname "$0")/linux_session.sh"

close_error_box() {
    local box
    box=$(xdotool search --onlyvisible --name '^Error$' | head -n 1)
    [ -n "$box" ] && press_in "$box" Return
}

wait_for_regular_file() {
    for _ in $(seq 50); do
        [ -f "$1" ] && [ ! -L "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

check_refused_at_once() {
    local name=$1 what=$2
    name_box "$name"
    click_quick_save
    if [ "$(windows_named '^Error$')" -ge 1 ]; then
        pass "Quick Save onto a $what shows the error box at once"
    else
        fail "Quick Save onto a $what shows no error box within two seconds"
    fi
    close_error_box
}

check_saves_onto_special_names() {
    mkfifo "$work/out/fifo.url"
    mkdir "$work/out/dir.url"
    check_refused_at_once fifo FIFO
    [ -p "$work/out/fifo.url" ] && pass "the FIFO is left as it was" || fail "the FIFO was replaced"
    check_refused_at_once dir directory
    [ -d "$work/out/dir.url" ] && pass "the directory is left as it was" || fail "the directory was touched"

    echo precious >"$work/precious"
    ln -s "$work/precious" "$work/out/link.url"
    name_box link
    click_quick_save
    if wait_for_regular_file "$work/out/link.url" && [ "$(cat "$work/precious")" = precious ]; then
        pass "Quick Save replaces a symlink at the name and leaves its target alone"
    else
        fail "Quick Save onto a symlink: $(ls -l "$work/out/link.url"), target holds '$(cat "$work/precious")'"
    fi

    echo other >"$work/other"
    ln "$work/other" "$work/out/hard.url"
    name_box hard
    click_quick_save
    sleep 0.5
    if head -n 1 "$work/out/hard.url" | grep -q '^;Saved by LinkStow on ' && [ "$(cat "$work/other")" = other ]; then
        pass "Quick Save onto a hard link leaves the other name's content"
    else
        fail "Quick Save onto a hard link: the other name holds '$(cat "$work/other")'"
    fi
    local stray
    stray=$(find "$work/out" -name '.linkstow-*')
    [ -z "$stray" ] && pass "no file of a save is left behind" || fail "left behind: $stray"
}

check_save_in_with_quotes() {
    mkdir "$work/elsewhere"
    name_box "\"$work/elsewhere/zz\" x"
    local dialog warning
    dialog=$(open_save_in) || { fail "Save In opened no dialog"; return; }
    press_in "$dialog" Return # the name's folder, "$work, does not exist: a warning with the same title
    if [ "$(windows_named "$dialog_title" 2)" -ge 2 ]; then
        pass "Save In warns of the quoted name's missing folder"
        warning=$(xdotool search --onlyvisible --name "$dialog_title" | grep -vx "$dialog" | head -n 1)
        press_in "$warning" Return
    else
        fail "Save In showed no warning for the quoted name"
    fi
    press_in "$dialog" Escape
    [ -z "$(ls -A "$work/elsewhere")" ] && pass "nothing was written into the folder the quotes name" \
        || fail "Save In wrote $(ls "$work/elsewhere")"
    [ "$(windows_named "$dialog_title")" = 0 ] || { fail "the dialog stayed open"; return; }

    name_box '"a" "b"'
    dialog=$(open_save_in) || { fail "Save In opened no dialog"; return; }
    press_in "$dialog" Return
    if wait_for_regular_file "$work/out/\"a\" \"b\".url"; then
        pass "Save In writes a name with quotes as the one name it is"
    else
        fail "Save In of '\"a\" \"b\"' wrote: $(ls -A "$work/out")"
    fi
}

start_virtual_display "$work" || exit 1
xvfb_pid=$virtual_display_pid
start_program "$(printf '[OPTIONS]\nNameLength=0\nDefaultFolder=%s\n' "$work/out")"
check_saves_onto_special_names
check_save_in_with_quotes

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$work/program.log"; exit 1; }
echo "all save checks passed"
