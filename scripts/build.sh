#!/usr/bin/env bash
# Configures and builds LinkStow in build/ (Release, with the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release "$@"
cmake --build --preset release
