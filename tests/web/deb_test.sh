#!/usr/bin/env bash
# The .deb passes lintian without an error, installs with dpkg, puts the
# menu entry, icon, metainfo, manual page, copyright and changelog where
# desktops and Debian look (the first two valid), and the installed game
# plays a full run from a folder that is not the source tree. Every package
# in DIST_DIR carries the licence. A package that was not installed before
# is removed again afterwards.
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
fail=0
for tool in lintian appstreamcli desktop-file-validate unzip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-web-deps.sh installs it)"; exit 1; }
done
# lintian refuses nothing but says so when run as root.
if lintian --tag-display-limit 0 "$deb" >"$dist/lintian.log" 2>&1 || ! grep -q '^E:' "$dist/lintian.log"; then
    echo "ok: lintian reports no error ($(grep -c '^[WI]:' "$dist/lintian.log" || true) warnings and notes)"
else
    echo "FAIL: lintian:"; grep '^E:' "$dist/lintian.log"; fail=1
fi
# The licence in every package, and the notices of what others made.
for zip in "$dist"/vantorra-web.zip "$dist"/vantorra-windows-x64.zip; do
    [ -f "$zip" ] || continue
    names=$(unzip -Z1 "$zip")
    for f in LICENSE NOTICES; do
        if printf '%s\n' "$names" | grep -qE "(^|/)$f(\.txt)?\$"; then echo "ok: $(basename "$zip") holds $f"
        else echo "FAIL: $(basename "$zip") has no $f"; fail=1; fi
    done
    if printf '%s\n' "$names" | grep -q '^\(Vantorra/\)\{0,1\}licenses/SDL2/'; then echo "ok: $(basename "$zip") holds SDL2's licence"
    else echo "FAIL: $(basename "$zip") has no licenses/SDL2/"; fail=1; fi
done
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

# Its library dependencies are already here: the desktop build needs them.
$sudo dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { echo "FAIL: dpkg -i:"; cat "$work/dpkg.log"; exit 1; }
echo "ok: dpkg -i $(basename "$deb")"
metainfo=/usr/share/metainfo/org.vantorra.Vantorra.metainfo.xml
for f in /usr/games/vantorra /usr/share/applications/vantorra.desktop \
         /usr/share/icons/hicolor/256x256/apps/vantorra.png $metainfo \
         /usr/share/man/man6/vantorra.6.gz /usr/share/doc/vantorra/copyright \
         /usr/share/doc/vantorra/changelog.gz /usr/share/vantorra/data/manifest/sounds.json; do
    if [ -e "$f" ]; then echo "ok: installed $f"; else echo "FAIL: $f is missing"; fail=1; fi
done
desktop-file-validate /usr/share/applications/vantorra.desktop && echo "ok: the menu entry is valid" || fail=1
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 && echo "ok: the metainfo is valid" ||
    { echo "FAIL: appstreamcli validate:"; cat "$work/appstream.log"; fail=1; }
# The manual page lists every option of --help.
lacks=0
for o in $(/usr/games/vantorra --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
    zcat /usr/share/man/man6/vantorra.6.gz | sed 's/\\-/-/g' | grep -q -- "$o" || { echo "FAIL: the manual page lacks $o"; lacks=1; }
done
if [ "$lacks" = 0 ]; then echo "ok: the manual page lists the options of --help"; else fail=1; fi

script="$src/tests/runs/tutorial.txt"
start=$(sed -n '1s/^# room \([A-Za-z0-9_]*\).*/\1/p' "$script")
expect=$(sed -n 's/^# expect \([A-Za-z0-9_]*\).*/\1/p' "$script" | tail -1)
steps=$(grep -v '^#' "$script" | awk 'NF { n += $1 } END { print n + 1 }')
cp "$script" "$work/run.txt"
mkdir "$work/elsewhere"
if (cd "$work/elsewhere" && env -u VANTORRA_DATA /usr/games/vantorra --headless --room "$start" --steps "$steps" \
        --inputs ../run.txt --trace ../trace.jsonl --data-dir ../save >../log 2>&1); then
    last=$(tail -1 "$work/trace.jsonl" | sed -n 's/^{"step":[0-9]*,"room":"\([^"]*\)".*/\1/p')
    if [ "$last" = "$expect" ]; then echo "ok: the installed game plays the tutorial run to $expect"
    else echo "FAIL: the installed game's run ends in '$last', not $expect"; fail=1; fi
else
    echo "FAIL: the installed game stopped:"; tail -5 "$work/log"; fail=1
fi
exit $fail
