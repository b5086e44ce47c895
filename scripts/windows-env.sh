# Sourced by the Windows build and test scripts: where the cache, the
# dependency prefix and the Wine prefix live, and Wine's start and stop.
# The Wine prefix is ours alone, under the cache, never the user's ~/.wine.
vt_cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantorra/windows
export VT_WINDOWS_PREFIX=$vt_cache/prefix
export WINEPREFIX=$vt_cache/wine
export WINEARCH=win64
export WINEDEBUG=-all
# Wine names Linux files in the locale's encoding: UTF-8, so that folders
# with any letters in their names can be reached at all.
export LC_ALL=C.UTF-8
# No Mono or Gecko installer prompts; the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
vt_build_dir=build-windows

vt_wine_boot() {
  if [ ! -f "$WINEPREFIX/.booted" ]; then
    mkdir -p "$WINEPREFIX"
    # Without a display the first start of a prefix only needs its files.
    env -u DISPLAY wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    touch "$WINEPREFIX/.booted"
  fi
}

# Ends this prefix's Wine server (and with it every Wine process in it).
vt_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
}

# Moves this script's Wine work into a copy of the booted prefix at DIR. A
# prefix has one server, and stopping it ends every program in it: two
# checkouts building or testing at once on one machine would otherwise end
# each other's runs, and a game ended that way exits 0 with its trace cut
# short.
vt_wine_private() {
  cp -a "$WINEPREFIX" "$1"
  export WINEPREFIX=$1
}
