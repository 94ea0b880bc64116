#!/usr/bin/env bash
# Installs what is missing, builds LinkStow and runs every test: the core units, the window on
# Qt's offscreen platform and the real program in its own virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
