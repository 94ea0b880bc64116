#!/usr/bin/env bash
# Kills a save at each system call it makes (strace's syscall injection, SIGKILL on entering the
# call), with unnamed new files and with named ones, onto a new name, over an old file, and as
# the window's Quick Save over a link of another address, which goes to the trash. Every time the
# target is whole, old or new; a save of a new name leaves no other file; after the next save in
# the folder no other file is left from a replacement either; and a replaced link is at the
# target, in the trash with an info file that restores it, or kept beside it.
set -uo pipefail
save_once=$1
command -v strace >/dev/null || { echo "strace is missing (scripts/install-deps.sh)" >&2; exit 1; }
# The leak check of a sanitized build cannot run under strace, which traces the program with ptrace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d "${TMPDIR:-/tmp}/linkstow-killed-saves.XXXXXX")
trap 'rm -rf "$work"' EXIT
old=$'[InternetShortcut]\r\nURL=https://old.example/\r\n'
new=$';Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=https://new.example/\r\n'
source "$(dirname "$0")/../support/checks.sh"

# "call ordinal" for each system call of the save: its name and which of the calls of that name
# in the whole run it is, as strace's when= counts them.
calls_of_the_save() {
    awk '
        { name = $0; sub(/\(.*/, "", name); seen[name]++ }
        name == "getppid" { inside = !inside; next }
        inside && name ~ /^[a-z0-9_]+$/ { print name, seen[name] }
    ' "$1"
}

names_in() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' '); }

whole() {
    local content
    content=$(cat "$1"; printf x)
    [ "${content%x}" = "$old" ] || [ "${content%x}" = "$new" ]
}

# Where the old link of x.url is, once the target holds the new one: in the trash of data home $1
# with an info file that is not empty, or kept beside it in folder $2. No info file is empty.
old_link_is_kept() {
    local data=$1 dir=$2 name
    for info in "$data"/Trash/info/*.trashinfo; do
        [ -e "$info" ] || continue
        [ -s "$info" ] || { echo "an empty $(basename "$info")"; return 1; }
    done
    [ -f "$dir/x (replaced).url" ] && whole "$dir/x (replaced).url" && return 0
    for trashed in "$data"/Trash/files/*; do
        [ -e "$trashed" ] || continue
        name=$(basename "$trashed")
        whole "$trashed" && [ -s "$data/Trash/info/$name.trashinfo" ] && return 0
    done
    echo "the old link is nowhere"
    return 1
}

# replace|new|trash, then the options of save_once.
killed_at_each_call() {
    local kind=$1; shift
    local dir=$work/$kind$*
    local data=$work/data$kind$*
    local trash=()
    [ "$kind" = trash ] && trash=(--trash "$data")
    rm -rf "$data" && mkdir -p "$dir" "$data"
    [ "$kind" != new ] && printf '%s' "$old" >"$dir/x.url"
    strace -qq -o "$work/trace" "$save_once" "$@" "${trash[@]}" "$dir/x.url" || { fail "$kind $*: the save fails untouched"; return; }
    local calls
    calls=$(calls_of_the_save "$work/trace")
    [ -n "$calls" ] || { fail "$kind $*: no system calls seen between the marks"; return; }
    local tried=0
    while read -r call ordinal; do
        rm -rf "$dir" "$data" && mkdir "$dir" "$data"
        [ "$kind" != new ] && printf '%s' "$old" >"$dir/x.url"
        local status
        # In a shell of its own, whose report of the kill goes nowhere.
        status=$(
            exec 2>/dev/null
            strace -qq -o /dev/null -e inject="$call":signal=KILL:when="$ordinal" "$save_once" "$@" "${trash[@]}" "$dir/x.url"
            echo $?
        )
        tried=$((tried + 1))
        [ "$status" -eq 137 ] || { fail "$kind $*: not killed at $call #$ordinal (exit $status)"; continue; }
        if [ "$kind" = new ] && [ $# -eq 0 ]; then
            # An unnamed new file gets no name but the target's.
            case $(names_in "$dir") in
                "") ;;
                "x.url ") whole "$dir/x.url" || fail "new: killed at $call #$ordinal, x.url is not whole" ;;
                *) fail "new: killed at $call #$ordinal, left: $(names_in "$dir")" ;;
            esac
            continue
        fi
        if [ -e "$dir/x.url" ] || [ "$kind" != new ]; then
            whole "$dir/x.url" || fail "$kind $*: killed at $call #$ordinal, x.url is not whole"
        fi
        if [ "$kind" = trash ] && ! cmp -s "$dir/x.url" <(printf '%s' "$old"); then
            local where
            where=$(old_link_is_kept "$data" "$dir") || fail "trash $*: killed at $call #$ordinal, $where"
        fi
        # The next save replaces a link too, so that it passes through the trash's folders.
        [ "$kind" = trash ] && printf '%s' "$old" >"$dir/y.url"
        "$save_once" "$@" "${trash[@]}" "$dir/y.url" || fail "$kind $*: the next save failed"
        case $(names_in "$dir") in
            "x.url y.url ") ;;
            "y.url ") [ "$kind" = new ] || fail "$kind $*: killed at $call #$ordinal, x.url is gone" ;;
            *) fail "$kind $*: killed at $call #$ordinal, after the next save: $(names_in "$dir")" ;;
        esac
        if [ "$kind" = trash ]; then
            local stray
            stray=$(find "$data/Trash" -name '.linkstow-*' -printf '%P ')
            [ -z "$stray" ] || fail "trash $*: killed at $call #$ordinal, left in the trash: $stray"
        fi
    done <<<"$calls"
    echo "$kind $*: killed at each of $tried system calls"
}

killed_at_each_call new
killed_at_each_call replace
# A named new file has its name from the start: the next save removes what a killed one left.
killed_at_each_call new --named
killed_at_each_call replace --named
killed_at_each_call trash
killed_at_each_call trash --named
finish_checks
