#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those
# that are missing. Uses sudo only when not running as root.
#   install-deps.sh [--tests|--ci]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev nlohmann-json3-dev zlib1g-dev libstb-dev libsimpleini-dev libicu-dev libopenal-dev
  libcurl4-openssl-dev libspng-dev
  libgtest-dev libbenchmark-dev
  python3-numpy python3-scipy vorbis-tools
)
# --tests (make test) and --ci: what the windowed smoke test and the Tiled
# export test run, so that they run rather than skip.
case "${1:-}" in
  --ci|--tests) packages+=(xvfb xauth tiled) ;;
esac

bash "$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
