# The checks of every test script, sourced by each: `fail WHAT` says what went wrong and counts it,
# `pass WHAT` says what held, and `finish_checks [LOG...]` returns when every check held, and else
# ends the script with the count, the logs given, and exit 1. A script that cannot go on after a
# failure sets checks_stop_at_first=yes before sourcing this; its first failure then ends it.

failures=0
checks_stop_at_first=${checks_stop_at_first:-no}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    [ "$checks_stop_at_first" = yes ] && exit 1
    return 0
}

pass() { echo "ok: $*"; }

finish_checks() {
    [ "$failures" -eq 0 ] && return 0
    echo "$failures check(s) failed"
    local log
    for log in "$@"; do
        [ -e "$log" ] && cat "$log"
    done
    exit 1
}
