# Shared by the test scripts that run the Windows programs under Wine, as linux_session.sh is by
# those of the Linux program: the test prefix's environment and X server (wine_env.sh,
# wine_desktop.sh), a work folder that goes at the end with the programs the script started
# (app_pid, owner_pid), and the checks (tests/support/checks.sh).
#   source it with wine_root set to the prefix's folder (from CTest); a script that has more to
#   undo at the end defines session_cleanup, which runs before the work folder goes.

wine_session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$wine_session_here/wine_env.sh"
source "$wine_session_here/wine_desktop.sh"
source "$wine_session_here/../support/checks.sh"
wine_env "$(readlink -f "$wine_root")"
[ -n "${DISPLAY:-}" ] || { echo "no X server for Wine (run through CTest, which makes one)"; exit 1; }

work=$(mktemp -d -t linkstowwineXXXXXX)
app_pid=
owner_pid=
cleanup() {
    local pid
    for pid in $app_pid $owner_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if declare -F session_cleanup >/dev/null; then
        session_cleanup
    fi
    rm -rf "$work"
}
trap cleanup EXIT
