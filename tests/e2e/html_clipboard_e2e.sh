#!/usr/bin/env bash
# The HTML form beside a clipboard's text, read by linkstow-find --clipboard and by the window's
# press from owners of the project's own: text/html in UTF-8 and in UTF-16 with a byte order mark,
# the page's address from chromium/x-source-url or text/x-moz-url-priv (UTF-8 or UTF-16, its
# first line), a page of many megabytes sent in pieces, and owners that never give the HTML or
# give it without end: the read still ends within the press's deadline, with the text's walk.
#   usage: html_clipboard_e2e.sh PATH_TO_LINKSTOW PATH_TO_LINKSTOW_FIND PATH_TO_FORMS_OWNER PATH_TO_HOSTILE_OWNER
set -uo pipefail

program=$(readlink -f "$1")
find=$(readlink -f "$2")
forms_owner=$(readlink -f "$3")
hostile_owner=$(readlink -f "$4")
work=$(mktemp -d -t linkstowhtmlXXXXXX) # no full stop: it would read as an address
source "$(dirname "$0")/linux_session.sh"

# The deadline of a press and what the checks allow beyond it for a loaded machine.
longest_read_ms=$((5000 + 2500))
owner_pid=

now_ms() { echo $(($(date +%s%N) / 1000000)); }

stop_owner() {
    [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null
    wait "$owner_pid" 2>/dev/null
    owner_pid=
}

# Starts an owner (a program and its arguments) and waits until it owns the clipboard.
start_owner() {
    stop_owner
    "$@" >"$work/owner.log" &
    owner_pid=$!
    # A loaded machine may take a while to start an owner of a large page: it only has to start.
    for _ in $(seq 600); do
        grep -q '^ready$' "$work/owner.log" && return 0
        kill -0 "$owner_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "the owner $1 did not start"
    return 1
}

# The addresses linkstow-find lists from the clipboard, one a line.
found_addresses() { XDG_CONFIG_HOME="$work/config" "$find" --clipboard "$@" | cut -f1; }

utf16le() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
utf16be() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE; }

# A part of a page as a browser copies it: its text holds no address, its HTML a relative link
# (with a character outside ASCII) and an absolute one.
copied_text='Read the guide or another'
copied_html='<html><body><p>Read <a href="guide/café.html">the guide</a> or <a href="https://other.example/a">another</a></p></body></html>'
page='http://docs.example/manual/index.html'
links=$'http://docs.example/manual/guide/café.html\nhttps://other.example/a'

printf '%s' "$copied_html" >"$work/utf8.html"
{ printf '\xff\xfe'; utf16le "$copied_html"; } >"$work/utf16le.html"
{ printf '\xfe\xff'; utf16be "$copied_html"; } >"$work/utf16be.html"
utf16le "$page"$'\n''The manual' >"$work/moz-utf16.txt"
printf '%s\n%s' "$page" 'The manual' >"$work/moz-utf8.txt"
printf '%s\n%s' 'http://wrong.example/' 'Another page' >"$work/moz-wrong.txt"

# Each row: its name, then the forms beside the text (target, value; @FILE for a file's bytes).
form_rows=(
    "UTF-8, chromium/x-source-url|text/html @$work/utf8.html chromium/x-source-url $page"
    "UTF-16 LE with its mark, text/x-moz-url-priv in UTF-16|text/html @$work/utf16le.html text/x-moz-url-priv @$work/moz-utf16.txt"
    "UTF-16 BE with its mark, text/x-moz-url-priv in UTF-8|text/html @$work/utf16be.html text/x-moz-url-priv @$work/moz-utf8.txt"
    "both page addresses: chromium's is taken|text/html @$work/utf8.html text/x-moz-url-priv @$work/moz-wrong.txt chromium/x-source-url $page"
)

check_forms() {
    local row name forms got
    for row in "${form_rows[@]}"; do
        name=${row%%|*}
        read -ra forms <<<"${row#*|}"
        start_owner "$forms_owner" UTF8_STRING "$copied_text" "${forms[@]}" || continue
        got=$(found_addresses)
        [ "$got" = "$links" ] && pass "$name: the links of the HTML" || fail "$name: listed '$got'"
        got=$(found_addresses --html)
        [ "$got" = "$links" ] && pass "$name: --html lists the same" || fail "$name: --html listed '$got'"
    done
}

# Where the text holds an address the text is walked, unless --html asks for the HTML.
check_text_first() {
    start_owner "$forms_owner" UTF8_STRING 'See ftp://text.example/a' text/html "@$work/utf8.html" \
        chromium/x-source-url "$page" || return
    got=$(found_addresses)
    [ "$got" = 'ftp://text.example/a' ] && pass "a text with an address is walked" || fail "text with an address: '$got'"
    got=$(found_addresses --html)
    [ "$got" = "$links" ] && pass "--html takes the HTML all the same" || fail "--html beside an address: '$got'"
}

check_html_needs_clipboard() {
    local got
    got=$("$find" --html </dev/null 2>&1; echo "exit $?")
    [ "$got" = "linkstow-find: --html goes with --clipboard (see linkstow-find --help)"$'\n'"exit 2" ] \
        && pass "--html alone is a wrong command line" || fail "--html alone: $got"
}

# A page of 64 MiB, more than the server takes in one request, comes in pieces; its first and
# last links are found.
check_huge_page() {
    {
        printf '<p><a href="/first">first</a></p>\n'
        head -c $((64 << 20)) /dev/zero | tr '\0' 'w'
        printf '\n<p><a href="last.html">last</a></p>\n'
    } >"$work/huge.html"
    start_owner "$forms_owner" UTF8_STRING 'first last' text/html "@$work/huge.html" chromium/x-source-url "$page" \
        || return
    got=$(found_addresses)
    [ "$got" = $'http://docs.example/first\nhttp://docs.example/manual/last.html' ] \
        && pass "a page of 64 MiB gives its links" || fail "a page of 64 MiB listed '$got'"
    rm -f "$work/huge.html"
}

# An owner that never gives its HTML, or gives it without end: linkstow-find ends within the
# deadline with the walk of the text, which holds a dotted word, and asks for the owner's targets
# once for the text and the HTML.
check_held_html() {
    local mode started took got
    for mode in silent-html endless-incr-html; do
        start_owner "$hostile_owner" "$mode" 'held on e.g. this' || continue
        started=$(now_ms)
        got=$(found_addresses)
        took=$(($(now_ms) - started))
        [ "$took" -le "$longest_read_ms" ] && pass "$mode: linkstow-find ended after $took ms" \
            || fail "$mode: linkstow-find was held for $took ms"
        [ "$got" = 'e.g.' ] && pass "$mode: the text is walked" || fail "$mode: listed '$got'"
        [ "$(grep -c '^TARGETS' "$work/owner.log")" = 1 ] && pass "$mode: the targets are asked for once" \
            || fail "$mode: the targets were asked for $(grep -c '^TARGETS' "$work/owner.log") times"
    done
}

# The window's press reads the same form: Quick Save writes the first link of the HTML.
check_window_press() {
    local file
    start_owner "$forms_owner" UTF8_STRING "$copied_text" text/html "@$work/utf8.html" chromium/x-source-url "$page" \
        || return
    rm -f "$work/out/"*.url
    click_find_url
    click_quick_save
    for _ in $(seq 100); do
        file=$(ls "$work/out/"*.url 2>/dev/null | head -n 1)
        [ -n "$file" ] && break
        sleep 0.1
    done
    [ -n "$file" ] && [ "$(sed -n 3p "$file")" = $'URL=http://docs.example/manual/guide/caf%C3%A9.html\r' ] \
        && pass "the window's press finds the first link of the HTML" \
        || fail "the window's press: Quick Save wrote '$file' with '$(sed -n 3p "$file" 2>/dev/null)'"
}

# A held HTML form holds the window's press no longer than the deadline either.
check_window_held() {
    local started took file="$work/out/held on.url"
    start_owner "$hostile_owner" silent-html 'held on e.g. this' || return
    rm -f "$work/out/"*.url
    started=$(now_ms)
    click_find_url
    click_quick_save
    if wait_for_file "$file"; then
        took=$(($(now_ms) - started))
        [ "$took" -le "$longest_read_ms" ] && pass "silent-html: the window's press ended after $took ms" \
            || fail "silent-html: the window's press was held for $took ms"
        [ "$(sed -n 3p "$file")" = $'URL=e.g.\r' ] && pass "silent-html: the window's press walks the text" \
            || fail "silent-html: the window's press found '$(sed -n 3p "$file")'"
    else
        fail "silent-html: no '$file' after the press ($(ls "$work/out"))"
    fi
}

start_virtual_display "$work" || exit 1
xvfb_pid=$virtual_display_pid
check_forms
check_text_first
check_html_needs_clipboard
check_huge_page
check_held_html
start_program "$(printf '[OPTIONS]\r\nDefaultFolder=%s/\r\n' "$work/out")"
check_window_press
check_window_held
stop_owner
check_exit

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$work/program.log"; exit 1; }
echo "all HTML clipboard checks passed"
