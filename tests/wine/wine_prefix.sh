#!/usr/bin/env bash
# Makes and removes the Wine prefix the Windows tests run in, inside the build folder.
#   wine_prefix.sh setup ROOT      a fresh prefix, its own virtual X server with openbox, and a
#                                  wineserver that stays until cleanup
#   wine_prefix.sh prefix ROOT     only the prefix, when there is none yet (no X server)
#   wine_prefix.sh cleanup ROOT    ends the wineserver and the X server
# Everything started here writes to log files, never to the caller's output: CTest waits for
# every process that holds its pipe.
set -euo pipefail
action=$1
root=$(mkdir -p "$2" && cd "$2" && pwd)
source "$(dirname "$0")/wine_env.sh"
wine_env "$root"
log="$root/wine.log"

# The COM and LPT names lead to empty files here, never to the machine's ports. The registry
# entries keep Wine's mount manager from linking the names to the real devices again.
point_devices_away() {
    local devices="$root/devices" reg="$root/ports.reg" name
    rm -rf "$devices" && mkdir -p "$devices"
    printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n' >"$reg"
    for name in com{1..9} lpt{1..9}; do
        : >"$devices/$name"
        printf '"%s"="%s"\r\n' "${name^^}" "$devices/$name" >>"$reg"
    done
    wine regedit /S "$reg" </dev/null >>"$log" 2>&1
    wineserver -w
    for name in com{1..9} lpt{1..9}; do
        ln -sfn "$devices/$name" "$WINEPREFIX/dosdevices/$name"
    done
}

# Debian's Wine finds the fonts it ships (fonts-wine) only in the prefix. Marlett draws the
# caption buttons, check marks and arrows; the text fonts stay those Wine picks by itself.
add_symbol_font() {
    local font=/usr/share/wine/fonts/marlett.ttf
    [ -f "$font" ] && ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
    return 0
}

# A program that faults ends at once, with its backtrace in the log, instead of waiting behind
# Wine's crash dialog until the test's timeout.
no_crash_dialog() {
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >>"$log" 2>&1
    wineserver -w
}

make_prefix() {
    rm -rf "$WINEPREFIX"
    wine wineboot -i </dev/null >>"$log" 2>&1
    point_devices_away
    add_symbol_font
    no_crash_dialog
}

stop_x() {
    local pid
    for pid in $(cat "$root/x.pids" 2>/dev/null); do
        kill "$pid" 2>/dev/null || true
    done
    rm -f "$root/x.pids" "$root/display"
}

start_x() {
    local displayfile="$root/display.number"
    rm -f "$displayfile"
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" </dev/null >>"$log" 2>&1 &
    echo $! >"$root/x.pids"
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    [ -s "$displayfile" ] || { echo "Xvfb did not start (see $log)"; return 1; }
    echo ":$(cat "$displayfile")" >"$root/display"
    export DISPLAY=":$(cat "$displayfile")"
    setsid openbox </dev/null >>"$log" 2>&1 &
    echo $! >>"$root/x.pids"
}

# One wine outside the caller's pipe starts the services; without it every test pays for them.
start_server() {
    wineserver -p </dev/null >>"$log" 2>&1 || true
    wine wineboot </dev/null >>"$log" 2>&1
}

case $action in
setup)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    stop_x
    : >"$log"
    make_prefix
    start_x
    start_server
    ;;
prefix)
    [ -f "$WINEPREFIX/system.reg" ] || make_prefix
    ;;
cleanup)
    wineserver -k 2>/dev/null || true
    stop_x
    ;;
*)
    echo "usage: $0 setup|prefix|cleanup ROOT" >&2
    exit 2
    ;;
esac
