#!/usr/bin/env bash
# linkstow-find as a script runs it: its command line, its listing, its saves into real folders
# (a full disk too, where a small tmpfs can be mounted) and its reading of a real X clipboard.
#   usage: find_e2e.sh PATH_TO_LINKSTOW_FIND [PATH_TO_HOSTILE_OWNER]
set -uo pipefail

find=$(readlink -f "$1")
hostile_owner=${2:-}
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
[ "$("$find" -h)" = "$("$find" --help)" ] && pass "-h is --help" || fail "-h is --help"
"$find" --help | grep -q '^Exit status: 0 when all went well' && pass "help names the exit codes" || fail "help exit codes"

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
want="already there $links/Same.url${tab}http://same/
would write $links/Taken (2).url${tab}http://new/
would write $links/Twice.url${tab}http://one/
would write $links/Twice (2).url${tab}http://two/
would write $links/host.example.url${tab}http://host.example/p"
check "dry run tells" 0 "$want" "4 shortcuts would be written, 1 already there, 0 failed" -- --save "$links" --dry-run --side before
[ "$(ls "$links" | wc -l)" = 2 ] && pass "dry run writes nothing" || fail "dry run writes nothing"
# A batch lists nothing on standard output: the count goes to standard error.
out=$("$find" --save "$links" --side before <"$work/in" 2>"$work/err"; echo "exit $?")
[ "$out" = "exit 0" ] && [ "$(cat "$work/err")" = "4 shortcuts written, 1 already there, 0 failed" ] && pass "save" \
    || fail "save: $out / $(cat "$work/err")"
grep -q 'URL=http://other/' "$links/Taken.url" && grep -q 'URL=http://new/' "$links/Taken (2).url" \
    && grep -q 'URL=http://two/' "$links/Twice (2).url" && grep -q 'URL=http://host.example/p' "$links/host.example.url" \
    && pass "saved files" || fail "saved files: $(ls "$links")"
check "save again" 0 "" "0 shortcuts written, 5 already there, 0 failed" -- --save "$links" --side before

# Each failed save is a line of its own on standard error, the count last; standard output stays empty.
want_err="linkstow-find: not saved: $work/missing/Same.url: No such file or directory
linkstow-find: not saved: $work/missing/Taken.url: No such file or directory
linkstow-find: not saved: $work/missing/Twice.url: No such file or directory
linkstow-find: not saved: $work/missing/Twice.url: No such file or directory
linkstow-find: not saved: $work/missing/host.example.url: No such file or directory
0 shortcuts written, 0 already there, 5 failed"
check "missing folder" 1 "" "$want_err" -- --save "$work/missing" --side before
mkdir "$work/readonly"
chmod 555 "$work/readonly"
if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    chmod 755 "$work"
    out=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$find" --save "$work/readonly" --side before <"$work/in" 2>&1 >/dev/null; echo "exit $?")
    want_readonly=${want_err//\/missing\//\/readonly\/}
    [ "$out" = "${want_readonly//No such file or directory/Permission denied}"$'\n'"exit 1" ] \
        && pass "read-only folder" || fail "read-only folder: $out"
fi

# A closed standard output, or one that a reader leaves, is no failure of the saves.
mkdir "$work/closed"
out=$("$find" --save "$work/closed" --side before <"$work/in" >&- 2>/dev/null; echo "exit $?")
[ "$out" = "exit 0" ] && [ "$(ls "$work/closed" | wc -l)" = 5 ] && pass "closed standard output" || fail "closed standard output: $out"
mkdir "$work/headed"
"$find" --save "$work/headed" --side before <"$work/in" 2>/dev/null | head -1 >/dev/null
[ "${PIPESTATUS[0]}" = 0 ] && [ "$(ls "$work/headed" | wc -l)" = 5 ] && pass "saves into head -1" || fail "saves into head -1"
out=$("$find" <"$work/in" 2>"$work/err" >&-; echo "exit $?")
[ "$out" = "exit 1" ] && [ "$(cat "$work/err")" = "linkstow-find: cannot write to standard output" ] && pass "closed standard output of a list" \
    || fail "closed standard output of a list: $out"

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
    "linkstow-find: not saved: $full/Same (2).url: No space left on device"$'\n'"0 shortcuts written, 0 already there, 1 failed"$'\n'"exit 1"$'\n'"Same.url filler [InternetShortcut]"*"URL=http://old/"*)
        pass "full disk" ;;
    *"exit 77"*|"") echo "skipped: no tmpfs can be mounted here" ;;
    *) fail "full disk: $out" ;;
    esac
fi

# Many files, each in turn: the file first in each line, "file" in JSON; one batch numbers across them.
printf 'One http://one.example/ end' >"$work/a.txt"
printf 'Two http://two.example/ end' >"$work/b.txt"
printf 'Same http://same.example/1' >"$work/c.txt"
printf 'Same http://same.example/2' >"$work/d.txt"
: >"$work/in"
check "two files" 0 "$work/a.txt${tab}http://one.example/${tab}One"$'\n'"$work/b.txt${tab}http://two.example/${tab}Two" "" -- "$work/a.txt" "$work/b.txt"
check "one file has no column" 0 "http://one.example/${tab}One" "" -- "$work/a.txt"
printf 'x http://x.example/' >"$work/in"
check "two files in json" 0 '{"file":"(standard input)","url":"http://x.example/","name":"x","offset":2}'$'\n''{"file":"'"$work"'/a.txt","url":"http://one.example/","name":"One","offset":4}' "" -- --json - "$work/a.txt"
out=$("$find" "$work/none" "$work/a.txt" 2>"$work/err"; echo "exit $?")
[ "$out" = "$work/a.txt${tab}http://one.example/${tab}One"$'\n'"exit 1" ] && [ "$(cat "$work/err")" = "linkstow-find: cannot read $work/none: No such file or directory" ] \
    && pass "a missing file among others" || fail "a missing file among others: $out / $(cat "$work/err")"
mkdir "$work/across"
check "one batch across files" 0 "would write $work/across/Same.url${tab}http://same.example/1"$'\n'"would write $work/across/Same (2).url${tab}http://same.example/2" \
    "2 shortcuts would be written, 0 already there, 0 failed" -- --save "$work/across" --dry-run "$work/c.txt" "$work/d.txt"

# Encodings: a UTF-8 byte order mark is no part of the text; UTF-16 with its mark is read as text.
printf '\xef\xbb\xbfhttp://bom.example/ Caf\xc3\xa9' >"$work/in"
check "utf-8 with its mark" 0 "http://bom.example/${tab}Caf"$'\xc3\xa9' "" -- --tidy
check "utf-8 with its mark, the window's walk" 0 '{"url":"http://bom.example/","name":"Caf'$'\xc3\xa9''","offset":0}' "" -- --json
printf 'Caf\xc3\xa9 http://le.example/\xe2\x82\xac' | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$work/in"
check "utf-16 little-endian" 0 "http://le.example/"$'\xe2\x82\xac'"${tab}Caf"$'\xc3\xa9' "" --
printf 'Caf\xc3\xa9 http://be.example/' | iconv -f UTF-8 -t UTF-16BE | { printf '\xfe\xff'; cat; } >"$work/in"
check "utf-16 big-endian" 0 "http://be.example/${tab}Caf"$'\xc3\xa9' "" -- --tidy
printf 'Caf\xe9 http://latin.example/ x' >"$work/in"
check "other bytes as they are" 0 "http://latin.example/${tab}Caf"$'\xe9' "" --

# --tidy with the rest: the batch, the side, JSON.
printf 'See [The Guide 2.0](https://guide.example/v2.0/). Then https://other.example/x.\n' >"$work/in"
check "tidy lists" 0 "https://guide.example/v2.0/${tab}The Guide 2.0"$'\n'"https://other.example/x${tab}Then" "" -- --tidy
mkdir "$work/tidied"
check "tidy saves" 0 "" "2 shortcuts written, 0 already there, 0 failed" -- --tidy --save "$work/tidied"
[ -f "$work/tidied/The Guide 2.0.url" ] && grep -q 'URL=https://other.example/x'$'\r' "$work/tidied/Then.url" \
    && pass "tidy's names saved" || fail "tidy's names saved: $(ls "$work/tidied")"

# A text past 2 GiB: --tidy counts in 64 bits, so the address across byte 2^31 comes out whole. The
# file is sparse (its holes read as NUL, which --tidy reads as a blank).
big="$work/big.txt"
if truncate -s 2147483640 "$big" 2>/dev/null && printf 'https://straddle.example/whole x' >>"$big"; then
    out=$("$find" --tidy --json --side after "$big"; echo "exit $?")
    [ "$out" = '{"url":"https://straddle.example/whole","name":"x","offset":2147483640}'$'\n'"exit 0" ] \
        && pass "tidy past 2 GiB" || fail "tidy past 2 GiB: $out"
    rm -f "$big"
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
    if [ -n "$hostile_owner" ]; then
        kill "$owner_pid" 2>/dev/null
        wait "$owner_pid" 2>/dev/null
        "$hostile_owner" silent 'never given' >"$work/owner.log" 2>&1 &
        owner_pid=$!
        for _ in $(seq 100); do grep -q ready "$work/owner.log" && break; sleep 0.05; done
        out=$("$find" --clipboard 2>&1; echo "exit $?")
        [ "$out" = "linkstow-find: cannot read the clipboard: its owner did not answer within 5 s"$'\n'"exit 1" ] \
            && pass "silent clipboard owner" || fail "silent clipboard owner: $out"
    fi
else
    fail "no virtual display"
fi
out=$(env -u DISPLAY "$find" --clipboard 2>&1; echo "exit $?")
[ "$out" = "linkstow-find: cannot read the clipboard: DISPLAY is not set, so there is no X display to ask"$'\n'"exit 1" ] \
    && pass "no display" || fail "no display: $out"

finish_checks
