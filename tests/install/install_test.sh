#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop reads from it.
#   usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/linkstow bin/linkstow-open share/applications/org.linkstow.LinkStow.desktop \
    share/applications/org.linkstow.LinkStow.Open.desktop share/metainfo/org.linkstow.LinkStow.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.linkstow.LinkStow.svg share/man/man1/linkstow.1.gz \
    share/man/man1/linkstow-open.1.gz share/doc/linkstow/changelog.gz share/doc/linkstow/copyright; do
    [ -f "$prefix/$file" ] || fail "missing: $file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/org.linkstow.LinkStow.png"
    [ "$(file -b "$png" | cut -d, -f2)" = " $size x $size" ] || fail "wrong icon: $png: $(file -b "$png")"
done
for entry in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$entry"
done
appstreamcli validate --no-net "$prefix/share/metainfo/org.linkstow.LinkStow.metainfo.xml"
opener="$prefix/share/applications/org.linkstow.LinkStow.Open.desktop"
grep -qx 'NoDisplay=true' "$opener" && grep -qx 'MimeType=application/x-mswinurl;' "$opener" ||
    fail "the opener's entry does not claim .url files unseen"
for page in linkstow linkstow-open; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# The documents name the version the programs were built as: the newest release comes first.
for page in linkstow linkstow-open; do
    [[ "$(zcat "$prefix/share/man/man1/$page.1.gz" | sed -n 1p)" == *"\"LinkStow $version\""* ]] ||
        fail "$page.1 does not name version $version"
done
[[ "$(zcat "$prefix/share/doc/linkstow/changelog.gz" | sed -n 1p)" == "linkstow ($version) "* ]] ||
    fail "the changelog does not begin with version $version"
[[ "$(grep -m 1 '<release ' "$prefix/share/metainfo/org.linkstow.LinkStow.metainfo.xml")" == *"version=\"$version\""* ]] ||
    fail "the metainfo's newest release is not $version"

# The opener answers its command line without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/linkstow-open" --help | grep -q '^Usage: linkstow-open FILE' ||
    fail "--help"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/linkstow-open" --version)" = "linkstow-open $version" ] || fail "--version"
for option in --help --version; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/linkstow-open" $option >/dev/full || status=$?
    [ "$status" -eq 1 ] || fail "$option into a full disk gave exit code $status"
done
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/linkstow-open" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "no file gave exit code $status"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/linkstow-open" some.url 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "a file without a display gave exit code $status"
echo "installed files are complete and valid"
