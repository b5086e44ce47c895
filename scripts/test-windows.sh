#!/usr/bin/env bash
# make windows-test: the Windows build's tests under Wine. The GoogleTest
# suite and the headless script tests; the windowed smoke test under Xvfb;
# the full-run scripts and a tour of level_template with traces that must be
# byte-identical to the Linux build's; and the zip unpacked into a folder
# whose path holds non-ASCII letters, the game run from there.
#
# Usage: test-windows.sh [JOBS]   (after make build and make windows)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
# shellcheck source=windows-env.sh
. scripts/windows-env.sh
linux_game=$PWD/build/vantorra
win_game=$PWD/$vt_build_dir/vantorra-wine
for f in "$linux_game" "$win_game" dist/vantorra-windows-x64.zip; do
  [ -e "$f" ] || { echo "windows-test: $f is missing (make build windows first)"; exit 1; }
done

work=$(mktemp -d)
vt_wine_boot
vt_wine_private "$work/wine" || { rm -rf "$work"; exit 1; }
trap 'vt_wine_stop; rm -rf "$work"' EXIT
failed=0

# (The check of the committed sound files runs on Linux only: it reads
# data, not the Windows build.)
echo "== GoogleTest suite and script tests under Wine"
# With many tests starting at once, Wine now and then ends a process before
# it runs a line (no output at all); such a test gets one more try. A test
# that fails twice fails the run.
(cd "$vt_build_dir" && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ctest --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2 \
  -E '^(script\.(smoke|watch)_window|audio\.check)$') || failed=1
# Wine picks its window driver when the prefix's server starts: each
# windowed test gets a server of its own, started on the virtual display
# (on one started without a display the window never has the focus, and the
# game pauses as for a player who turned away).
vt_wine_stop

echo "== windowed tests under Wine and Xvfb"
(cd "$vt_build_dir" && ctest --output-on-failure --timeout 600 -R '^script\.smoke_window$') || failed=1
vt_wine_stop
(cd "$vt_build_dir" && ctest --output-on-failure --timeout 600 -R '^script\.watch_window$') || failed=1
vt_wine_stop

# trace_pair NAME ARGS...: the same run on both builds, traces compared.
trace_pair() {
  local name=$1; shift
  "$linux_game" --headless --data-dir "$work/linux-$name" --trace "$work/$name.linux.jsonl" "$@" \
    >/dev/null 2>&1 || { echo "FAIL: $name: the Linux build stopped"; failed=1; return; }
  "$win_game" --headless --data-dir "$work/windows-$name" --trace "$work/$name.windows.jsonl" "$@" \
    >/dev/null 2>&1 || { echo "FAIL: $name: the Windows build stopped"; failed=1; return; }
  if cmp -s "$work/$name.linux.jsonl" "$work/$name.windows.jsonl"; then
    echo "ok: $name: $(wc -l < "$work/$name.linux.jsonl") steps, identical traces"
  else
    echo "FAIL: $name: the traces differ:"
    cmp "$work/$name.linux.jsonl" "$work/$name.windows.jsonl" || true
    failed=1
  fi
}

echo "== traces of the Windows build against the Linux build's"
tour=tests/fixtures/inputs/template_tour.txt
trace_pair level_template --game-data data --room level_template --inputs "$tour" --steps 400 --seed 7
for script in tests/runs/*.txt; do
  name=$(basename "$script" .txt)
  start=$(sed -n '1s/^# room \([A-Za-z0-9_]*\).*/\1/p' "$script")
  steps=$(grep -v '^#' "$script" | awk 'NF { n += $1 } END { print n + 1 }')
  trace_pair "$name" --game-data data --room "$start" --inputs "$script" --steps "$steps"
done
if cmp -s "$work/linux-level_template/saveDataVT.ini" "$work/windows-level_template/saveDataVT.ini"; then
  echo "ok: the settings files are byte-identical"
else
  echo "FAIL: the settings files differ"; failed=1
fi

echo "== the zip, unpacked where the path holds non-ASCII letters"
place="$work/Spiele – Grüße 日本"
mkdir -p "$place"
unzip -q dist/vantorra-windows-x64.zip -d "$place"
settings="$place/Einstellungen ü"
# No --game-data: the game finds the data beside its own exe.
if wine "$place/Vantorra/vantorra.exe" --headless --room level_template --inputs "$tour" \
     --steps 400 --seed 7 --data-dir "$settings" --trace "$place/trace.jsonl" >"$work/zip.log" 2>&1 \
   && cmp -s "$place/trace.jsonl" "$work/level_template.linux.jsonl" \
   && [ -s "$settings/saveDataVT.ini" ]; then
  echo "ok: the unpacked game ran from '$place' and saved its settings there"
else
  echo "FAIL: the unpacked game did not run from a non-ASCII folder:"; tail -5 "$work/zip.log"; failed=1
fi

[ "$failed" -eq 0 ] && echo "windows-test: all passed" || echo "windows-test: FAILED"
exit "$failed"
