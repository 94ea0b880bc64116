#!/usr/bin/env bash
# What real browsers copy: pages of the project's own, served over http on the loopback, opened
# in each browser under Xvfb, selected whole and copied with the keys a person uses. Then
# linkstow-find --clipboard lists, and the window's presses saved by Quick Save write, exactly
# the addresses that copied_links.py works out on its own from the copied text and HTML and the
# page address the browser offers beside them.
#   usage: browser_copy_e2e.sh PATH_TO_LINKSTOW PATH_TO_LINKSTOW_FIND [BROWSER]...
# The browsers are firefox-esr and chromium unless named. Firefox (153) offers no page address
# but the page's origin (text/x-moz-url-priv), and writes every address absolute; Chromium
# offers the page's address (chromium/x-source-url).
set -uo pipefail

program=$(readlink -f "$1")
find=$(readlink -f "$2")
shift 2
browsers=("$@")
[ ${#browsers[@]} -gt 0 ] || browsers=(firefox-esr chromium)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d -t linkstowbrowserXXXXXX) # no full stop: it would read as an address
source "$here/linux_session.sh"

# Each page: its path under browser_pages/ and the part of the title that names it.
pages=(
    'docs/guide/links.html|links'   # absolute, relative, ../, from the root and //host links
    'base.html|base'                # a <base href> on another host
    'query.html|query'              # &amp; and other character references in queries; brackets, a blank, quotes
    'unicode.html|unicode'          # words and paths outside ASCII
    'image.html|image'              # a picture inside a link, and one without
    'self.html|self'                # links to the page itself
    'schemes.html|schemes'          # mailto:, javascript: and tel:, which hold no "://"
    'hidden.html|hidden'            # addresses in head, script, style and the style and on… attributes
    'prose.html|prose'              # the page's words show addresses: the text is walked
)

server_pid=
browser_pid=
stop_browser() {
    [ -n "$browser_pid" ] && kill -- "-$browser_pid" 2>/dev/null
    wait "$browser_pid" 2>/dev/null
    browser_pid=
}
stop_all() {
    stop_browser
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    cleanup
}
trap stop_all EXIT

start_server() {
    python3 -u -m http.server --bind 127.0.0.1 0 --directory "$here/browser_pages" >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        port=$(sed -n 's/^Serving HTTP on 127.0.0.1 port \([0-9]*\).*/\1/p' "$work/server.log")
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "the http server did not start"
    cat "$work/server.log"
    exit 1
}

# A fresh profile each run; Chromium as root only without its sandbox, which it needs otherwise.
start_browser() {
    local browser=$1 url=$2 profile="$work/profile-$1"
    mkdir -p "$profile"
    case $browser in
    firefox-esr)
        cat >"$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.tabs.warnOnClose", false);
PREFS
        setsid firefox-esr --no-remote --new-instance --profile "$profile" "$url" >"$work/browser.log" 2>&1 &
        ;;
    chromium)
        local flags=(--no-first-run --no-default-browser-check --user-data-dir="$profile" --disable-gpu --disable-quic
            --disable-background-networking --disable-component-update --disable-sync --password-store=basic
            --window-position=0,0 --window-size=900,700)
        [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
        setsid chromium "${flags[@]}" "$url" >"$work/browser.log" 2>&1 &
        ;;
    esac
    browser_pid=$!
}

# The browser's window once it shows the page of that name.
page_window() {
    local name=$1 w
    w=$(timeout 60 xdotool search --sync --onlyvisible --name "^LinkStow page $name " | head -n 1)
    [ -n "$w" ] || return 1
    # Left of the window, so that neither covers the other's controls.
    xdotool windowmove "$w" 0 0 windowsize "$w" 900 700
    echo "$w"
}

open_page() {
    local w=$1 url=$2
    xdotool windowfocus --sync "$w"
    xdotool key --clearmodifiers ctrl+l
    sleep 0.3
    xdotool type --delay 5 "$url"
    xdotool key --clearmodifiers Return
}

# Selects the whole page and copies it, until the clipboard offers the page's HTML; the forms are
# kept in files for copied_links.py.
copy_page() {
    local w=$1 targets
    printf 'nothing copied yet' | xclip -selection clipboard -i
    for _ in 1 2 3 4 5; do
        xdotool windowfocus --sync "$w"
        # Into the page below its words, where no link is.
        xdotool mousemove --window "$w" 450 640 click 1
        sleep 0.2
        xdotool key --clearmodifiers ctrl+a
        sleep 0.2
        xdotool key --clearmodifiers ctrl+c
        for _ in $(seq 20); do
            targets=$(timeout 5 xclip -selection clipboard -o -t TARGETS 2>/dev/null)
            if grep -qx 'text/html' <<<"$targets"; then
                timeout 5 xclip -selection clipboard -o -t UTF8_STRING >"$work/copied.txt"
                timeout 5 xclip -selection clipboard -o -t text/html >"$work/copied.html"
                : >"$work/copied-address"
                for form in chromium/x-source-url text/x-moz-url-priv; do
                    grep -qx "$form" <<<"$targets" || continue
                    timeout 5 xclip -selection clipboard -o -t "$form" >"$work/copied-address"
                    break
                done
                return 0
            fi
            sleep 0.1
        done
    done
    return 1
}

expected() {
    local args=("$work/copied.txt" "$work/copied.html")
    [ -s "$work/copied-address" ] && args+=("$work/copied-address")
    python3 "$here/copied_links.py" "$@" "${args[@]}"
}

check_find() {
    local what=$1 want got
    want=$(expected)
    got=$(XDG_CONFIG_HOME="$work/config" "$find" --clipboard | cut -f1)
    if [ "$got" = "$want" ] && [ -n "$want" ]; then
        pass "$what: linkstow-find --clipboard lists its links ($(wc -l <<<"$want"))"
    else
        fail "$what: linkstow-find --clipboard"
        diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | sed 's/^/    /'
    fi
}

# Press after press, each saved by Quick Save: the URL= line of each shortcut, in order. One
# press more finds no address and so leaves the clipboard as it was (its Quick Save would take
# the rest of the page, slashes and all, for a name).
check_presses() {
    local what=$1 file got=() want rest
    mapfile -t want < <(expected --shortcut)
    rm -f "$work/out/"*.url
    for _ in "${want[@]}"; do
        click_find_url
        click_quick_save
        file=
        for _ in $(seq 100); do
            file=$(ls "$work/out/"*.url 2>/dev/null | head -n 1)
            [ -n "$file" ] && break
            sleep 0.05
        done
        [ -n "$file" ] || { got+=("(nothing saved)"); break; }
        sleep 0.1
        got+=("$(sed -n '3s/^URL=\(.*\)\r$/\1/p' "$file")")
        rm -f "$file"
    done
    if [ "${got[*]}" = "${want[*]}" ] && [ ${#got[@]} = ${#want[@]} ]; then
        pass "$what: the window's presses save its links (${#want[@]})"
    else
        fail "$what: the window's presses"
        diff <(printf '%s\n' "${want[@]}") <(printf '%s\n' "${got[@]}") | sed 's/^/    /'
    fi
    rest=$(timeout 5 xclip -selection clipboard -o; printf x)
    click_find_url
    sleep 0.5
    [ "$(timeout 5 xclip -selection clipboard -o; printf x)" = "$rest" ] \
        && pass "$what: the press after the last link finds nothing" \
        || fail "$what: the press after the last link found more in '${rest%x}'"
}

start_virtual_display "$work" 1600x900x24 || exit 1
xvfb_pid=$virtual_display_pid
start_server
start_program "$(printf '[OPTIONS]\r\nDefaultFolder=%s/\r\n' "$work/out")"
xdotool windowmove "$window" 1000 100
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"

for browser in "${browsers[@]}"; do
    if ! command -v "$browser" >/dev/null; then
        fail "$browser is not installed (scripts/install-deps.sh --tests installs it)"
        continue
    fi
    first=1
    for row in "${pages[@]}"; do
        path=${row%%|*}
        name=${row#*|}
        url="http://127.0.0.1:$port/$path"
        if [ "$first" = 1 ]; then
            start_browser "$browser" "$url"
            first=0
        else
            open_page "$w" "$url"
        fi
        if ! w=$(page_window "$name"); then
            fail "$browser: the page '$name' did not show"
            tail -n 20 "$work/browser.log"
            break
        fi
        if ! copy_page "$w"; then
            fail "$browser, $name: the clipboard never offered the page's HTML"
            continue
        fi
        check_find "$browser, $name"
        check_presses "$browser, $name"
    done
    stop_browser
done
check_exit

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all browser checks passed"
