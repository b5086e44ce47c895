#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows build and its tests need, only
# those that are missing: MinGW-w64 with posix threads, Wine, the tools that
# unpack Debian's source packages and the ones that pack the zip.
set -euo pipefail

packages=(
  cmake make pkg-config dpkg-dev xz-utils debian-archive-keyring
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev libsimpleini-dev
  wine wine64 zip unzip xvfb xauth
)

bash "$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
