#!/usr/bin/env bash
# Starts the real linkstow.exe under Wine with a settings file beside it, owns the X clipboard
# from another process (xclip), clicks and types with xdotool, and checks what the program left
# on the clipboard and on disk: Find URL walking a passage and a copied page's HTML, Quick Save's
# bytes, Save In through the system's dialog, the error box, the settings file and Exit's code.
#   usage: linkstow_e2e_windows.sh PATH_TO_LINKSTOW_EXE WINE_ROOT [DPI]
# With DPI (144 for 150 %), the prefix's screen has that many dots per inch while the suite runs.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "$1")
wine_root=$2
source "$here/../wine/wine_session.sh"

dpi=${3:-}
desktop_key='HKCU\Control Panel\Desktop'

session_cleanup() {
    [ -n "$dpi" ] && wine reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1
}
if [ -n "$dpi" ]; then
    wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || {
        echo "could not set the screen's DPI"
        exit 1
    }
fi


start_program() {
    mkdir -p "$work/bin" "$work/out"
    cp "$program" "$work/bin/linkstow.exe"
    printf '[OPTIONS]\r\nNameLength=30\r\nDefaultFolder=%s\\\r\n' "$(windows_path "$work/out")" >"$work/bin/linkstow.ini"
    if ! start_windows_program "$work/bin/linkstow.exe" "$work/program.log"; then
        echo "no window appeared"
        cat "$work/program.log"
        exit 1
    fi
    echo "window shown after $window_ms ms ($WIDTH x $HEIGHT at $X, $Y)"
}

# Presses Find URL on OFFERED and expects REMAINDER on the clipboard afterwards.
press_find_url() {
    local offered=$1 remainder=$2 what=$3
    offer_clipboard "$offered" || { fail "$what: could not offer the clipboard"; return 1; }
    click_find_url
    if await_clipboard "$offered" "$remainder"; then
        pass "$what"
    else
        fail "$what: clipboard holds '$(clipboard_text)', expected '$remainder'"
        return 1
    fi
}

check_walkthrough() {
    local row
    for row in "${walkthrough_rows[@]}"; do
        press_find_url "${row%%|*}" "${row#*|}" "Find URL on '${row%%|*}'"
    done
    press_find_url $'Some title\r\nftp://a.b/c\r\nnext line' ' next line' 'Find URL turns CR LF into blanks'
    press_find_url $'Some title\nftp://a.b/c\nnext line' ' next line' 'Find URL turns a lone LF into blanks'
}

# The header's date and time as the en-US locale writes them (M/d/yyyy h:mm:ss tt), the time
# left out at midnight, for the second T.
header_at() {
    local time
    time=$(date -d "@$2" '+%-I:%M:%S %p')
    if [ "$(date -d "@$2" '+%H%M%S')" = 000000 ]; then
        printf ';Saved by %s on %s' "$1" "$(date -d "@$2" '+%-m/%-d/%Y')"
    else
        printf ';Saved by %s on %s %s' "$1" "$(date -d "@$2" '+%-m/%-d/%Y')" "$time"
    fi
}

# Checks FILE byte for byte: the header of one of the seconds FROM..TO, then the two fixed lines.
check_shortcut() {
    local file=$1 word=$2 url=$3 from=$4 to=$5 what=$6 t expected found=
    for ((t = from; t <= to; t++)); do
        expected=$(header_at "$word" "$t"; printf '\r\n[InternetShortcut]\r\nURL=%s\r\n' "$url"; printf x)
        expected=${expected%x}
        if cmp -s "$file" <(printf '%s' "$expected"); then
            found=yes
            break
        fi
    done
    if [ -n "$found" ]; then
        pass "$what: $(head -n 1 "$file" | tr -d '\r')"
    else
        fail "$what: the file holds $(od -An -c "$file" | tr -s ' \n' ' ')"
    fi
}

quick_save_and_check() {
    local file=$1 url=$2 what=$3 from
    from=$(date +%s)
    click_quick_save
    if wait_for_file "$file"; then
        sleep 0.2
        check_shortcut "$file" "LinkStow" "$url" "$from" "$(date +%s)" "$what"
    else
        fail "$what: no '$file' (the folder holds: $(ls "$(dirname "$file")"))"
    fi
}

# The walk's last press finds no address: the clipboard stays as it was, the URL box is emptied and
# the name box holds the text, which Quick Save then shows.
check_press_without_address() {
    offer_clipboard 'Third' || return 1
    click_find_url
    sleep 0.5
    [ "$(clipboard_text)" = Third ] && pass "Find URL on 'Third' leaves the clipboard as it was" ||
        fail "Find URL on 'Third' changed the clipboard to '$(clipboard_text)'"
    # Nothing shows when the press is done; offering the text again wakes a stalled read of it.
    offer_clipboard 'Third'
    quick_save_and_check "$work/out/Third.url" '' 'Quick Save after a press that found no address'
}

# A page copied in a browser on X: Wine's bridge offers its text/html to the program as
# "HTML Format". The press takes the first link, its character references read, and writes the
# rest of the passage back as text, which makes Wine the clipboard's owner (Wine offers
# COMPOUND_TEXT, xclip does not); Quick Save then writes the link.
offer_html_clipboard() {
    printf '%s' "$1" | xclip -selection clipboard -t text/html -i
    for _ in $(seq 100); do
        [ "$(timeout 5 xclip -selection clipboard -o -t text/html 2>/dev/null)" = "$1" ] && return 0
        sleep 0.02
    done
    return 1
}
wine_owns_clipboard() { timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx COMPOUND_TEXT; }

check_copied_page() {
    local html='<p>Search <a href="https://a.example/find?q=links&amp;lang=en">the list</a> now</p>'
    offer_html_clipboard "$html" || { fail "could not offer the page's HTML"; return 1; }
    click_find_url
    local started=$SECONDS last_offer=$SECONDS
    until wine_owns_clipboard; do
        if [ $((SECONDS - started)) -ge 30 ]; then
            fail "Find URL on a copied page left the clipboard as it was"
            return 1
        fi
        # As with text, Wine's bridge may sleep through the request until the page is offered again.
        if [ $((SECONDS - last_offer)) -ge 2 ]; then
            clipboard_stalls=$((clipboard_stalls + 1))
            offer_html_clipboard "$html" || true
            last_offer=$SECONDS
        fi
        sleep 0.05
    done
    pass "Find URL on a page's HTML from X"
    # Wine's EndFragment counts the line end that Wine puts before the fragment's end marker, so
    # the name taken from the text after the link ends in a blank.
    quick_save_and_check "$work/out/the list now .url" 'https://a.example/find?q=links&lang=en' \
        'Quick Save of the first link of a copied page'
}

check_quick_save() {
    press_find_url 'Todays headlines in brief https://news.example/today more: https://x.example/m' \
        'more: https://x.example/m' 'Find URL before Quick Save'
    quick_save_and_check "$work/out/Todays headlines in brief.url" 'https://news.example/today' \
        'Quick Save into the DefaultFolder of the settings file'
    # NameLength=30 of the settings file cuts the name; the default of 40 would keep more.
    press_find_url 'A title that is much longer than thirty bytes https://a.example/x' '' 'Find URL on a long title'
    quick_save_and_check "$work/out/A title that is much longer th.url" 'https://a.example/x' \
        'Quick Save with the NameLength of the settings file'
}

check_save_in() {
    mkdir -p "$work/chosen"
    press_find_url 'Chosen page https://c.example/p' '' 'Find URL before Save In'
    local from dialog
    from=$(date +%s)
    click_save_in
    dialog=$(await_window 'Link Stow - Save In New Folder')
    if [ -z "$dialog" ]; then
        fail "Save In showed no dialog"
        return 1
    fi
    pass "Save In shows its dialog"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key --clearmodifiers End shift+Home BackSpace
    xdotool type --delay 10 "$(windows_path "$work/chosen")\\picked"
    xdotool key Return
    local file="$work/chosen/picked.url"
    if wait_for_file "$file"; then
        sleep 0.2
        check_shortcut "$file" "Link Stow" 'https://c.example/p' "$from" "$(date +%s)" 'Save In through the dialog'
    else
        fail "Save In wrote no '$file'"
        return 1
    fi
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    press_find_url 'After the dialog https://d.example/q' '' 'Find URL after Save In'
    quick_save_and_check "$work/chosen/After the dialog.url" 'https://d.example/q' \
        'Quick Save writes into the folder that Save In chose'
}

# Quick Save shows the error box, and Enter closes it.
expect_error_box() {
    click_quick_save
    close_error_box "$1" || return 1
    xdotool windowactivate --sync "$window" 2>/dev/null || true
}

check_error_box() {
    rm -rf "$work/chosen"
    press_find_url 'Lost folder https://e.example/r' '' 'Find URL before a save into a missing folder'
    expect_error_box 'Quick Save into a missing folder'
    [ -e "$work/chosen" ] && fail "the failed save made the missing folder"
    # A device name is refused before anything is opened: the COM1 of this prefix stays empty.
    mkdir -p "$work/chosen"
    press_find_url 'COM1 https://f.example/s' '' 'Find URL on a name that is a device'
    expect_error_box 'Quick Save of COM1.url'
    [ -z "$(ls "$work/chosen")" ] || fail "the device name left $(ls "$work/chosen")"
}

check_devices_untouched() {
    local written
    written=$(find "$WINEPREFIX/../devices" -type f -size +0 2>/dev/null | tr '\n' ' ')
    [ -z "$written" ] && pass "nothing reached the COM and LPT devices" || fail "bytes reached $written"
}

start_program
check_walkthrough
check_press_without_address
check_copied_page
check_quick_save
check_save_in
check_error_box
check_devices_untouched
check_exit

echo "the clipboard had to be offered again $clipboard_stalls time(s)"
finish_checks "$work/program.log"
echo "all end-to-end checks passed"
