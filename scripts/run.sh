#!/usr/bin/env bash
# Installs what building and running need, builds LinkStow (without its tests, unless build/
# already has them) and starts it; with no display, in a virtual X server of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    source scripts/virtual-display.sh
    work=$(mktemp -d)
    start_virtual_display "$work" 1280x800x24
    trap 'kill $virtual_display_pid 2>/dev/null; rm -rf "$work"' EXIT
    echo "no display: LinkStow shows its window on the virtual display $DISPLAY" >&2
    build/app/qt/linkstow
else
    exec build/app/qt/linkstow
fi
