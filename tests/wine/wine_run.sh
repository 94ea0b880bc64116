#!/usr/bin/env bash
# Runs a Windows program under Wine in the test prefix kept in ROOT; CMake's emulator for the
# Windows build.   usage: wine_run.sh ROOT PROGRAM [ARGUMENTS...]
# Outside a CTest run (for example GoogleTest's discovery of the tests) it makes the prefix when
# there is none and starts a wineserver that ends by itself a few seconds after the last program.
set -euo pipefail
root=$(mkdir -p "$1" && cd "$1" && pwd)
shift
here=$(dirname "$0")
source "$here/wine_env.sh"
wine_env "$root"
exec 9>"$root/run.lock"
flock 9
"$here/wine_prefix.sh" prefix "$root"
if wineserver -p5 </dev/null >>"$root/wine.log" 2>&1; then
    wine wineboot </dev/null >>"$root/wine.log" 2>&1
fi
flock -u 9
exec 9>&-
exec wine "$@"
