#!/usr/bin/env bash
# The .deb installs with dpkg, puts the menu entry, icon and metainfo where
# desktops look, and the installed game plays a full run from a folder that
# is not the source tree. A package that was not installed before is removed
# again afterwards.
#   tests/web/deb_test.sh DIST_DIR
set -euo pipefail
dist=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(ls "$dist"/vantorra_*_amd64.deb | head -1)
# The game opens libcurl only when it goes online, so no scan of the binary
# finds it: the package has to name it.
if ! dpkg-deb -f "$deb" Depends | grep -qE '(^|, )libcurl4( |,|$)'; then
    echo "FAIL: the package does not depend on libcurl4: $(dpkg-deb -f "$deb" Depends)"; exit 1
fi
echo "ok: the package depends on libcurl4"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then echo "SKIPPED: installing needs root"; exit 77; fi
    sudo="sudo"
fi
was_installed=0
dpkg-query -W -f='${Status}' vantorra 2>/dev/null | grep -q "install ok installed" && was_installed=1
work=$(mktemp -d)
cleanup() {
    rm -rf "$work"
    [ $was_installed -eq 1 ] || $sudo dpkg -r vantorra >/dev/null 2>&1 || true
}
trap cleanup EXIT

fail=0
# Its library dependencies are already here: the desktop build needs them.
$sudo dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { echo "FAIL: dpkg -i:"; cat "$work/dpkg.log"; exit 1; }
echo "ok: dpkg -i $(basename "$deb")"
for f in /usr/bin/vantorra /usr/share/applications/vantorra.desktop \
         /usr/share/icons/hicolor/256x256/apps/vantorra.png /usr/share/metainfo/vantorra.metainfo.xml \
         /usr/share/vantorra/data/manifest/sounds.json; do
    if [ -e "$f" ]; then echo "ok: installed $f"; else echo "FAIL: $f is missing"; fail=1; fi
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate /usr/share/applications/vantorra.desktop && echo "ok: the menu entry is valid" || fail=1
fi

script="$src/tests/runs/tutorial.txt"
start=$(sed -n '1s/^# room \([A-Za-z0-9_]*\).*/\1/p' "$script")
expect=$(sed -n 's/^# expect \([A-Za-z0-9_]*\).*/\1/p' "$script" | tail -1)
steps=$(grep -v '^#' "$script" | awk 'NF { n += $1 } END { print n + 1 }')
cp "$script" "$work/run.txt"
mkdir "$work/elsewhere"
if (cd "$work/elsewhere" && env -u VANTORRA_DATA vantorra --headless --room "$start" --steps "$steps" \
        --inputs ../run.txt --trace ../trace.jsonl --data-dir ../save >../log 2>&1); then
    last=$(tail -1 "$work/trace.jsonl" | sed -n 's/^{"step":[0-9]*,"room":"\([^"]*\)".*/\1/p')
    if [ "$last" = "$expect" ]; then echo "ok: the installed game plays the tutorial run to $expect"
    else echo "FAIL: the installed game's run ends in '$last', not $expect"; fail=1; fi
else
    echo "FAIL: the installed game stopped:"; tail -5 "$work/log"; fail=1
fi
exit $fail
