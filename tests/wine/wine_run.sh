#!/usr/bin/env bash
# Runs a Windows program under Wine in the test prefix kept in ROOT; CMake's emulator for the
# Windows build.   usage: wine_run.sh ROOT PROGRAM [ARGUMENTS...]
# Outside a CTest run (for example GoogleTest's discovery of the tests) it makes the prefix when
# there is none and starts a wineserver that ends by itself a few seconds after the last program.
#
# Now and then Wine ends a program before any of its code ran: a non-zero exit code, nothing on
# stdout, and on stderr nothing or only Wine's own lines. Such a start says so on stderr, with
# the end of Wine's log, and is made once more. A program that wrote anything of its own ran,
# and its result stands: it is never started again.
set -euo pipefail
root=$(mkdir -p "$1" && cd "$1" && pwd)
shift
here=$(dirname "$0")
source "$here/wine_env.sh"
wine_env "$root"
log="$root/wine.log"
exec 9>"$root/run.lock"
flock 9
"$here/wine_prefix.sh" prefix "$root"
if wineserver -p5 </dev/null >>"$log" 2>&1; then
    wine wineboot </dev/null >>"$log" 2>&1
fi
flock -u 9
exec 9>&-

kept=$(mktemp -d "$TMPDIR/run.XXXXXX")
trap 'rm -rf "$kept"' EXIT

# Runs the program once; its output reaches the caller as it comes and is kept. Sets status.
run_once() {
    local out_pid err_pid
    exec 3> >(exec tee "$kept/out")
    out_pid=$!
    exec 4> >(exec 3>&- tee "$kept/err" >&2)
    err_pid=$!
    status=0
    wine "$@" >&3 2>&4 3>&- 4>&- || status=$?
    exec 3>&- 4>&-
    wait "$out_pid" "$err_pid" || true
}

# Wine's own lines: its loader's messages and its debug channels.
never_started() {
    [ "$status" != 0 ] && [ ! -s "$kept/out" ] && ! grep -qvE '^(wine|wineserver|err|fixme)[: ]' "$kept/err"
}

report_start() {
    echo "wine_run: $(basename "$1") ended with code $status before it ran: $2" >&2
    echo "wine_run: the end of Wine's log ($log):" >&2
    tail -n 20 "$log" >&2 || true
}

run_once "$@"
if never_started; then
    report_start "$1" "starting it once more"
    sleep 1
    run_once "$@"
    never_started && report_start "$1" "the second start failed as well"
fi
exit "$status"
