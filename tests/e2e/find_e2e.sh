#!/usr/bin/env bash
# linkstow-find as a script runs it: its command line, its listing, its saves into real folders
# (a full disk too, where a small tmpfs can be mounted) and its reading of a real X clipboard.
#   usage: find_e2e.sh PATH_TO_LINKSTOW_FIND
set -uo pipefail

find=$(readlink -f "$1")
program=$find
work=$(mktemp -d -t linkstowfindXXXXXX)
source "$(dirname "$0")/linux_session.sh"
# The saves into a read-only folder leave it so.
session_cleanup() { chmod -R u+w "$work" 2>/dev/null; }

# check NAME EXPECTED_CODE EXPECTED_OUT EXPECTED_ERR -- ARGS...: runs the program with standard
# input from $work/in and compares all three.
check() {
    local name=$1 code=$2 out=$3 err=$4
    shift 5
    local got_out got_err got_code
    got_out=$(cd "$work" && env XDG_CONFIG_HOME="$work/config" "$find" "$@" <"$work/in" 2>"$work/err"; printf 'x')
    got_code=$(cd "$work" && env XDG_CONFIG_HOME="$work/config" "$find" "$@" <"$work/in" >/dev/null 2>&1; echo $?)
    got_out=${got_out%x}
    got_out=${got_out%$'\n'}
    got_err=$(cat "$work/err")
    if [ "$got_code" = "$code" ] && [ "$got_out" = "$out" ] && [ "$got_err" = "$err" ]; then
        pass "$name"
    else
        fail "$name: exit $got_code (wanted $code)"
        printf '  out:  %q\n  want: %q\n  err:  %q\n  want: %q\n' "$got_out" "$out" "$got_err" "$err"
    fi
}

tab=$'\t'
: >"$work/in"
usage_hint="(see linkstow-find --help)"

# The command line: every wrong use is one line and exit 2.
check "unknown option" 2 "" "linkstow-find: unknown option --colour $usage_hint" -- --colour
check "side without value" 2 "" "linkstow-find: a value is missing after --side $usage_hint" -- --side
check "wrong side" 2 "" "linkstow-find: --side takes before, after or automatic, not \"left\" $usage_hint" -- --side left
check "length not a number" 2 "" "linkstow-find: --name-length takes a whole number from -2147483648 to 2147483647, not \"12a\" $usage_hint" -- --name-length 12a
check "length too large" 2 "" "linkstow-find: --name-length takes a whole number from -2147483648 to 2147483647, not \"2147483648\" $usage_hint" -- --name-length=2147483648
check "value for a flag" 2 "" "linkstow-find: no value is taken by --json $usage_hint" -- --json=yes
check "dry run alone" 2 "" "linkstow-find: --dry-run goes with --save DIR $usage_hint" -- --dry-run
check "json and save" 2 "" "linkstow-find: --json lists the addresses, --save saves them: give one of them $usage_hint" -- --json --save "$work"
check "two files" 2 "" "linkstow-find: only one file is read, not also b $usage_hint" -- a b
check "clipboard and file" 2 "" "linkstow-find: --clipboard reads no file, yet a was given $usage_hint" -- --clipboard a
check "missing file" 1 "" "linkstow-find: cannot read $work/none.txt: No such file or directory" -- "$work/none.txt"
mkdir "$work/folder"
check "a folder as input" 1 "" "linkstow-find: cannot read $work/folder: Is a directory" -- "$work/folder"
printf 'x http://a/1' >"$work/locked.txt"
chmod 000 "$work/locked.txt"
if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    got=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$find" "$work/locked.txt" 2>&1; echo "exit $?")
    [ "$got" = "linkstow-find: cannot read $work/locked.txt: Permission denied"$'\n'"exit 1" ] \
        && pass "unreadable file" || fail "unreadable file: $got"
fi
got=$("$find" --version)
case $got in "linkstow-find "[0-9]*) pass "version" ;; *) fail "version: $got" ;; esac
"$find" --help | grep -q -- '--save DIR' && pass "help" || fail "help"

# Listing: standard input, "-" and a file give the same; the bytes are kept, JSON is UTF-8.
printf 'Title http://a.example/x\r\nnext <a href="https://b.example/">B page</a>\0 http://hidden/' >"$work/in"
cp "$work/in" "$work/page.txt"
listed="http://a.example/x${tab}next B page"$'\n'"https://b.example/${tab}next a href="
check "standard input" 0 "$listed" "" --
check "dash" 0 "$listed" "" -- -
check "file" 0 "$listed" "" -- "$work/page.txt"
check "before" 0 "http://a.example/x${tab}Title"$'\n'"https://b.example/${tab}next a href=" "" -- --side before
check "after" 0 "http://a.example/x${tab}next B page"$'\n'"https://b.example/${tab}B page" "" -- --side=after
check "keep html" 0 "http://a.example/x${tab}next a href=httpsbexampleB pagea"$'\n'"https://b.example/${tab}B pagea" "" -- --keep-html --side after
check "name length" 0 "http://a.example/x${tab}nex"$'\n'"https://b.example/${tab}nex" "" -- --name-length 3
printf 'caf\xe9 "q" http://a.example/\xff\x01 x' >"$work/in"
printf -v json_want '{"url":"http://a.example/\xef\xbf\xbd","name":"caf\xef\xbf\xbd q","offset":9}'
check "json bytes" 0 "$json_want" "" -- --json
printf 'x http://a/\\y\x7f' >"$work/in"
check "json escapes" 0 '{"url":"http://a/\\y\u007f","name":"x","offset":2}' "" -- --json
printf 'no address here' >"$work/in"
check "no address" 0 "" "" --

# The settings file's NameLength, overridden by the option.
mkdir -p "$work/config/linkstow"
printf '[OPTIONS]\nNameLength=4\n' >"$work/config/linkstow/linkstow.ini"
printf 'A long title http://a/1' >"$work/in"
check "settings file" 0 "http://a/1${tab}A lo" "" --
check "option over settings" 0 "http://a/1${tab}A long" "" -- --name-length 6
rm -r "$work/config"

# Saves: nothing is replaced, every failure is named.
links="$work/links"
mkdir "$links"
printf '[InternetShortcut]\r\nURL=http://same/\r\n' >"$links/Same.url"
printf '[InternetShortcut]\r\nURL=http://other/\r\n' >"$links/Taken.url"
printf 'Same http://same/\nTaken http://new/\nTwice http://one/\nTwice http://two/\n http://host.example/p' >"$work/in"
out=$(cd "$work" && "$find" --save "$links" --dry-run --side before <"$work/in"; echo "exit $?")
want="already there $links/Same.url${tab}http://same/
would write $links/Taken (2).url${tab}http://new/
would write $links/Twice.url${tab}http://one/
would write $links/Twice (2).url${tab}http://two/
would write $links/host.example.url${tab}http://host.example/p
4 shortcuts would be written, 1 already there, 0 failed
exit 0"
[ "$out" = "$want" ] && pass "dry run tells" || { fail "dry run tells"; printf '%s\n' "$out"; }
[ "$(ls "$links" | wc -l)" = 2 ] && pass "dry run writes nothing" || fail "dry run writes nothing"
out=$("$find" --save "$links" --side before <"$work/in"; echo "exit $?")
[ "$out" = "4 shortcuts written, 1 already there, 0 failed"$'\n'"exit 0" ] && pass "save" || fail "save: $out"
grep -q 'URL=http://other/' "$links/Taken.url" && grep -q 'URL=http://new/' "$links/Taken (2).url" \
    && grep -q 'URL=http://two/' "$links/Twice (2).url" && grep -q 'URL=http://host.example/p' "$links/host.example.url" \
    && pass "saved files" || fail "saved files: $(ls "$links")"
out=$("$find" --save "$links" --side before <"$work/in"; echo "exit $?")
[ "$out" = "0 shortcuts written, 5 already there, 0 failed"$'\n'"exit 0" ] && pass "save again" || fail "save again: $out"

out=$("$find" --save "$work/missing" <"$work/in" 2>&1; echo "exit $?")
case $out in
"0 shortcuts written, 0 already there, 5 failed: $work/missing/"*" (No such file or directory); "*$'\n'"exit 1")
    pass "missing folder" ;;
*) fail "missing folder: $out" ;;
esac
mkdir "$work/readonly"
chmod 555 "$work/readonly"
if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    chmod 755 "$work"
    out=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$find" --save "$work/readonly" <"$work/in" 2>&1; echo "exit $?")
    case $out in
    "0 shortcuts written, 0 already there, 5 failed: $work/readonly/"*" (Permission denied); "*$'\n'"exit 1")
        pass "read-only folder" ;;
    *) fail "read-only folder: $out" ;;
    esac
fi

# A full disk: a tmpfs of 16 KiB in a mount namespace of its own, filled to the last block.
full="$work/full"
mkdir "$full"
printf '[InternetShortcut]\r\nURL=http://old/\r\n' >"$work/old.url"
if unshare -m true 2>/dev/null; then
    out=$(unshare -m sh -c '
        mount -t tmpfs -o size=16k linkstow-full "$1" || exit 77
        cp "$3" "$1/Same.url"
        dd if=/dev/zero of="$1/filler" bs=512 2>/dev/null
        printf "Same http://new/ x" | "$2" --save "$1" --side before
        echo "exit $?"
        ls "$1" | tr "\n" " "
        cat "$1/Same.url"' sh "$full" "$find" "$work/old.url" 2>&1)
    case $out in
    "0 shortcuts written, 0 already there, 1 failed: $full/Same (2).url (No space left on device)"$'\n'"exit 1"$'\n'"Same.url filler [InternetShortcut]"*"URL=http://old/"*)
        pass "full disk" ;;
    *"exit 77"*|"") echo "skipped: no tmpfs can be mounted here" ;;
    *) fail "full disk: $out" ;;
    esac
fi

# The clipboard: a real X server and an xclip owner; then no display at all.
source "$(dirname "$0")/../../scripts/virtual-display.sh"
if start_virtual_display "$work"; then
    xvfb_pid=$virtual_display_pid
    printf 'Copied http://clip.example/a and http://clip.example/b end' | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
    owner_pid=$!
    # The owner serves the clipboard once a read gives its text back.
    for _ in $(seq 100); do
        [ -n "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" ] && break
        sleep 0.05
    done
    out=$("$find" --clipboard; echo "exit $?")
    [ "$out" = "http://clip.example/a${tab}and httpclipexampleb end"$'\n'"http://clip.example/b${tab}and"$'\n'"exit 0" ] \
        && pass "clipboard" || fail "clipboard: $out"
    [ "$(timeout 5 xclip -selection clipboard -o)" = 'Copied http://clip.example/a and http://clip.example/b end' ] \
        && pass "clipboard left as it was" || fail "clipboard left as it was"
else
    fail "no virtual display"
fi
out=$(env -u DISPLAY "$find" --clipboard 2>&1; echo "exit $?")
[ "$out" = "linkstow-find: cannot read the clipboard: DISPLAY is not set, so there is no X display to ask"$'\n'"exit 1" ] \
    && pass "no display" || fail "no display: $out"

finish_checks
