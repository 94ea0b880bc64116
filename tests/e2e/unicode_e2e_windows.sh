#!/usr/bin/env bash
# The Windows program with the text of 2026: starts the real linkstow.exe under Wine, walks and
# saves passages in many scripts, reads its settings file in each of Notepad's encodings, saves
# in a long folder under a long name, takes a long text without an address, and refuses names
# with the characters Windows forbids; once in code page 1252 and once in 932 (Japanese).
# Checks the remainder on the X clipboard byte for byte, the names on disk (cut on UTF-8
# boundaries), the files' bytes with the URL= line in ASCII, and the window's size at the
# screen's DPI.
#   usage: unicode_e2e_windows.sh PATH_TO_LINKSTOW_EXE WINE_ROOT [CODE_PAGE [DPI [SILENT_OWNER_EXE]]]
# CODE_PAGE 932 runs Wine with LC_ALL=ja_JP.UTF-8 under a wineserver of its own, which it ends
# again; DPI (96, 144, 192) is the screen's for the run. SILENT_OWNER_EXE, a clipboard owner that
# offers text and does not answer, adds the check that it holds a press no longer than its deadline.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "$1")
wine_root=$2
code_page=${3:-1252}
dpi=${4:-96}
silent_owner=${5:+$(readlink -f "$5")}
source "$here/../wine/wine_session.sh"
desktop_key='HKCU\Control Panel\Desktop'

# A wineserver started under another locale keeps it: the server is ended before and after.
restart_wineserver() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
}

session_cleanup() {
    wine reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1
    if [ "$code_page" != 1252 ]; then
        export LANG=C.UTF-8 LC_ALL=C.UTF-8
        unset LOCPATH
        restart_wineserver
    fi
}

# Wine takes the code page from the locale's name, and the encoding of the Unix file names from
# the locale itself: without it, no name outside ASCII could be made. The locale is compiled
# into the build folder, so that the machine's own stay as they are.
if [ "$code_page" = 932 ]; then
    export LOCPATH="$WINEPREFIX/../locale"
    if [ ! -d "$LOCPATH/ja_JP.UTF-8" ]; then
        mkdir -p "$LOCPATH"
        localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >/dev/null 2>&1 || { echo "could not make the ja_JP.UTF-8 locale"; exit 1; }
    fi
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    restart_wineserver
fi
wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || {
    echo "could not set the screen's DPI"
    exit 1
}

# Starts the program in a folder of its own with the settings file given as bytes (a file).
start_with_settings() {
    local settings=$1
    mkdir -p "$work/bin"
    cp "$program" "$work/bin/linkstow.exe"
    cp "$settings" "$work/bin/linkstow.ini"
    if ! start_windows_program "$work/bin/linkstow.exe" "$work/program.log"; then
        fail "no window appeared"
        cat "$work/program.log"
        return 1
    fi
}

stop_program() {
    click_exit
    wait_for_program_end || { fail "Exit did not end the program"; kill "$app_pid" 2>/dev/null; app_pid=; }
}

settings_file() {
    local folder=$1 limit=${2:-25}
    printf '[OPTIONS]\r\nNameLength=%s\r\nDefaultFolder=%s\r\n' "$limit" "$(windows_path "$folder")" >"$work/settings.ini"
    echo "$work/settings.ini"
}

check_window_size() {
    local want=$((427 * dpi / 96))
    [ "$WIDTH" = "$want" ] && pass "the window is $WIDTH pixels wide at $dpi dpi" ||
        fail "the window is $WIDTH pixels wide at $dpi dpi, designed $want"
}

# The whole window lies on the screen at every scale, Exit included: at 192 dpi the designed place
# would put its right part beyond the edge of the 1024 pixels wide screen.
check_window_place() {
    local root screen_width screen_height
    root=$(xwininfo -root)
    screen_width=$(awk '/^ *Width:/ { print $2 }' <<<"$root")
    screen_height=$(awk '/^ *Height:/ { print $2 }' <<<"$root")
    if [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
        [ $((Y + HEIGHT)) -le "$screen_height" ]; then
        pass "the window ($WIDTH x $HEIGHT at $X, $Y) lies on the $screen_width x $screen_height screen at $dpi dpi"
    else
        fail "the window ($WIDTH x $HEIGHT at $X, $Y) leaves the $screen_width x $screen_height screen at $dpi dpi"
    fi
}

# The bytes of a shortcut: a header of the word, then the two fixed lines.
check_shortcut_bytes() {
    local file=$1 url=$2 what=$3 header rest
    header=$(head -n 1 "$file")
    rest=$(tail -n +2 "$file"; printf x)
    rest=${rest%x}
    if [[ $header == ";Saved by LinkStow on "* ]] && [ "$rest" = $'[InternetShortcut]\r\nURL='"$url"$'\r\n' ]; then
        pass "$what: the file holds URL=$url"
    else
        fail "$what: the file holds $(od -An -c "$file" | tr -s ' \n' ' ')"
    fi
}

# Each row: what, the clipboard text, the remainder it leaves, the name (NameLength 25, cut on a
# UTF-8 boundary) and the file's URL= line.
passages=(
    'Cyrillic|Новости Москвы и Петербурга https://ru.example/новости дальше|дальше|Новости Москв|https://ru.example/%D0%BD%D0%BE%D0%B2%D0%BE%D1%81%D1%82%D0%B8'
    'Greek|Ειδήσεις ημέρας από Αθήνα https://el.example/p μετά|μετά|Ειδήσεις ημέρ|https://el.example/p'
    'CJK|東京の天気予報と今日のニュース https://ja.wikipedia.org/wiki/東京 次へ|次へ|東京の天気予報と|https://ja.wikipedia.org/wiki/%E6%9D%B1%E4%BA%AC'
    'Arabic|أخبار اليوم من القاهرة والعالم https://ar.example/أخبار بعد|بعد|أخبار اليوم م|https://ar.example/%D8%A3%D8%AE%D8%A8%D8%A7%D8%B1'
    'emoji|🎉🎉 Party news tonight 🎉🎉 at eight https://party.example/🎉 🎉|🎉|🎉🎉 Party news tonig|https://party.example/%F0%9F%8E%89'
    'combining marks|Café résumé naïve and more https://fr.example/café fin|fin|Café résumé naïve|https://fr.example/cafe%CC%81'
    'mixed 1252 text|Café crème à la française – naïve https://fr.example/crème suite|suite|Café crème à la franç|https://fr.example/cr%C3%A8me'
)

check_passages() {
    local row what text remainder name url file
    for row in "${passages[@]}"; do
        IFS='|' read -r what text remainder name url <<<"$row"
        offer_clipboard "$text" || { fail "$what: could not offer the clipboard"; continue; }
        click_find_url
        if await_clipboard "$text" "$remainder"; then
            pass "$what: Find URL leaves '$remainder' on the X clipboard, byte for byte"
        else
            fail "$what: the clipboard holds '$(clipboard_text)', expected '$remainder'"
            continue
        fi
        file="$work/out/$name.url"
        click_quick_save
        if wait_for_file "$file"; then
            sleep 0.2
            check_shortcut_bytes "$file" "$url" "$what: Quick Save as '$name.url'"
        else
            fail "$what: no '$name.url' (the folder holds: $(ls "$work/out"))"
        fi
    done
}

# The settings file as Notepad saves it, in each of its encodings, with a folder outside ASCII.
encoded_settings() {
    local encoding=$1 text=$2 out="$work/encoded.ini"
    case $encoding in
    UTF-8) printf '%s' "$text" >"$out" ;;
    UTF-8-BOM) { printf '\xEF\xBB\xBF'; printf '%s' "$text"; } >"$out" ;;
    UTF-16LE) { printf '\xFF\xFE'; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE; } >"$out" ;;
    UTF-16BE) { printf '\xFE\xFF'; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16BE; } >"$out" ;;
    ANSI) printf '%s' "$text" | iconv -f UTF-8 -t "CP$code_page" >"$out" ;;
    esac
    echo "$out"
}

check_settings_encodings() {
    local encoding folder name text
    for encoding in UTF-8 UTF-8-BOM UTF-16LE UTF-16BE ANSI; do
        if [ "$encoding" = ANSI ]; then
            [ "$code_page" = 932 ] && name='リンク 東京' || name='Liens été'
        else
            name='Liens été 東京 Москва 🎉'
        fi
        folder="$work/$encoding $name"
        mkdir -p "$folder"
        text=$(printf '[OPTIONS]\r\nNameLength=40\r\nDefaultFolder=%s\r\n' "$(windows_path "$folder")")
        start_with_settings "$(encoded_settings "$encoding" "$text")" || continue
        offer_clipboard 'Saved here https://s.example/x' || continue
        click_find_url
        await_clipboard 'Saved here https://s.example/x' '' || fail "$encoding: Find URL did not answer"
        click_quick_save
        if wait_for_file "$folder/Saved here.url"; then
            pass "settings in $encoding: Quick Save writes into '$name'"
        else
            fail "settings in $encoding: nothing in '$folder' ($(ls "$work"))"
        fi
        stop_program
    done
}

# Puts a text without an address into the name box: the whole text goes there.
name_box() {
    offer_clipboard "$1" || return 1
    click_find_url
    sleep 0.5
    # A press that Wine's clipboard left waiting is woken by the same text offered again.
    offer_clipboard "$1"
    sleep 0.3
}

expect_error_box() {
    close_error_box "$1" || return 1
    xdotool windowactivate --sync "$window" 2>/dev/null || true
}

check_forbidden_characters() {
    local c before
    for c in ':' '<' '>' '"' '/' '|' '?' '*'; do
        before=$(ls -A "$work/out" | wc -l)
        name_box "bad${c}name" || continue
        click_quick_save
        expect_error_box "Quick Save of 'bad${c}name'"
        [ "$(ls -A "$work/out" | wc -l)" = "$before" ] || fail "'bad${c}name' left $(ls -A "$work/out")"
    done
    [ -e "$work/out/bad" ] && fail "a file 'bad' was made"
    name_box 'good name'
    click_quick_save
    wait_for_file "$work/out/good name.url" && pass "a name without them saves at once after" ||
        fail "no 'good name.url' after the refused names"
}

# A long text without an address goes whole into the name box; the window goes on answering.
check_long_text() {
    local text started
    text=$(printf 'word %.0s' $(seq 20000))
    started=$SECONDS
    name_box "$text"
    click_exit
    if wait_for_program_end; then
        pass "with 100 KB in the name box the window answered Exit after $((SECONDS - started)) s"
    else
        fail "the window did not answer within $((SECONDS - started)) s of a 100 KB text"
        kill "$app_pid" 2>/dev/null
        app_pid=
    fi
}

# Save In from a folder near the system's limit, with a long name: the dialog opens, the file is
# written, and the program lives on.
check_long_save_in() {
    local folder="$work/long" part dialog saved
    part=$(printf 'Ordner%.0s' $(seq 12))
    folder="$folder/$part/$part-été"
    mkdir -p "$folder"
    start_with_settings "$(settings_file "$folder" 0)" || return 1
    name_box "$(printf 'Un titre très long %.0s' $(seq 20))"
    click_save_in
    dialog=$(await_window 'Link Stow - Save In New Folder')
    if [ -z "$dialog" ]; then
        fail "Save In with a long folder and name showed no dialog"
        stop_program
        return 1
    fi
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 100); do
        saved=$(find "$folder" -maxdepth 1 -name '*.url' | head -n 1)
        [ -n "$saved" ] && break
        sleep 0.1
    done
    if [ -n "$saved" ]; then
        local units
        units=$(printf '%s' "$(windows_path "$saved")" | iconv -f UTF-8 -t UTF-16LE | wc -c)
        [ $((units / 2)) -lt 260 ] && pass "Save In wrote '$(basename "$saved")' ($((units / 2)) UTF-16 units)" ||
            fail "Save In wrote a path of $((units / 2)) units"
    else
        fail "Save In with a long folder and name wrote nothing"
    fi
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    # The press also hands the clipboard to Wine, so that no xclip of this run is left serving it.
    offer_clipboard 'After the dialog https://a.example/ end' && click_find_url
    await_clipboard 'After the dialog https://a.example/ end' 'end' && pass "the program answers Find URL after the dialog" ||
        fail "the program did not answer after the dialog"
    stop_program
}

# Typed into the Save In dialog, a name the program cannot save under exactly as shown gets the
# error box while the dialog stays up: a quote (the dialog would read a list of names) beside a
# shortcut of the other name, each forbidden character, a device, a path too long. Nothing is
# saved, the other shortcut is untouched, and the program lives on.
check_save_in_refusals() {
    local folder="$work/refusals" typed what dialog
    mkdir -p "$folder"
    printf 'kept' >"$folder/2024.url"
    start_with_settings "$(settings_file "$folder")" || return 1
    name_box 'Report'
    for typed in 'new"2024' 'a<b' 'a>b' 'a:b' 'a/b' 'a|b' 'a?b' 'a*b' 'NUL' "$(printf 'n%.0s' $(seq 300))"; do
        what="Save In of '${typed:0:12}' (${#typed} characters)"
        click_save_in
        dialog=$(await_window 'Link Stow - Save In New Folder')
        [ -n "$dialog" ] || { fail "$what: no dialog"; break; }
        xdotool windowactivate --sync "$dialog" 2>/dev/null || true
        xdotool key End shift+Home
        xdotool type --delay 2 -- "$typed"
        xdotool key Return
        close_error_box "$what"
        if xdotool search --onlyvisible --name '^Link Stow - Save In New Folder$' >/dev/null 2>&1; then
            pass "$what: the dialog stays up"
        else
            fail "$what: the dialog closed"
        fi
        xdotool windowactivate --sync "$dialog" 2>/dev/null || true
        xdotool key Escape
        await_window_gone 'Link Stow - Save In New Folder' || fail "$what: Escape left the dialog up"
    done
    if [ "$(cat "$folder/2024.url")" = kept ] && [ "$(ls -A "$folder")" = 2024.url ]; then
        pass "no shortcut was made or replaced"
    else
        fail "the folder holds: $(ls -A "$folder")"
    fi
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    stop_program
}

# An owner that offers text and never hands it out: the press ends at its deadline with empty
# boxes, and the window answers Exit long before the owner would.
check_silent_owner() {
    local started
    start_with_settings "$(settings_file "$work/out")" || return 1
    wine "$silent_owner" "ready$$" "release$$" 'late https://late.example/' </dev/null >"$work/owner.log" 2>&1 &
    owner_pid=$!
    for _ in $(seq 200); do
        grep -q ready "$work/owner.log" 2>/dev/null && break
        sleep 0.1
    done
    grep -q ready "$work/owner.log" || { fail "the silent owner did not take the clipboard"; stop_program; return 1; }
    started=$SECONDS
    click_find_url
    click_exit
    # The press's deadline is 5 s; the clicks and the end of the program add at most a few.
    if wait_for_program_end && [ $((SECONDS - started)) -le 8 ]; then
        pass "a silent owner held Find URL and Exit for $((SECONDS - started)) s"
    else
        fail "the window did not answer within $((SECONDS - started)) s of a silent owner"
        kill "$app_pid" 2>/dev/null
        app_pid=
    fi
    kill "$owner_pid" 2>/dev/null
    owner_pid=
}

mkdir -p "$work/out"
echo "code page $code_page, $dpi dpi"
if start_with_settings "$(settings_file "$work/out")"; then
    check_window_size
    check_window_place
    check_passages
    check_forbidden_characters
    check_long_text
fi
check_settings_encodings
check_long_save_in
check_save_in_refusals
[ -n "$silent_owner" ] && check_silent_owner

echo "the clipboard had to be offered again $clipboard_stalls time(s)"
finish_checks "$work/program.log"
echo "all Unicode end-to-end checks passed"
