#!/usr/bin/env bash
# Starts the built program in its own virtual X server with a settings file beside it, owns the
# clipboard from other processes (xclip), clicks the buttons with xdotool and checks what the
# program left on the clipboard and on disk.
#   usage: linkstow_e2e.sh PATH_TO_LINKSTOW PATH_TO_FORMS_OWNER
set -uo pipefail

program=$(readlink -f "$1")
forms_owner=$(readlink -f "$2")
work=$(mktemp -d)
source "$(dirname "$0")/linux_session.sh"

set_clipboard() { printf '%s' "$1" | xclip -selection clipboard -i; sleep 0.2; }
clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }

# Waits until the clipboard holds the expected text.
expect_clipboard() {
    local expected=$1 what=$2 actual
    for _ in $(seq 50); do
        actual=$(clipboard; printf x)
        actual=${actual%x}
        [ "$actual" = "$expected" ] && { pass "$what"; return 0; }
        sleep 0.1
    done
    fail "$what: clipboard holds '$actual', expected '$expected'"
}

check_walkthrough() {
    local row
    for row in "${walkthrough_rows[@]}"; do
        set_clipboard "${row%%|*}"
        click_find_url
        expect_clipboard "${row#*|}" "Find URL on '${row%%|*}'"
    done
    set_clipboard $'Some title\r\nftp://a.b/c\r\nnext line'
    click_find_url
    expect_clipboard ' next line' 'Find URL turns line breaks into blanks'
}

# A click leaves the focus on Find URL; Return and the keypad's Enter press it from the keyboard.
check_enter_on_a_button() {
    set_clipboard 'x ftp://a.b/c one ftp://d.e/f two'
    click_find_url
    expect_clipboard 'one ftp://d.e/f two' 'Find URL by the mouse'
    xdotool key --window "$window" Return
    expect_clipboard 'two' 'Find URL by Return'
    set_clipboard 'p ftp://g.h/i q'
    xdotool key --window "$window" KP_Enter
    expect_clipboard 'q' "Find URL by the keypad's Enter"
}

check_quick_save() {
    # 26 bytes on each side of the first address: the name comes from the text before it.
    set_clipboard 'Todays headlines in brief https://news.example/today more: https://x.example/m'
    click_find_url
    expect_clipboard 'more: https://x.example/m' 'Find URL before Quick Save'
    click_quick_save
    local file="$work/out/Todays headlines in brief.url"
    if ! wait_for_file "$file"; then
        fail "Quick Save wrote no '$file' ($(ls "$work/out"))"
        return
    fi
    local header
    header=$(head -n 1 "$file")
    if [[ "$header" =~ ^\;Saved\ by\ LinkStow\ on\ [0-9]{1,2}/[0-9]{1,2}/[0-9]{2}(\ [0-9]{1,2}:[0-9]{2}:[0-9]{2}\ (am|pm))?$'\r'$ ]]; then
        pass "Quick Save header '$header'"
    else
        fail "Quick Save header is '$header'"
    fi
    local rest
    rest=$(tail -n +2 "$file" | od -An -c | tr -s ' \n' ' ')
    local expected
    expected=$(printf '[InternetShortcut]\r\nURL=https://news.example/today\r\n' | od -An -c | tr -s ' \n' ' ')
    [ "$rest" = "$expected" ] && pass "Quick Save lines 2 and 3" || fail "Quick Save lines 2 and 3: $rest"

    click_find_url
    expect_clipboard '' 'Find URL moves on to the next address'
    click_quick_save
    wait_for_file "$work/out/more.url" && pass "second Quick Save" || fail "second Quick Save: $(ls "$work/out")"
}

# Bytes that are not UTF-8 (Latin-1, a cut-off sequence) come back unchanged from either UTF-8
# form an owner may offer, and Quick Save writes what Find URL found, in the file's name as they
# are and in its URL= line as %XX.
# Offers the text on the clipboard in that one form and refuses every other, as some programs do
# (xclip would answer any target with its bytes).
offer_only() {
    local ready
    coproc owner { exec "$forms_owner" "$1" "$2"; }
    read -r -t 5 ready <&"${owner[0]}" || fail "the clipboard owner for $1 did not start"
}

check_bytes_kept() {
    local passage=$'Caf\xe9 cr\xe8me ftp://h.example/\xe9t\xe9 r\xe9sum\xe9 \xe2\x82'
    local file="$work/out/"$'Caf\xe9 cr\xe8me.url' target lines expected
    # The URL= line is ASCII: each byte from 128 up is written as %XX.
    expected=$(printf '[InternetShortcut]\r\nURL=ftp://h.example/%%E9t%%E9\r\n' | od -An -tx1)
    for target in UTF8_STRING 'text/plain;charset=utf-8'; do
        rm -f "$file"
        offer_only "$target" "$passage"
        click_find_url
        expect_clipboard $'r\xe9sum\xe9 \xe2\x82' "Find URL leaves bytes that are not UTF-8 as they were ($target)"
        click_quick_save
        if ! wait_for_file "$file"; then
            fail "Quick Save of bytes that are not UTF-8 ($target) wrote no file: $(ls "$work/out")"
            continue
        fi
        lines=$(tail -n +2 "$file" | od -An -tx1)
        [ "$lines" = "$expected" ] && pass "Quick Save writes the bytes found ($target)" \
            || fail "Quick Save of bytes that are not UTF-8 ($target): $lines"
    done
}

# An owner that offers only STRING gives Latin-1 (as ICCCM has it), which the program reads as
# the UTF-8 of the same characters: in the remainder and in the name of the file.
check_string_as_latin1() {
    local file="$work/out/"$'Caf\xc3\xa9 cr\xc3\xa8me.url'
    offer_only STRING $'Caf\xe9 cr\xe8me ftp://h.example/\xe9t\xe9 r\xe9sum\xe9'
    click_find_url
    expect_clipboard $'r\xc3\xa9sum\xc3\xa9' "Find URL reads an owner's STRING as Latin-1"
    click_quick_save
    if ! wait_for_file "$file"; then
        fail "Quick Save after a STRING owner wrote no '$file': $(ls "$work/out")"
        return
    fi
    pass "Quick Save names the file in UTF-8 after a STRING owner"
    local url
    url=$(sed -n 3p "$file")
    [ "$url" = $'URL=ftp://h.example/%C3%A9t%C3%A9\r' ] && pass "the URL= line holds the UTF-8 bytes as %XX" \
        || fail "the URL= line after a STRING owner is '$url'"
}

# An owner that offers no text form has no text: the name box gets the sentence that says so,
# which Quick Save then takes as the file's name.
check_no_text_form() {
    local file="$work/out/There is no text string on the clipboard.url"
    offer_only image/png 'ftp://x.example/not-text'
    click_find_url
    click_quick_save
    wait_for_file "$file" && pass "an owner without a text form offers no text" \
        || fail "after an owner without a text form, Quick Save wrote no '$file': $(ls "$work/out")"
}

# The desktop matches the window to its launcher by the class of WM_CLASS.
check_window_class() {
    local entry wm_class
    entry=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../data/org.linkstow.LinkStow.desktop")
    wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
    [ -n "$entry" ] && [ "$wm_class" = "$entry" ] && pass "WM_CLASS names the desktop entry's class $entry" ||
        fail "WM_CLASS class is '$wm_class', the desktop entry's StartupWMClass '$entry'"
}

start_virtual_display "$work" || exit 1
xvfb_pid=$virtual_display_pid
start_program "$(printf '[OPTIONS]\r\nNameLength=30\r\nDefaultFolder=%s/\r\n' "$work/out")"
check_window_class
check_walkthrough
check_enter_on_a_button
check_quick_save
check_bytes_kept
check_string_as_latin1
check_no_text_form
check_exit

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$work/program.log"; exit 1; }
echo "all end-to-end checks passed"
