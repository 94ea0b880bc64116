#!/usr/bin/env bash
# Configures and builds LinkStow in build/ (Release). A new build/ holds the programs only; once
# configured with the tests (scripts/test.sh, or -DLINKSTOW_TESTS=ON) it keeps them.
#   usage: build.sh [CMAKE OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
options=()
[ -f build/CMakeCache.txt ] || options=(-DLINKSTOW_TESTS=OFF)
cmake --preset release "${options[@]}" "$@"
cmake --build --preset release
