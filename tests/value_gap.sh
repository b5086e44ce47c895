#!/usr/bin/env bash
# The butcher rooms keep their terrain and back wall apart in value after
# the darkening (see value_gap.py).
#   tests/value_gap.sh GAME_BINARY SOURCE_DIR
set -euo pipefail
command -v python3 >/dev/null || { echo "SKIPPED: no python3"; exit 77; }
exec python3 "$2/tests/value_gap.py" "$1" "$2"
