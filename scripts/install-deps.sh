#!/usr/bin/env bash
# Installs, with apt-get, what building, running and testing LinkStow need on Debian 12.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev clang-format clang-tidy python3 git
    qt6-base-dev qt6-qpa-plugins libgl-dev qt6-translations-l10n qt6-gtk-platformtheme
    libgtest-dev libbenchmark-dev
    libxcb1-dev xvfb xauth xdotool xclip x11-utils fonts-dejavu-core librsvg2-bin
    desktop-file-utils appstream appstream-util dpkg-dev file qt6-wayland weston
    lintian man-db xdg-utils libfile-mimeinfo-perl shared-mime-info strace
)

exec "$(dirname "$0")/apt-install.sh" "${packages[@]}"
