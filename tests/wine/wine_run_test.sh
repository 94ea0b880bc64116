#!/usr/bin/env bash
# Checks the Windows programs' runner against a stand-in for Wine that plays one part per start:
# a program that ran keeps its result and is started once, whatever it gave; a start that Wine
# ended before the program ran is said so, with Wine's log, and made once more, never twice.
#   usage: wine_run_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
[ -d "$work" ] || exit 1
trap 'rm -rf "$work"' EXIT
source "$here/../support/checks.sh"

# The stand-in: each start takes the next line of parts, "CODE^STDOUT^STDERR".
mkdir -p "$work/bin"
cat >"$work/bin/wine" <<'END'
#!/usr/bin/env bash
[ "$1" = wineboot ] && exit 0
count=$(($(cat "$FAKE_WINE/starts" 2>/dev/null || echo 0) + 1))
echo "$count" >"$FAKE_WINE/starts"
IFS='^' read -r code out err < <(sed -n "${count}p" "$FAKE_WINE/parts")
[ -n "$out" ] && echo "$out"
[ -n "$err" ] && echo "$err" >&2
exit "${code:-0}"
END
printf '#!/bin/sh\nexit 2\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine" "$work/bin/wineserver"

passed='[  PASSED  ] 1 test.' failed='[  FAILED  ] 1 test.'
# name | exit code | starts | what the runner says of a failed start | the first start | the second
cases=(
    "passes|0|1||0^$passed^"
    "fails after it ran|1|1||1^$failed^"
    "fails with its own text on stderr only|3|1||3^^Assertion failed"
    "ends with nothing written but code 0|0|1||0^^"
    "ends at once with no output, then runs|0|2|starting it once more|1^^|0^$passed^"
    "ends with Wine's message, then runs|0|2|starting it once more|1^^wine: could not load kernel32.dll|0^$passed^"
    "ends with Wine's debug line, then fails after it ran|1|2|starting it once more|1^^err:virtual:map failed|1^$failed^"
    "never starts|1|2|the second start failed as well|1^^|1^^"
)

root="$work/root"
for row in "${cases[@]}"; do
    IFS='|' read -r name code starts said first second <<<"$row"
    rm -rf "$root" && mkdir -p "$root/prefix" && : >"$root/prefix/system.reg"
    echo "the server's last words" >"$root/wine.log"
    printf '%s\n%s\n' "$first" "$second" >"$root/parts"
    FAKE_WINE=$root PATH="$work/bin:$PATH" "$here/wine_run.sh" "$root" test.exe >"$work/out" 2>"$work/err"
    actual=$? before=$failures
    [ "$actual" = "$code" ] || fail "$name: exit code $actual, expected $code"
    [ "$(cat "$root/starts")" = "$starts" ] || fail "$name: $(cat "$root/starts") starts, expected $starts"
    last=${second:-$first}
    last=${last#*^}
    [ "$(tail -n 1 "$work/out")" = "${last%^*}" ] || fail "$name: the program's stdout did not come through"
    if [ -n "$said" ]; then
        grep -q "test.exe ended with code 1 before it ran: $said" "$work/err" || fail "$name: no word of the failed start"
        grep -q "the server's last words" "$work/err" || fail "$name: Wine's log was not shown"
    elif grep -q "before it ran" "$work/err"; then
        fail "$name: a program that ran was taken for a failed start"
    fi
    [ "$failures" = "$before" ] || { echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; }
done

finish_checks
echo "the runner tells a failed start from a program that ran, in ${#cases[@]} cases"
