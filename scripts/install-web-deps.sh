#!/usr/bin/env bash
# Debian 12 packages the web build, its browser test and the packages need,
# only those that are missing.
set -euo pipefail

packages=(
  emscripten node-acorn nodejs chromium dpkg-dev zip unzip python3 vorbis-tools brotli
  cmake make pkg-config
  lintian appstream desktop-file-utils
  libstb-dev nlohmann-json3-dev libsimpleini-dev
)
# npm may come with a nodejs from elsewhere; Debian's npm would clash with it.
command -v npm >/dev/null 2>&1 || packages+=(npm)

bash "$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
