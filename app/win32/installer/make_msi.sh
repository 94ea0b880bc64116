#!/usr/bin/env bash
# Builds the MSI package with wixl from the built program.
#   usage: make_msi.sh LINKSTOW_EXE STRIP VERSION OUTPUT_MSI [LINKSTOW_FIND_EXE]
# LINKSTOW_FIND_EXE defaults to the console program of the same build folder.
# VERSION is major.minor.patch; the read-me, the sample settings file and the icon come from the
# repository.
set -euo pipefail
exe=$1 strip=$2 version=$3 output=$4
find_exe=${5:-$(dirname "$exe")/../find/linkstow-find.exe}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$exe" "$work/linkstow.exe"
"$strip" "$work/linkstow.exe"
cp "$find_exe" "$work/linkstow-find.exe"
"$strip" "$work/linkstow-find.exe"
cp "$root/docs/windows-readme.txt" "$work/readme.txt"
cp "$root/data/windows/linkstow.ini" "$work/linkstow.ini"
cp "$here/../icons/mainicon.ico" "$work/mainicon.ico"

cp "$here/linkstow.wxs" "$work/"
# wixl warns that RemoveFolder takes no Directory; the folder it removes is its component's.
(cd "$work" && wixl --arch x64 -D Version="$version" -o linkstow.msi linkstow.wxs 2>wixl.log) || {
    cat "$work/wixl.log" >&2
    exit 1
}
# wixl knows no NeverOverwrite; the attribute (0x80) is set in the Component table afterwards.
msiinfo export "$work/linkstow.msi" Component >"$work/Component.idt"
awk -F'\t' 'BEGIN { OFS = "\t" } NR > 3 && $1 == "Settings" { $4 = $4 + 128 } { print }' "$work/Component.idt" \
    >"$work/patched.idt"
mv "$work/patched.idt" "$work/Component.idt"
(cd "$work" && msibuild linkstow.msi -i Component.idt)
mv "$work/linkstow.msi" "$output"
