#!/usr/bin/env bash
# Builds the MSI package three times (this version, a rebuild of it, and a later version with
# another linkstow.exe) and drives it under Wine through its life as a user would: the first
# install makes the Links folder and names it in the settings, so the first Quick Save lands
# there; the entry in the list of installed programs has the icon and the size; a rebuild replaces
# the installed one; an upgrade closes the running program and leaves no stray file; an earlier
# package refuses to go over a later one; the uninstall removes all but the settings file the user
# edited and the user's own files.
#   usage: windows_msi_test.sh STRIP VERSION WINE_ROOT CLOSE_RUNNING_EXE LINKSTOW_EXE [PROGRAM_EXE...]
# The programs are those the package installs, linkstow.exe first.
set -uo pipefail
strip=$1 version=$2 wine_root=$(readlink -f "$3") close_running=$(readlink -f "$4") exe=$(readlink -f "$5")
other_programs=("${@:6}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/wine_session.sh"

unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_variable() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
profile=$(windows_variable USERPROFILE)
installed=$(unix_path "$(windows_variable LOCALAPPDATA)")/Programs/LinkStow
links=$(unix_path "$profile")/Links
start_menu_entry="$(unix_path "$(windows_variable APPDATA)")/Microsoft/Windows/Start Menu/Programs/LinkStow.lnk"

# The installed settings file is the person's, and the Links folder too: neither goes at
# uninstall, so a run starts from a profile without them and leaves none behind.
forget_install() {
    wine msiexec /x "$work/later.msi" /qn >/dev/null 2>&1
    wine msiexec /x "$work/rebuilt.msi" /qn >/dev/null 2>&1
    wine msiexec /x "$work/first.msi" /qn >/dev/null 2>&1
    rm -rf "$installed" "$links"
}
session_cleanup() { forget_install; }

later_version() { awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }' <<<"$1"; }
later=$(later_version "$version")
make_msi() { "$here/../../app/win32/installer/make_msi.sh" "$1" "$2" "$3" "$close_running" "$4" "${other_programs[@]}"; }
# What the installed folder holds, as installed_files lists it.
package_files=$(for file in "$exe" "${other_programs[@]}" linkstow.ini readme.txt; do echo "./$(basename "$file")"; done |
    sort | tr '\n' ' ')
# The later version's program differs from this one's in size, so the test sees which one is in
# place (bytes after the end of the image leave it a program that runs).
mkdir "$work/later"
cp "$exe" "$work/later/linkstow.exe" && "$strip" "$work/later/linkstow.exe" && printf 'later build' >>"$work/later/linkstow.exe"
make_msi "$strip" "$version" "$work/first.msi" "$exe" || exit 1
make_msi "$strip" "$version" "$work/rebuilt.msi" "$exe" || exit 1
make_msi true "$later" "$work/later.msi" "$work/later/linkstow.exe" || exit 1

product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }
first_code=$(product_code "$work/first.msi")
rebuilt_code=$(product_code "$work/rebuilt.msi")
later_code=$(product_code "$work/later.msi")
package_exe_size() { msiinfo export "$1" File | tr -d '\r' | awk -F'\t' '$1 == "linkstow.exe" { print $4 }'; }

# Wine's installer writes the entries of a per-user package under HKLM, Windows under HKCU.
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
entry_values() {
    local root
    for root in HKCU HKLM; do
        wine reg query "$root\\$uninstall_key\\$1" 2>/dev/null | tr -d '\r' | grep . && return 0
    done
    return 1
}
entry_value() { entry_values "$1" | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
# Every LinkStow in the list of installed programs, as "product code|version" lines.
listed_linkstows() {
    local root
    for root in HKCU HKLM; do
        wine reg query "$root\\$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
            /^HKEY/ { n = split($0, parts, "\\"); key = parts[n] }
            $1 == "DisplayName" && $3 == "LinkStow" { found[key] = 1 }
            $1 == "DisplayVersion" { version[key] = $3 }
            END { for (k in found) print k "|" version[k] }'
    done | sort
}
# Wine's msiexec may end before the list of installed programs shows the change.
await_listed() {
    for _ in $(seq 50); do
        [ "$(listed_linkstows)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
installed_files() { (cd "$installed" 2>/dev/null && find . -type f | sort | tr '\n' ' '); }
# The settings file as text: the installer writes it in UTF-16 with its mark.
settings_text() {
    if [ "$(head -c 2 "$installed/linkstow.ini" | od -An -tx1 | tr -d ' ')" = fffe ]; then
        iconv -f UTF-16 -t UTF-8 "$installed/linkstow.ini" | tr -d '\r'
    else
        tr -d '\r' <"$installed/linkstow.ini"
    fi
}

check_install() {
    rm -rf "$links"
    if wine msiexec /i "$work/first.msi" /qn >"$work/install.log" 2>&1; then
        pass "msiexec /i installs the package without asking"
    else
        fail "msiexec /i ended with $?"
        return 1
    fi
    local listing
    listing=$(installed_files)
    [ "$listing" = "$package_files" ] && pass "the user's Programs\\LinkStow holds $listing" ||
        fail "the user's Programs\\LinkStow holds '$listing'"
    [ -f "$start_menu_entry" ] && pass "the Start menu has LinkStow" || fail "no Start menu entry at $start_menu_entry"
    await_listed "$first_code|$version" && pass "installed programs list LinkStow $version" ||
        fail "installed programs list '$(listed_linkstows)'"
}

# The entry's icon is the installed program's; its size, in KiB, that of the installed files.
check_entry_icon_and_size() {
    local icon size_kb expected_kb
    icon=$(entry_value "$first_code" DisplayIcon)
    [ "${icon%,0}" = "$(winepath -w "$installed/linkstow.exe" 2>/dev/null | tr -d '\r')" ] &&
        pass "the entry shows the program's icon ($icon)" || fail "the entry's icon is '$icon'"
    size_kb=$(($(entry_value "$first_code" EstimatedSize)))
    expected_kb=$(find "$installed" -type f -printf '%s\n' | awk '{ total += $1 } END { printf "%d", (total + 1023) / 1024 }')
    [ "$size_kb" = "$expected_kb" ] && pass "the entry shows the size of the installed files, $size_kb KiB" ||
        fail "the entry shows $size_kb KiB for $expected_kb KiB of files"
}

# The Links folder is made, the settings name it, and the installed program's first Quick Save,
# with the settings as installed, goes there.
check_first_quick_save() {
    [ -d "$links" ] && pass "the install makes the user's Links folder" || fail "no Links folder at $links"
    settings_text | grep -qxF "DefaultFolder=$profile\\Links" && pass "the settings name $profile\\Links as DefaultFolder" ||
        fail "the installed settings say: $(settings_text | grep DefaultFolder)"
    if ! start_windows_program "$installed/linkstow.exe" "$work/program.log"; then
        fail "the installed program showed no window"
        return 1
    fi
    offer_clipboard 'Installed page https://i.example/p rest' || { fail "could not offer the clipboard"; return 1; }
    click_find_url
    await_clipboard 'Installed page https://i.example/p rest' 'rest' || fail "Find URL of the installed program"
    click_quick_save
    wait_for_file "$links/Installed page.url" && pass "the first Quick Save goes into the Links folder" ||
        fail "the first Quick Save wrote nothing into $links: $(ls "$links")"
    click_exit
    wait_for_program_end || fail "Exit did not end the installed program"
}

# A rebuild of the same version has a product code of its own and replaces the installed one.
check_rebuild() {
    : >"$installed/linkstow.exe" # so that only a new copy of the program passes
    wine msiexec /i "$work/rebuilt.msi" /qn >"$work/rebuild.log" 2>&1 && pass "msiexec /i of a rebuild of $version" ||
        fail "the rebuild's install ended with $?"
    await_listed "$rebuilt_code|$version" && pass "installed programs list only the rebuild" ||
        fail "installed programs list '$(listed_linkstows)' after the rebuild ($rebuilt_code)"
    [ "$(stat -c %s "$installed/linkstow.exe")" = "$(package_exe_size "$work/rebuilt.msi")" ] &&
        pass "the rebuild puts its program in place" || fail "the rebuild left the program as it was"
}

# The later package closes the running program, puts its own in place, keeps the edited settings
# and leaves nothing that waits for a restart.
check_running_upgrade() {
    local edited stray
    mkdir -p "$work/links"
    printf '[OPTIONS]\r\nDefaultFolder=%s\r\n' "$(windows_path "$work/links")" >"$installed/linkstow.ini"
    edited=$(cat "$installed/linkstow.ini")
    start_windows_program "$installed/linkstow.exe" "$work/running.log" || { fail "the installed program showed no window"; return 1; }
    wine msiexec /i "$work/later.msi" /qn >"$work/upgrade.log" 2>&1 && pass "msiexec /i of $later while LinkStow runs" ||
        fail "the upgrade ended with $?"
    wait_for_program_end && pass "the upgrade closes the running LinkStow" || fail "LinkStow still runs after the upgrade"
    [ "$(stat -c %s "$installed/linkstow.exe")" = "$(stat -c %s "$work/later/linkstow.exe")" ] &&
        pass "the upgrade puts the later program in place at once" || fail "the old program is still in place"
    stray=$(find "$installed" "$WINEPREFIX/drive_c/users" -iname 'msi*.tmp' 2>/dev/null)
    [ -z "$stray" ] && [ "$(installed_files)" = "$package_files" ] &&
        pass "the upgrade leaves no stray file" || fail "the upgrade left: $(installed_files) $stray"
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations >/dev/null 2>&1 &&
        fail "files wait for a restart to be replaced" || pass "nothing waits for a restart"
    [ "$(cat "$installed/linkstow.ini")" = "$edited" ] && pass "the upgrade keeps the settings file the user edited" ||
        fail "the upgrade replaced the settings file: $(settings_text)"
    await_listed "$later_code|$later" && pass "installed programs list only $later" ||
        fail "installed programs list '$(listed_linkstows)' after the upgrade"
}

# An earlier package refuses to go over the later one and changes nothing. Wine's msiexec shows
# the refusal only with a user interface (/qb: a box titled "Install Failed" with the package's
# message) and writes it neither to the console nor to its log; Windows logs it too.
check_downgrade() {
    local before box
    before=$(cd "$installed" && md5sum linkstow.exe linkstow.ini)
    wine msiexec /i "$work/rebuilt.msi" /qn >"$work/downgrade.log" 2>&1 && fail "the earlier package installed" ||
        pass "the earlier package refuses to install"
    wine msiexec /i "$work/rebuilt.msi" /qb >"$work/downgrade_box.log" 2>&1 &
    local installer=$!
    box=$(await_window 'Install Failed' 30)
    if [ -n "$box" ]; then
        pass "the refusal shows a message"
        # A key sent to the window alone would leave Return held down for Wine once the box is gone.
        xdotool windowactivate --sync "$box" 2>/dev/null
        xdotool key Return
    else
        fail "the refusal shows no message"
        kill "$installer" 2>/dev/null
    fi
    wait "$installer" && fail "the earlier package installed with a user interface"
    [ "$(cd "$installed" && md5sum linkstow.exe linkstow.ini)" = "$before" ] && pass "the refusal leaves the files as they were" ||
        fail "the refused package changed the installed files"
    await_listed "$later_code|$later" && pass "installed programs still list $later alone" ||
        fail "installed programs list '$(listed_linkstows)' after the refusal"
}

check_uninstall() {
    local edited
    edited=$(cat "$installed/linkstow.ini")
    wine msiexec /x "$work/later.msi" /qn >"$work/uninstall.log" 2>&1 && pass "msiexec /x uninstalls" ||
        fail "msiexec /x ended with $?"
    [ "$(installed_files)" = "./linkstow.ini " ] && [ "$(cat "$installed/linkstow.ini")" = "$edited" ] &&
        pass "the uninstall keeps the edited settings file alone" || fail "the uninstall left '$(installed_files)'"
    [ -e "$start_menu_entry" ] && fail "the Start menu entry stayed" || pass "the Start menu entry is gone"
    wine reg query 'HKCU\Software\LinkStow' >/dev/null 2>&1 && fail "the uninstall left HKCU\\Software\\LinkStow" ||
        pass "the program's registry key is gone"
    await_listed "" && pass "LinkStow is no longer listed as installed" || fail "installed programs list '$(listed_linkstows)'"
    [ -f "$links/Installed page.url" ] &&
        pass "the user's Links folder and shortcut files stay" || fail "the uninstall took the user's files"
}

forget_install
check_install && check_entry_icon_and_size && check_first_quick_save
check_rebuild
check_running_upgrade
check_downgrade
check_uninstall

finish_checks
echo "the MSI package installs, replaces, upgrades, refuses and uninstalls as it should"
