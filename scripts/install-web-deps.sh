#!/usr/bin/env bash
# Debian 12 packages the web build, its browser test and the packages need,
# only those that are missing. Uses sudo only when not running as root.
set -euo pipefail

packages=(
  emscripten node-acorn nodejs chromium dpkg-dev zip unzip python3 vorbis-tools
  cmake make pkg-config
  libstb-dev nlohmann-json3-dev libsimpleini-dev
)
# npm may come with a nodejs from elsewhere; Debian's npm would clash with it.
command -v npm >/dev/null 2>&1 || packages+=(npm)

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
