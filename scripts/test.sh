#!/usr/bin/env bash
# Installs what is missing, builds LinkStow and runs every test: the core units, the window on
# Qt's offscreen platform and the real program in its own virtual X server; then the core,
# linkstow-find and their tests built without any window shell, which proves that nothing below
# app/ needs a toolkit; then all of the first
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzzer for a short time;
# last the Windows program, cross-built, with its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
jobs=$(nproc)

cmake --preset release -DLINKSTOW_TESTS=ON
cmake --build --preset release
ctest --preset release -j "$jobs"

cmake --preset core
cmake --build --preset core
ctest --preset core -j "$jobs"

cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz -j "$jobs"

# The Windows program, cross-built with mingw-w64, and all of its tests under Wine.
scripts/build-windows.sh --test
