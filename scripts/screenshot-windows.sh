#!/usr/bin/env bash
# Takes a screenshot of linkstow.exe under Wine after one press of Find URL, in a Wine prefix and
# virtual X server of its own. Wine draws the window's frame itself here (no window manager's
# frame), so the picture shows the window as Windows draws it.
#   usage: scripts/screenshot-windows.sh [BUILD_DIR] [OUTPUT.png]
# Needs Wine, xclip, xdotool and ImageMagick's import (scripts/install-windows-deps.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build-windows}")
output=$(realpath -m "${2:-$here/../docs/screenshot-windows.png}")
root=$build/wine-screenshot
"$here/../tests/wine/wine_prefix.sh" setup "$root"
source "$here/../tests/wine/wine_env.sh"
source "$here/../tests/wine/wine_desktop.sh"
wine_env "$root"
work=$(mktemp -d)
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
    "$here/../tests/wine/wine_prefix.sh" cleanup "$root"
    rm -rf "$work"
}
trap cleanup EXIT
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

mkdir -p "$work/bin"
cp "$build/app/win32/linkstow.exe" "$work/bin/"
printf '[OPTIONS]\r\nDefaultFolder=C:\\Users\\me\\Links\r\n' >"$work/bin/linkstow.ini"
start_windows_program "$work/bin/linkstow.exe" "$work/log"
text='Read the <b>annual report</b> of the committee at https://example.org/reports/2026.html and the minutes.'
offer_clipboard "$text"
click_find_url
await_clipboard "$text" 'and the minutes.'
xdotool mousemove 0 0
sleep 0.5
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "wrote $output"
