#!/usr/bin/env bash
# Makes the ZIP for Windows users and checks what it holds: linkstow.exe, the read-me and the
# sample settings file in one folder, the texts with Windows line ends, and a program that needs
# no DLL beyond those of the system (none of the compiler's runtime DLLs), which starts where it
# was unpacked and ends with code 0 when its window is closed.
#   usage: windows_package_test.sh BUILD_DIR OBJDUMP WINE_ROOT
set -uo pipefail
build=$1 objdump=$2 wine_root=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wine/wine_session.sh"

(cd "$build" && cpack -G ZIP -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/cpack/*.zip)
echo "package: $(basename "$zip")"
unzip -q "$zip" -d "$work/unpacked" || exit 1
folder=$(ls "$work/unpacked")
listing=$(cd "$work/unpacked/$folder" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "./linkstow-find.exe ./linkstow.exe ./linkstow.ini ./readme.txt " ] || fail "the ZIP holds: $listing"

for text in readme.txt linkstow.ini; do
    file=$work/unpacked/$folder/$text
    [ -s "$file" ] || { fail "$text is missing or empty"; continue; }
    lines=$(wc -l <"$file")
    crlf=$(grep -c $'\r$' "$file")
    [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end in CR LF"
done

system32="$wine_root/prefix/drive_c/windows/system32"
dlls=$("$objdump" -p "$work/unpacked/$folder/linkstow.exe" | awk '/DLL Name:/ { print $3 }')
[ -n "$dlls" ] || fail "linkstow.exe imports no DLL at all (not a Windows program?)"
for dll in $dlls; do
    case ${dll,,} in
    lib*) fail "linkstow.exe needs $dll from the compiler" ;;
    esac
    [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] || fail "$dll is not a system DLL"
done
echo "imports: $(echo $dlls)"
# The console program needs no DLL of the compiler either, and is one: it runs in its console.
find_exe="$work/unpacked/$folder/linkstow-find.exe"
headers=$("$objdump" -p "$find_exe")
for dll in $(awk '/DLL Name:/ { print $3 }' <<<"$headers"); do
    case ${dll,,} in
    lib*) fail "linkstow-find.exe needs $dll from the compiler" ;;
    esac
done
grep -q '^Subsystem.*(Windows CUI)' <<<"$headers" || fail "linkstow-find.exe is no console program"

if start_windows_program "$work/unpacked/$folder/linkstow.exe" "$work/program.log"; then
    xdotool windowactivate --sync "$window" key alt+F4
    if ! wait_for_program_end; then
        fail "closing the window did not end the unpacked program"
    else
        [ "$end_code" = 0 ] || fail "the unpacked program ended with code $end_code when its window was closed"
    fi
else
    fail "the unpacked program showed no window"
    cat "$work/program.log"
fi

finish_checks
echo "the Windows package holds what it should"
