#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those
# that are missing. Uses sudo only when not running as root.
#   install-deps.sh [--tests|--ci]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev nlohmann-json3-dev zlib1g-dev libstb-dev libsimpleini-dev libicu-dev libopenal-dev
  libcurl4-openssl-dev
  libgtest-dev libbenchmark-dev
  python3-numpy python3-scipy vorbis-tools
)
# --tests (make test) and --ci: what the windowed smoke test and the Tiled
# export test run, so that they run rather than skip.
case "${1:-}" in
  --ci|--tests) packages+=(xvfb xauth tiled) ;;
esac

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
