#!/usr/bin/env bash
# linkstow-find.exe under Wine: its output into a file as UTF-8 bytes, a file named outside
# ASCII, the settings file beside the program, the command line's exit codes, a batch save, the
# clipboard's Unicode text offered from X by xclip, and the HTML of a copied page: from X through
# Wine's bridge, and as a Windows browser copies it (HTML_OWNER_EXE, with offsets true and false).
#   usage: find_e2e_windows.sh PATH_TO_LINKSTOW_FIND_EXE WINE_ROOT HTML_OWNER_EXE
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "$1")
html_owner=$(readlink -f "$3")
wine_root=$2
source "$here/../wine/wine_session.sh"

mkdir -p "$work/bin" "$work/links"
cp "$program" "$work/bin/linkstow-find.exe"
printf '[OPTIONS]\r\nNameLength=12\r\n' >"$work/bin/linkstow.ini"
find_exe() { wine "$work/bin/linkstow-find.exe" "$@" 2>"$work/err"; }
tab=$'\t'

# Into a file: the bytes as found, the settings file's length, a name outside ASCII.
printf 'Caf\xc3\xa9 na\xc3\xafve title http://a.example/\xc3\xa9 next http://b.example/ end' >"$work/caf"$'\xc3\xa9'".txt"
find_exe "$(windows_path "$work/caf"$'\xc3\xa9'".txt")" >"$work/out"
status=$?
want="http://a.example/"$'\xc3\xa9'"${tab}next httpbex"$'\n'"http://b.example/${tab}next"$'\n'
[ "$status" = 0 ] && [ "$(cat "$work/out"; printf x)" = "${want}x" ] && pass "a file named outside ASCII, UTF-8 out" ||
    fail "file listing: exit $status, $(od -c "$work/out" | head -5), $(cat "$work/err")"
find_exe --json --name-length 0 "$(windows_path "$work/caf"$'\xc3\xa9'".txt")" >"$work/out"
grep -qF '{"url":"http://b.example/","name":"next","offset":' "$work/out" && pass "json" || fail "json: $(cat "$work/out")"
printf 'x http://a/\xff y' | find_exe --json >"$work/out"
[ "$(cat "$work/out")" = '{"url":"http://a/'$'\xef\xbf\xbd''","name":"x","offset":2}' ] && pass "standard input, json U+FFFD" ||
    fail "standard input json: $(cat "$work/out")"

# A file that Notepad saved as "Unicode" (UTF-16 with its mark), one saved as UTF-8 with its mark,
# and --tidy with names that keep what Windows allows and drop what it forbids.
printf 'Caf\xc3\xa9 http://u16.example/\xc3\xa9' | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$work/unicode.txt"
find_exe "$(windows_path "$work/unicode.txt")" >"$work/out"
[ "$(cat "$work/out")" = "http://u16.example/"$'\xc3\xa9'"${tab}Caf"$'\xc3\xa9' ] && pass "utf-16 file" || fail "utf-16 file: $(cat "$work/out")"
printf '\xef\xbb\xbfhttp://bom.example/ x' >"$work/bom.txt"
find_exe --json "$(windows_path "$work/bom.txt")" >"$work/out"
[ "$(cat "$work/out")" = '{"url":"http://bom.example/","name":"x","offset":0}' ] && pass "utf-8 with its mark" || fail "utf-8 mark: $(cat "$work/out")"
printf 'See [A: b/c "d" 1.0](https://a.example/) now' | find_exe --tidy >"$work/out"
[ "$(cat "$work/out")" = "https://a.example/${tab}A bc d 1.0" ] && pass "tidy names on Windows" || fail "tidy names: $(cat "$work/out")"

# The command line.
find_exe --colour >/dev/null
status=$?
[ "$status" = 2 ] && grep -q 'unknown option --colour' "$work/err" && pass "unknown option" || fail "unknown option: $status"
find_exe "$(windows_path "$work/none.txt")" >/dev/null
status=$?
[ "$status" = 1 ] && grep -q 'cannot read' "$work/err" && pass "missing file" || fail "missing file: $status $(cat "$work/err")"
find_exe -h >"$work/out"
[ $? = 0 ] && grep -q 'Exit status' "$work/out" && pass "-h" || fail "-h"

# A batch save: one already there, one numbered, the same bytes Quick Save writes.
printf '[InternetShortcut]\r\nURL=http://same/\r\n' >"$work/links/Same.url"
printf '[InternetShortcut]\r\nURL=http://other/\r\n' >"$work/links/Taken.url"
printf 'Same http://same/\nTaken http://new/' | find_exe --side before --save "$(windows_path "$work/links")" >"$work/out"
status=$?
[ "$status" = 0 ] && [ ! -s "$work/out" ] && [ "$(tr -d '\r' <"$work/err")" = "1 shortcut written, 1 already there, 0 failed" ] &&
    grep -q 'URL=http://new/' "$work/links/Taken (2).url" && grep -q 'URL=http://other/' "$work/links/Taken.url" &&
    head -c 22 "$work/links/Taken (2).url" | grep -q '^;Saved by LinkStow on ' && pass "batch save" ||
    fail "batch save: exit $status, $(cat "$work/out") $(ls "$work/links")"

# The clipboard: the Unicode text that xclip offers from X; Wine may sleep through the first
# request, so a run that does not end in time is made again on a freshly offered clipboard. The
# program never writes the clipboard, so xclip stays its owner: it runs in the foreground of a
# job of this script's own (-quiet) and ends with it.
offer_owned_clipboard() {
    [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null && wait "$owner_pid" 2>/dev/null
    printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    owner_pid=$!
    for _ in $(seq 100); do
        [ "$(clipboard_text)" = "$1" ] && return 0
        sleep 0.02
    done
    return 1
}
text='Copied http://clip.example/a and '$'\xc3\xa9'' http://clip.example/b end'
want="http://clip.example/a${tab}and "$'\xc3\xa9'" httpc"$'\n'"http://clip.example/b${tab}and "$'\xc3\xa9'$'\n'
got=
for _ in 1 2 3; do
    offer_owned_clipboard "$text" || break
    got=$(timeout 20 wine "$work/bin/linkstow-find.exe" --clipboard 2>/dev/null; printf x)
    [ "$got" = "${want}x" ] && break
done
[ "$got" = "${want}x" ] && pass "clipboard" || fail "clipboard: $got"
[ "$(clipboard_text)" = "$text" ] && pass "clipboard left as it was" || fail "clipboard changed: $(clipboard_text)"

# A page copied in a browser on X: Wine's bridge offers X's text/html to Windows programs as
# "HTML Format", with its header but without SourceURL. Firefox writes the addresses absolute.
offer_owned_html() {
    [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null && wait "$owner_pid" 2>/dev/null
    printf '%s' "$1" | xclip -selection clipboard -t text/html -i -quiet >/dev/null 2>&1 &
    owner_pid=$!
    for _ in $(seq 100); do
        [ "$(timeout 5 xclip -selection clipboard -o -t text/html 2>/dev/null)" = "$1" ] && return 0
        sleep 0.02
    done
    return 1
}
# Only the addresses: the names follow the press's rules, which the unit tests check.
clipboard_addresses() { timeout 20 wine "$work/bin/linkstow-find.exe" --clipboard 2>/dev/null | cut -f1; }
html='<p>Search <a href="https://a.example/find?q=links&amp;lang=en">the list</a> or read'
html+=' <a href="https://b.example/caf'$'\xc3\xa9''">the caf'$'\xc3\xa9''</a></p>'
want='https://a.example/find?q=links&lang=en'$'\n''https://b.example/caf'$'\xc3\xa9'
got=
for _ in 1 2 3; do
    offer_owned_html "$html" || break
    got=$(clipboard_addresses)
    [ "$got" = "$want" ] && break
done
[ "$got" = "$want" ] && pass "a copied page through Wine's bridge" || fail "a copied page through Wine's bridge: $got"
[ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null && wait "$owner_pid" 2>/dev/null
owner_pid=

# A page copied in a Windows browser: its words as the text, its links only in "HTML Format",
# relative to the page's address in SourceURL; a link to the page itself is none of its links.
printf '%s' '<p>Read <a href="../guide/setup.html">the guide</a>, <a href="notes?a=1&amp;b=2">the notes</a>' \
    ' and <a href="#top">the top</a></p>' >"$work/copy.html"
words='Read the guide, the notes and the top.'
page='https://docs.example/guide/intro.html'
want='https://docs.example/guide/setup.html'$'\n''https://docs.example/guide/notes?a=1&b=2'
if wine "$html_owner" "$(windows_path "$work/copy.html")" "$words" "$page"; then
    got=$(clipboard_addresses)
    [ "$got" = "$want" ] && pass "a Windows browser's copy" || fail "a Windows browser's copy: $got"
else
    fail "the HTML owner could not take the clipboard"
fi
# Offsets that lie: no HTML form, so the words alone, which hold no address.
if wine "$html_owner" "$(windows_path "$work/copy.html")" "$words" "$page" lying; then
    got=$(timeout 20 wine "$work/bin/linkstow-find.exe" --clipboard 2>"$work/err"; printf 'x%s' "$?")
    [ "$got" = x0 ] && pass "a copy whose offsets lie" || fail "a copy whose offsets lie: $got $(cat "$work/err")"
else
    fail "the HTML owner could not take the clipboard"
fi

finish_checks
