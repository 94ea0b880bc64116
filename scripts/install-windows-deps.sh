#!/usr/bin/env bash
# Installs, with apt-get, what cross-building LinkStow for Windows and testing it under Wine need on
# Debian 12: mingw-w64 with its posix-threads compilers (GoogleTest needs std::mutex), GoogleTest's
# sources, Wine, a virtual X server with a window manager, the tools the tests drive it with, and
# wixl with msitools for the MSI package (msitools sets what wixl cannot write), and the locale
# sources that a Japanese run of the tests compiles its locale from.
set -euo pipefail

packages=(
    cmake ninja-build git clang-tidy python3
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    libgtest-dev
    wine wine64 fonts-wine
    xvfb xauth openbox xdotool xclip x11-utils imagemagick unzip
    wixl msitools locales
)

exec "$(dirname "$0")/apt-install.sh" "${packages[@]}"
