#!/usr/bin/env bash
# Configures and builds LinkStow in build/ (Release, with the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build
