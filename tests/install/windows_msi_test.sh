#!/usr/bin/env bash
# Builds the MSI package twice (this version and a later one) and drives it under Wine as a user
# would: msiexec /i installs for the user alone, the installed linkstow.exe starts from there and
# saves, the later package replaces the program and keeps the settings file the user edited, and
# msiexec /x removes what the package installed and nothing the user made.
#   usage: windows_msi_test.sh LINKSTOW_EXE STRIP VERSION WINE_ROOT
set -uo pipefail
exe=$(readlink -f "$1") strip=$2 version=$3 wine_root=$(readlink -f "$4")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/wine_env.sh"
source "$here/../wine/wine_desktop.sh"
wine_env "$wine_root"
[ -n "${DISPLAY:-}" ] || { echo "no X server for Wine (run through CTest, which makes one)"; exit 1; }
work=$(mktemp -d)
app_pid=
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    wine msiexec /x "$work/later.msi" /qn >/dev/null 2>&1
    wine msiexec /x "$work/first.msi" /qn >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

later_version() { awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }' <<<"$1"; }
"$here/../../app/win32/installer/make_msi.sh" "$exe" "$strip" "$version" "$work/first.msi" || exit 1
"$here/../../app/win32/installer/make_msi.sh" "$exe" "$strip" "$(later_version "$version")" "$work/later.msi" || exit 1

unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
folder_of() { unix_path "$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r')"; }
installed=$(folder_of LOCALAPPDATA)/Programs/LinkStow
start_menu_entry="$(folder_of APPDATA)/Microsoft/Windows/Start Menu/Programs/LinkStow.lnk"
product_code=$(msiinfo export "$work/first.msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }')
later_code=$(msiinfo export "$work/later.msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }')

# The entry of the list of installed programs that a product code has, as "name|version".
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
installed_entry() {
    local root
    for root in HKCU HKLM; do
        wine reg query "$root\\$uninstall_key\\$1" 2>/dev/null | tr -d '\r' |
            awk '$1 == "DisplayName" { n = $3 } $1 == "DisplayVersion" { v = $3 } END { if (n != "") print n "|" v }' |
            grep . && return 0
    done
    return 1
}

# Wine's msiexec may end before the list of installed programs shows the change.
await_entry() {
    for _ in $(seq 50); do
        [ "$(installed_entry "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

check_install() {
    if wine msiexec /i "$work/first.msi" /qn >"$work/install.log" 2>&1; then
        pass "msiexec /i installs the package without asking"
    else
        fail "msiexec /i ended with $?"
        return 1
    fi
    local listing
    listing=$(cd "$installed" 2>/dev/null && find . -type f | LC_ALL=C sort | tr '\n' ' ')
    [ "$listing" = "./linkstow-find.exe ./linkstow.exe ./linkstow.ini ./readme.txt " ] && pass "the user's Programs\\LinkStow holds $listing" ||
        fail "the user's Programs\\LinkStow holds '$listing'"
    [ -f "$start_menu_entry" ] && pass "the Start menu has LinkStow" || fail "no Start menu entry at $start_menu_entry"
    await_entry "$product_code" "LinkStow|$version" && pass "installed programs list LinkStow $version" ||
        fail "installed programs show '$(installed_entry "$product_code")' for $product_code"
    wine reg query "HKLM\\Software\\Classes\\Installer\\Products" /s 2>/dev/null | grep -q 'ProductIcon.*linkstow.ico' &&
        pass "the entry has the program's icon" || fail "the entry has no icon"
}

# The installed program reads the settings file beside it, finds a link and saves it.
check_installed_program_saves() {
    mkdir -p "$work/links"
    printf '[OPTIONS]\r\nDefaultFolder=%s\r\n' "$(windows_path "$work/links")" >"$installed/linkstow.ini"
    if ! start_windows_program "$installed/linkstow.exe" "$work/program.log"; then
        fail "the installed program showed no window"
        return 1
    fi
    offer_clipboard 'Installed page https://i.example/p rest' || { fail "could not offer the clipboard"; return 1; }
    click_find_url
    await_clipboard 'Installed page https://i.example/p rest' 'rest' || fail "Find URL of the installed program"
    click_quick_save
    if wait_for_file "$work/links/Installed page.url"; then
        pass "the installed program saves into the DefaultFolder of its settings file"
    else
        fail "the installed program saved nothing: $(ls "$work/links")"
    fi
    click_exit
    wait_for_program_end || fail "Exit did not end the installed program"
}

check_upgrade() {
    local edited
    edited=$(cat "$installed/linkstow.ini")
    : >"$installed/linkstow.exe" # so that only a new copy of the program passes
    if wine msiexec /i "$work/later.msi" /qn >"$work/upgrade.log" 2>&1; then
        pass "msiexec /i of a later version upgrades"
    else
        fail "the upgrade ended with $?"
    fi
    [ "$(stat -c %s "$installed/linkstow.exe")" = "$program_size" ] && pass "the upgrade replaces the program" ||
        fail "the upgrade left the program as it was"
    [ "$(cat "$installed/linkstow.ini")" = "$edited" ] && pass "the upgrade keeps the settings file the user edited" ||
        fail "the upgrade replaced the settings file: $(cat "$installed/linkstow.ini")"
    await_entry "$product_code" "" || fail "the first version is still listed"
    await_entry "$later_code" "LinkStow|$(later_version "$version")" &&
        pass "installed programs list only the later version" || fail "the later version is not listed"
}

check_uninstall() {
    if wine msiexec /x "$work/later.msi" /qn >"$work/uninstall.log" 2>&1; then
        pass "msiexec /x uninstalls"
    else
        fail "msiexec /x ended with $?"
    fi
    [ -e "$installed" ] && fail "the uninstall left $(ls -A "$installed")" || pass "the program's folder is gone"
    [ -e "$start_menu_entry" ] && fail "the Start menu entry stayed" || pass "the Start menu entry is gone"
    await_entry "$later_code" "" || fail "LinkStow is still listed as installed"
    [ -f "$work/links/Installed page.url" ] && pass "the user's shortcut files stay" || fail "the uninstall took the user's files"
}

program_size=$(msiinfo export "$work/later.msi" File | tr -d '\r' | awk -F'\t' '$1 == "linkstow.exe" { print $4 }')
check_install && check_installed_program_saves
check_upgrade
check_uninstall

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "the MSI package installs, upgrades and uninstalls as it should"
