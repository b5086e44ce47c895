#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows build and its tests need, only
# those that are missing: MinGW-w64 with posix threads, Wine, the tools that
# unpack Debian's source packages and the ones that pack the zip. Uses sudo
# only when not running as root.
set -euo pipefail

packages=(
  cmake make pkg-config dpkg-dev xz-utils debian-archive-keyring
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev libsimpleini-dev
  wine wine64 zip unzip xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
