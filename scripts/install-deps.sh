#!/usr/bin/env bash
# Installs, with apt-get, what LinkStow needs on Debian 12: by default what building and running it
# needs, a virtual X server only where there is no display; with --tests also what the tests add.
#   usage: install-deps.sh [--tests]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev libwayland-dev wayland-protocols fonts-dejavu-core
)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    packages+=(xvfb xauth)
fi

# What the tests add: the clang tools, the test libraries, the X and Wayland drivers and
# clipboard owners, the checkers of the desktop files and the package, the desktop's helpers, and
# the browsers whose copies of a page Find URL reads.
test_packages=(
    clang libclang-rt-14-dev clang-format clang-tidy python3 git
    libgtest-dev libbenchmark-dev qt6-translations-l10n qt6-gtk-platformtheme
    xvfb xauth xdotool xclip x11-utils librsvg2-bin
    desktop-file-utils appstream appstream-util dpkg-dev file qt6-wayland weston wl-clipboard
    lintian man-db xdg-utils libfile-mimeinfo-perl shared-mime-info strace
    firefox-esr chromium
)

for option in "$@"; do
    case $option in
    --tests) packages+=("${test_packages[@]}") ;;
    *) echo "unknown option $option" >&2; exit 2 ;;
    esac
done

exec "$(dirname "$0")/apt-install.sh" "${packages[@]}"
