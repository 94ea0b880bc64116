#!/usr/bin/env bash
# Builds the Debian package and checks its fields, its contents and what lintian says of it.
#   usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(readlink -f "$1")
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
checks_stop_at_first=yes
source "$(dirname "$0")/../support/checks.sh"

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$out"/linkstow_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[[ ", $depends," != *", qt6-wayland"[\ ,]* ]] || fail "qt6-wayland is a dependency: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-wayland qt6-translations-l10n; do
    [[ ", $recommends," == *", $wanted,"* ]] || fail "$wanted is not recommended: $recommends"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/linkstow ./usr/bin/linkstow-open ./usr/bin/linkstow-find ./usr/share/man/man1/linkstow-find.1.gz ./usr/share/applications/org.linkstow.LinkStow.desktop \
    ./usr/share/metainfo/org.linkstow.LinkStow.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.linkstow.LinkStow.svg; do
    grep -qF " $file" <<<"$contents" || fail "package lacks $file"
done

# Every user's first Quick Save lands in the home folder: the package's settings, kept by upgrades.
settings=./etc/xdg/linkstow/linkstow.ini
grep -qF " $settings" <<<"$contents" || fail "package lacks $settings"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx "${settings#.}" || fail "$settings is no conffile"
values=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "$settings" | grep -v '^;')
[ "$values" = $'[OPTIONS]\nNameLength=40\nDefaultFolder=~' ] || fail "the package's settings are: $values"

# Any error or warning fails; notes and pedantic hints are shown but pass.
# (Its note about running as root goes to stderr and is dropped.)
report=$(lintian --fail-on error,warning "$deb" 2>/dev/null) || fail "lintian: $report"
[ -z "$report" ] || echo "$report"
echo "package $(basename "$deb") depends on: $depends; recommends: $recommends; lintian: clean"
