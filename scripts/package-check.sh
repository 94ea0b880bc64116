#!/usr/bin/env bash
# On a fresh Debian 12 machine: builds the Debian package, checks it with lintian, installs it
# with apt-get, puts a settings file into ~/.config/linkstow/, starts LinkStow from its desktop
# entry in a virtual X server and checks that Quick Save writes into the settings' folder, and
# that the system now opens .url files with linkstow-open. Changes the system it runs on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
lintian --fail-on error,warning ./build/linkstow_*.deb
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y ./build/linkstow_*.deb

entry=/usr/share/applications/org.linkstow.LinkStow.desktop
desktop-file-validate "$entry"
appstreamcli validate --no-net /usr/share/metainfo/org.linkstow.LinkStow.metainfo.xml
command=$(sed -n 's/^Exec=//p' "$entry")

work=$(mktemp -d)
mkdir -p "$work/config/linkstow" "$work/Links"
printf '[OPTIONS]\nDefaultFolder=%s/Links/\n' "$work" >"$work/config/linkstow/linkstow.ini"
app=
source scripts/virtual-display.sh
start_virtual_display "$work"
trap 'kill $virtual_display_pid $app 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
(cd / && exec $command) &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
[ -n "$window" ] || { echo "no window from $entry"; exit 1; }
xdotool key --window "$window" Tab Tab Tab Tab Tab # to Quick Save
xdotool key space
for _ in $(seq 50); do [ -f "$work/Links/.url" ] && break; sleep 0.1; done
[ -f "$work/Links/.url" ] || { echo "Quick Save did not write into the folder of ~/.config/linkstow/linkstow.ini"; exit 1; }
handler=$(env -u XDG_CURRENT_DESKTOP xdg-mime query default application/x-mswinurl)
[ "$handler" = org.linkstow.LinkStow.Open.desktop ] || { echo "the system opens .url files with '$handler'"; exit 1; }
man -w linkstow linkstow-open >/dev/null
echo "installed package starts from its desktop entry and reads ~/.config/linkstow/linkstow.ini; .url files open with linkstow-open"
