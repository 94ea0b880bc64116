#!/usr/bin/env bash
# From a save to the browser, as a desktop does it: installs into a temporary prefix, registers
# the installed desktop entries as the system's trigger would, registers a stand-in browser for
# https in a temporary XDG_DATA_HOME, saves a shortcut with the real program in a virtual X
# server, runs xdg-open on it and checks that the stand-in got exactly the address. Then a file:
# shortcut must reach nobody.
#   usage: open_link_test.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
checks_stop_at_first=yes
source "$(dirname "$0")/../support/checks.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
update-desktop-database "$prefix/share/applications"

unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/etc
export XDG_DATA_DIRS=$prefix/share:/usr/share PATH=$prefix/bin:$PATH LC_ALL=C LANG=C
mkdir -p "$HOME" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$work/out"

cat >"$work/browser.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$work/browser.got"
SCRIPT
chmod +x "$work/browser.sh"
cat >"$XDG_DATA_HOME/applications/stand-in-browser.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Stand-in browser
Exec=$work/browser.sh %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;
ENTRY
xdg-mime default stand-in-browser.desktop x-scheme-handler/https

source "$(dirname "$0")/../../scripts/virtual-display.sh"
start_virtual_display "$work"
pids+=("$virtual_display_pid")

# The save: Find URL, then Quick Save, by keyboard in the design's tab order.
address='https://example.org/reports/2026.html?year=2026&part=b#minutes'
printf '[OPTIONS]\nDefaultFolder=%s\n' "$work/out" >"$prefix/bin/linkstow.ini"
"$prefix/bin/linkstow" >"$work/linkstow.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^LinkStow $' | head -n 1)
[ -n "$window" ] || fail "no window: $(cat "$work/linkstow.log")"
printf '%s' "The annual report $address" | xclip -selection clipboard -i
sleep 0.3
xdotool key --window "$window" Tab Tab space
sleep 0.5
xdotool key --window "$window" Tab Tab Tab space
for _ in $(seq 50); do
    saved=$(ls "$work/out"/*.url 2>/dev/null | head -n 1) && [ -n "$saved" ] && break
    sleep 0.1
done
[ -n "${saved:-}" ] || fail "Quick Save wrote nothing"
echo "saved: $(basename "$saved")"

[ "$(xdg-mime query filetype "$saved")" = application/x-mswinurl ] || fail "type: $(xdg-mime query filetype "$saved")"
[ "$(xdg-mime query default application/x-mswinurl)" = org.linkstow.LinkStow.Open.desktop ] ||
    fail "default for .url: $(xdg-mime query default application/x-mswinurl)"
xdg-open "$saved"
for _ in $(seq 100); do
    [ -s "$work/browser.got" ] && break
    sleep 0.1
done
[ -s "$work/browser.got" ] || fail "the stand-in browser was not started"
[ "$(cat "$work/browser.got")" = "$(printf '1\n%s' "$address")" ] ||
    fail "the stand-in got: $(cat "$work/browser.got")"
echo "ok: xdg-open gave the browser exactly $address"

# A file: shortcut gets a box and no browser; the box is closed from outside.
rm "$work/browser.got"
printf '[InternetShortcut]\r\nURL=file:///etc/passwd\r\n' >"$work/out/local.url"
xdg-open "$work/out/local.url" &
opener=$!
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^LinkStow$' | head -n 1)
[ -n "$box" ] || fail "no refusal box appeared"
xdotool key --window "$box" Return 2>/dev/null || true # the box is gone before the key is released
wait "$opener" || true
[ ! -e "$work/browser.got" ] || fail "a file: address reached the browser: $(cat "$work/browser.got")"
echo "ok: a file: shortcut was refused with a box"
