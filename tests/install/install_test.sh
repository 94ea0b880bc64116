#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop reads from it.
#   usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/linkstow share/applications/linkstow.desktop share/metainfo/org.linkstow.LinkStow.metainfo.xml \
    share/icons/hicolor/scalable/apps/linkstow.svg; do
    [ -f "$prefix/$file" ] || { echo "missing: $file"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/linkstow.png"
    [ "$(file -b "$png" | cut -d, -f2)" = " $size x $size" ] || { echo "wrong icon: $png: $(file -b "$png")"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/linkstow.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.linkstow.LinkStow.metainfo.xml"
echo "installed files are complete and valid"
