#!/usr/bin/env bash
# Save In where a platform theme offers the desktop's own file chooser (GTK's, through Qt's gtk3
# theme): the chooser shows instead of Qt's dialog, and the file confirmed there is saved.
#   usage: native_dialog_e2e.sh PATH_TO_LINKSTOW
set -uo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d -t linkstownativeXXXXXX) # no full stop: it would read as an address
source "$(dirname "$0")/linux_session.sh"

# GTK's chooser names itself in the role of its window.
is_gtk_chooser() { xprop -id "$1" WM_WINDOW_ROLE 2>/dev/null | grep -q '"GtkFileChooserDialog"'; }

# Types into the chooser's name field, over the preset name.
answer_chooser() {
    xdotool windowfocus --sync "$1"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    sleep 0.3
    xdotool key Return
}

check_the_chooser_answer_is_saved() {
    mkdir "$work/out/picked"
    printf '%s' 'Preset https://n.example/page' | xclip -selection clipboard -i
    sleep 0.3
    click_find_url
    local dialog
    dialog=$(open_save_in) || { fail "Save In opened no dialog"; return 1; }
    is_gtk_chooser "$dialog" && pass "Save In shows GTK's own chooser" ||
        fail "Save In shows $(xprop -id "$dialog" WM_CLASS WM_WINDOW_ROLE)"
    answer_chooser "$dialog" picked/chosen
    local file=$work/out/picked/chosen.url
    if wait_for_file "$file" && [ "$(tail -n +2 "$file")" = $'[InternetShortcut]\r\nURL=https://n.example/page\r' ] &&
        head -n 1 "$file" | grep -q '^;Saved by Link Stow on '; then
        pass "the chooser's answer is saved, with .url added"
    else
        fail "the chooser's answer picked/chosen: $(find "$work/out" -type f)"
    fi
    click_quick_save
    wait_for_file "$work/out/picked/Preset.url" && pass "the chooser's folder is the current folder" ||
        fail "Quick Save after the chooser: $(find "$work/out" -type f)"
}

# GTK asks before it replaces the name typed there; ".url" is added after it has closed, so the
# program asks before that name is replaced, and No opens the chooser again.
check_a_name_without_its_suffix_is_asked_about() {
    local file=$work/out/picked/chosen.url before dialog question
    before=$(cat "$file")
    dialog=$(open_save_in) || { fail "Save In opened no dialog"; return; }
    answer_chooser "$dialog" chosen
    sleep 1
    question=$(xdotool search --onlyvisible --name "$dialog_title" | head -n 1)
    if [ -n "$question" ] && ! is_gtk_chooser "$question"; then
        pass "replacing chosen.url is asked about"
        press_in "$question" Return # No
        dialog=$(xdotool search --sync --onlyvisible --name "$dialog_title" | head -n 1)
        is_gtk_chooser "$dialog" && pass "No opens the chooser again" || fail "No did not open the chooser again"
        press_in "$dialog" Escape
    else
        fail "chosen.url was replaced without a question"
    fi
    [ "$(cat "$file")" = "$before" ] && pass "chosen.url is left as it was" || fail "chosen.url was rewritten"
}

# GTK's chooser reads a name that begins with "~" as a home folder and drops blanks in front of
# a name, wherever it stands: such a proposed name is saved as it is, in the folder shown.
check_names_the_chooser_would_change() {
    local name file dialog
    for name in '~ Weekly news ~' '  lead'; do
        file="$work/out/picked/$name.url"
        printf '%s' "$name" | xclip -selection clipboard -i
        sleep 0.3
        click_find_url
        dialog=$(open_save_in) || { fail "Save In opened no dialog for '$name'"; continue; }
        press_in "$dialog" Return
        wait_for_file "$file" && pass "Save In keeps '$name' and the folder shown" ||
            fail "Save In of '$name' left: $(ls -A "$work/out/picked")"
    done
}

start_virtual_display "$work" || exit 1
xvfb_pid=$virtual_display_pid
start_program "$(printf '[OPTIONS]\nNameLength=0\nDefaultFolder=%s\n' "$work/out")" QT_QPA_PLATFORMTHEME=gtk3
check_the_chooser_answer_is_saved && check_a_name_without_its_suffix_is_asked_about && check_names_the_chooser_would_change

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$work/program.log"; exit 1; }
echo "all checks of the desktop's chooser passed"
