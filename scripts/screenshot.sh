#!/usr/bin/env bash
# Takes a screenshot of the real window after one press of Find URL, in its own virtual X server.
#   usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT.png] [SCALE]    (SCALE 2 for 200 %)
# Needs ImageMagick's import (apt-get install imagemagick).
set -euo pipefail
build=$(readlink -f "${1:-build}")
output=$(realpath -m "${2:-docs/screenshot.png}")
scale=${3:-1}
command -v import >/dev/null || { echo "import is missing: apt-get install imagemagick"; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$work" 1600x1000x24
pids+=("$virtual_display_pid")
export LC_ALL=C LANG=C QT_SCALE_FACTOR=$scale

# The window as a first start shows it: the settings file that comes with the program names the
# home folder.
mkdir -p "$work/bin"
cp "$build/app/qt/linkstow" "$work/bin/"
cp "$(dirname "$0")/../data/linkstow.ini" "$work/bin/"
HOME=/home/me "$work/bin/linkstow" >/dev/null 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
printf '%s' 'Read the <b>annual report</b> of the committee at https://example.org/reports/2026.html and the minutes.' |
    xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
xdotool key --window "$window" Tab Tab space
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "wrote $output"
