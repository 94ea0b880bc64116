#!/usr/bin/env bash
# Builds the Debian package and checks its dependencies and contents.
#   usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "$1")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$out"/linkstow_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-wayland; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || { echo "Depends lacks $needed: $depends"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/linkstow ./usr/share/applications/linkstow.desktop \
    ./usr/share/metainfo/org.linkstow.LinkStow.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/linkstow.svg; do
    grep -qF " $file" <<<"$contents" || { echo "package lacks $file"; exit 1; }
done
echo "package $(basename "$deb") depends on: $depends"
