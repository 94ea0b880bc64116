#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop reads from it.
#   usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
checks_stop_at_first=yes
source "$(dirname "$0")/../support/checks.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/linkstow bin/linkstow-open bin/linkstow-find share/applications/org.linkstow.LinkStow.desktop \
    share/applications/org.linkstow.LinkStow.Open.desktop share/metainfo/org.linkstow.LinkStow.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.linkstow.LinkStow.svg share/man/man1/linkstow.1.gz \
    share/man/man1/linkstow-open.1.gz share/man/man1/linkstow-find.1.gz share/doc/linkstow/changelog.gz \
    share/doc/linkstow/copyright etc/xdg/linkstow/linkstow.ini; do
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
# The strict check also wants a web address, which the project does not have.
appstream-util validate-relax --nonet "$prefix/share/metainfo/org.linkstow.LinkStow.metainfo.xml"
opener="$prefix/share/applications/org.linkstow.LinkStow.Open.desktop"
grep -qx 'NoDisplay=true' "$opener" && grep -qx 'MimeType=application/x-mswinurl;' "$opener" ||
    fail "the opener's entry does not claim .url files unseen"
for page in linkstow linkstow-open linkstow-find; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# The documents name the version the programs were built as: the newest release comes first.
for page in linkstow linkstow-open linkstow-find; do
    [[ "$(zcat "$prefix/share/man/man1/$page.1.gz" | sed -n 1p)" == *"\"LinkStow $version\""* ]] ||
        fail "$page.1 does not name version $version"
done
[[ "$(zcat "$prefix/share/doc/linkstow/changelog.gz" | sed -n 1p)" == "linkstow ($version) "* ]] ||
    fail "the changelog does not begin with version $version"
[[ "$(grep -m 1 '<release ' "$prefix/share/metainfo/org.linkstow.LinkStow.metainfo.xml")" == *"version=\"$version\""* ]] ||
    fail "the metainfo's newest release is not $version"

# The programs answer their command line without a display, and say in one line that there is
# none where a window or a box would have to show. Each row, split by ';': program, exit code,
# the first line of its standard output or - for none, the lines on standard error, arguments.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
command_line_rows=(
    'linkstow;0;Usage: linkstow [--help | --version];0;--help'
    "linkstow;0;linkstow $version;0;--version"
    'linkstow;2;-;1;--verbose'
    'linkstow;2;-;1;some.url'
    'linkstow;1;-;1;'
    'linkstow-open;0;Usage: linkstow-open FILE...;0;--help'
    "linkstow-open;0;linkstow-open $version;0;--version"
    'linkstow-open;1;-;1;-- --version'
    'linkstow-open;2;-;1;--verbose some.url'
    'linkstow-open;2;-;6;'
    'linkstow-open;1;-;1;some.url'
    'linkstow-find;0;Usage: linkstow-find [OPTION]... [FILE]...;0;--help'
    'linkstow-find;0;Usage: linkstow-find [OPTION]... [FILE]...;0;-h'
    "linkstow-find;0;linkstow-find $version;0;--version"
    'linkstow-find;2;-;1;--verbose'
    'linkstow-find;1;-;1;--clipboard'
    'linkstow-find;1;-;1;no-such-file'
)
for row in "${command_line_rows[@]}"; do
    IFS=';' read -r program code first_line error_lines arguments <<<"$row"
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    "${no_display[@]}" "$prefix/bin/$program" $arguments >"$prefix/out" 2>"$prefix/err" || status=$?
    [ "$status" -eq "$code" ] || fail "$program $arguments: exit code $status"
    if [ "$first_line" = - ]; then
        [ ! -s "$prefix/out" ] || fail "$program $arguments printed: $(cat "$prefix/out")"
    else
        [ "$(head -n 1 "$prefix/out")" = "$first_line" ] || fail "$program $arguments printed: $(cat "$prefix/out")"
    fi
    [ "$(wc -l <"$prefix/err")" -eq "$error_lines" ] || fail "$program $arguments told: $(cat "$prefix/err")"
done
# Help and version that standard output cannot take are not answered.
for program in linkstow linkstow-open linkstow-find; do
    for option in --help --version; do
        status=0
        "${no_display[@]}" "$prefix/bin/$program" $option >/dev/full || status=$?
        [ "$status" -eq 1 ] || fail "$program $option into a full disk: exit code $status"
    done
done
# A display that no server answers is no display either.
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:999 "$prefix/bin/linkstow" 2>"$prefix/err" || status=$?
[ "$status" -eq 1 ] && [ "$(cat "$prefix/err")" = "linkstow: no display to show the window on" ] ||
    fail "an unanswered display gave exit code $status: $(cat "$prefix/err")"
echo "installed files are complete and valid"
