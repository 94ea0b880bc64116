#!/usr/bin/env bash
# Builds the MSI package with wixl from the built programs.
#   usage: make_msi.sh STRIP VERSION OUTPUT_MSI CLOSE_RUNNING_EXE PROGRAM_EXE...
# VERSION is major.minor.patch. Each PROGRAM_EXE is installed under its own name (linkstow.exe
# and any other program that linkstow.wxs lists); CLOSE_RUNNING_EXE stays inside the package, for
# the installer alone. The read-me, the sample settings file and the icon come from the repository.
set -euo pipefail
strip=$1 version=$2 output=$3 close_running=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# files/ holds exactly what the package installs; its size is the one the entry shows.
mkdir "$work/files"
for program in "$@"; do
    cp "$program" "$work/files/"
    "$strip" "$work/files/$(basename "$program")"
done
cp "$close_running" "$work/close-running.exe"
"$strip" "$work/close-running.exe"
cp "$root/docs/windows-readme.txt" "$work/files/readme.txt"
# UTF-16 with its mark, so that the Links folder the installer writes in keeps every character of
# the person's profile path whatever the code page.
{
    printf '\xff\xfe'
    sed 's/\r*$/\r/' "$root/data/windows/linkstow.ini" | iconv -f UTF-8 -t UTF-16LE
} >"$work/files/linkstow.ini"
cp "$here/../icons/mainicon.ico" "$work/mainicon.ico"
size_kb=$(find "$work/files" -type f -printf '%s\n' | awk '{ total += $1 } END { printf "%d", (total + 1023) / 1024 }')

sed 's|Source="\([^"]*\)"|Source="files/\1"|' "$here/linkstow.wxs" >"$work/linkstow.wxs"
# wixl warns that RemoveFolder takes no Directory; the folder it removes is its component's.
(cd "$work" && wixl --arch x64 -D Version="$version" -D SizeKB="$size_kb" -o linkstow.msi linkstow.wxs 2>wixl.log) || {
    cat "$work/wixl.log" >&2
    exit 1
}

# What wixl does not write. add_attributes TABLE KEY_COLUMN ATTRIBUTE_COLUMN KEY=BITS...: adds
# the bits to the attributes of the rows (a primary key may hold the attributes, so the table goes
# out and in again).
add_attributes() {
    local table=$1 key=$2 column=$3
    shift 3
    msiinfo export "$work/linkstow.msi" "$table" | tr -d '\r' | awk -F'\t' -v key="$key" -v column="$column" -v rows="$*" '
        BEGIN { OFS = "\t"; n = split(rows, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], p, "="); extra[p[1]] = p[2] } }
        NR > 3 && ($key in extra) { $column = $column + extra[$key] } { print }' >"$work/$table.idt"
    (cd "$work" && msibuild linkstow.msi -i "$table.idt")
}
# Settings: NeverOverwrite (128) and Permanent (16); LinksFolder: Permanent; Entry: 64-bit (256),
# for the list of installed programs that 64-bit Windows reads.
add_attributes Component 1 4 Settings=144 LinksFolder=16 Entry=256
# The range of earlier versions includes this one (VersionMaxInclusive, 512).
add_attributes Upgrade 7 5 OLDERFOUND=512

sequence_of() {
    msiinfo export "$work/linkstow.msi" InstallExecuteSequence | tr -d '\r' | awk -F'\t' -v action="$1" '$1 == action { print $3 }'
}
search=$(sequence_of AppSearch)
validate=$(sequence_of InstallValidate)
publish=$(sequence_of PublishProduct)
# The Links folder is found right after the search (wixl places actions by After and Before
# wrongly); the running programs are closed before the installer looks at the files in use; the
# entry's icon and size are written after the installer's own values for it. The Settings
# component, and with it the DefaultFolder it writes, goes in only where no settings file is:
# NeverOverwrite alone keeps the file from some installers but not the value from being written.
msibuild "$work/linkstow.msi" \
    -q "UPDATE \`InstallExecuteSequence\` SET \`Sequence\` = $((search + 1)) WHERE \`Action\` = 'ProfileFromEnvironment'" \
    -q "UPDATE \`InstallExecuteSequence\` SET \`Sequence\` = $((search + 2)) WHERE \`Action\` = 'FindLinksFolder'" \
    -q "UPDATE \`CustomAction\` SET \`Type\` = 51 WHERE \`Action\` = 'FindLinksFolder' OR \`Action\` = 'ProfileFromEnvironment'" \
    -q "UPDATE \`Registry\` SET \`Root\` = -1 WHERE \`Component_\` = 'Entry'" \
    -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('CloseRunning', 2, 'CloseRunning', '\"[INSTALLDIR].\"')" \
    -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('CloseRunning', $((validate - 1)))" \
    -q "CREATE TABLE \`IniFile\` (\`IniFile\` CHAR(72) NOT NULL, \`FileName\` CHAR(255) NOT NULL LOCALIZABLE, \`DirProperty\` CHAR(72), \`Section\` CHAR(96) NOT NULL LOCALIZABLE, \`Key\` CHAR(128) NOT NULL LOCALIZABLE, \`Value\` CHAR(255) NOT NULL LOCALIZABLE, \`Action\` SHORT NOT NULL, \`Component_\` CHAR(72) NOT NULL PRIMARY KEY \`IniFile\`)" \
    -q "INSERT INTO \`IniFile\` (\`IniFile\`, \`FileName\`, \`DirProperty\`, \`Section\`, \`Key\`, \`Value\`, \`Action\`, \`Component_\`) VALUES ('DefaultFolder', 'linkstow.ini', 'INSTALLDIR', 'OPTIONS', 'DefaultFolder', '[PROFILEFOLDER]\\Links', 0, 'Settings')" \
    -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteIniValues', 5100)" \
    -q "CREATE TABLE \`DrLocator\` (\`Signature_\` CHAR(72) NOT NULL, \`Parent\` CHAR(72), \`Path\` CHAR(255), \`Depth\` SHORT PRIMARY KEY \`Signature_\`, \`Parent\`, \`Path\`)" \
    -q "INSERT INTO \`Signature\` (\`Signature\`, \`FileName\`) VALUES ('SettingsFile', 'linkstow.ini')" \
    -q "INSERT INTO \`DrLocator\` (\`Signature_\`, \`Path\`, \`Depth\`) VALUES ('SettingsFile', '[LocalAppDataFolder]Programs\\LinkStow', 0)" \
    -q "INSERT INTO \`AppSearch\` (\`Property\`, \`Signature_\`) VALUES ('SETTINGSFOUND', 'SettingsFile')" \
    -q "UPDATE \`Component\` SET \`Condition\` = 'NOT SETTINGSFOUND' WHERE \`Component\` = 'Settings'" \
    -q "UPDATE \`InstallExecuteSequence\` SET \`Sequence\` = $((publish + 50)) WHERE \`Action\` = 'WriteRegistryValues'"
mv "$work/linkstow.msi" "$output"
