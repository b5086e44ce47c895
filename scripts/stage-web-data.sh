#!/usr/bin/env bash
# The game data as the browser build packs it: the same files, but the music
# re-encoded at Vorbis quality 0, about half the bytes of the desktop's
# quality 3. A page downloads everything before the first frame, and the
# loops run the same number of samples, so nothing the game decides changes.
# Only what changed since the last run is copied or encoded again.
#   scripts/stage-web-data.sh DATA_DIR OUT_DIR
set -euo pipefail
src=${1:?usage: stage-web-data.sh DATA_DIR OUT_DIR}
out=${2:?usage: stage-web-data.sh DATA_DIR OUT_DIR}
for tool in oggdec oggenc; do
    command -v "$tool" >/dev/null || { echo "stage-web-data: $tool is missing (vorbis-tools)" >&2; exit 1; }
done
mkdir -p "$out"
stamp="$out.stamp"
changed=0
[ -e "$stamp" ] || changed=1
# Files that left the data folder leave the package too.
(cd "$out" && find . -type f) | while IFS= read -r f; do
    [ -e "$src/$f" ] || { rm -f "$out/$f"; echo "$f" >> "$out.removed"; }
done
[ -e "$out.removed" ] && { changed=1; rm -f "$out.removed"; }
while IFS= read -r f; do
    dst="$out/$f"
    [ -e "$dst" ] && ! [ "$dst" -ot "$src/$f" ] && continue
    changed=1
    mkdir -p "$(dirname "$dst")"
    case "$f" in
        ./music/*.ogg)
            tmp=$(mktemp --suffix=.wav)
            oggdec -Q -o "$tmp" "$src/$f"
            # A fixed stream serial keeps the package the same on every build.
            oggenc -Q -q 0 -s 1 -o "$dst.part" "$tmp"
            rm -f "$tmp"
            mv "$dst.part" "$dst"
            ;;
        *) cp -p "$src/$f" "$dst" ;;
    esac
done < <(cd "$src" && find . -type f)
# The link step packs the folder; it runs again only when this stamp moves.
[ "$changed" -eq 1 ] && touch "$stamp"
exit 0
