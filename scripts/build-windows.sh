#!/usr/bin/env bash
# Installs what is missing and cross-builds LinkStow for Windows into build-windows/: the program
# linkstow.exe (statically linked), the core's static libraries and the tests.
#   usage: build-windows.sh [--test] [--zip] [--msi]
#     --test  then runs every Windows test under Wine (the unit, window and end-to-end tests)
#     --zip   then makes the ZIP for Windows users, build-windows/LinkStow-<version>-windows-x64.zip
#     --msi   then makes the MSI package, build-windows/LinkStow-<version>-windows-x64.msi
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-windows-deps.sh
cmake --preset windows
cmake --build --preset windows
for option in "$@"; do
    case $option in
    --test) ctest --preset windows -j "$(nproc)" ;;
    --zip) (cd build-windows && cpack -G ZIP) ;;
    --msi) cmake --build --preset windows --target msi ;;
    *) echo "unknown option $option" >&2; exit 2 ;;
    esac
done
