# Shared settings for running the Windows build under Wine. Sourced, not run.
#
# The Windows tests run side by side, each in a Wine environment of its own:
# a slot, with its own prefix and Xvfb display, in BUILD/wine (slot 0, also
# the demo's and the benchmarks') or BUILD/wine-N. ctest names a test's slot
# in CTEST_RESOURCE_GROUP_0_WINE ("id:N,slots:1"); outside ctest QRL_WINE_SLOT
# may name one; otherwise it is slot 0.

# The slot this process runs in (a number; anything else counts as 0).
qrl_wine_slot() {
  local slot="${QRL_WINE_SLOT:-0}" group="${CTEST_RESOURCE_GROUP_0_WINE:-}"
  if [ -n "$group" ]; then
    group="${group#id:}"
    slot="${group%%,*}"
  fi
  case "$slot" in '' | *[!0-9]*) slot=0 ;; esac
  echo "$slot"
}

# qrl_wine_dir BUILD [SLOT]: the folder of a slot's environment.
qrl_wine_dir() {
  local slot="${2:-$(qrl_wine_slot)}"
  if [ "$slot" = 0 ]; then echo "$1/wine"; else echo "$1/wine-$slot"; fi
}

# qrl_wine_setup_env BUILD [SLOT]: WINEPREFIX, DISPLAY and the rest for a slot.
qrl_wine_setup_env() {
  qrl_wine_use_dir "$(qrl_wine_dir "$1" "${2:-$(qrl_wine_slot)}")"
}

# qrl_wine_use_dir DIR: the same for the environment in DIR (DIR/prefix,
# DIR/display), a slot's or another.
qrl_wine_use_dir() {
  QRL_WINE_DIR="$1"
  export QRL_WINE_DIR
  export WINEPREFIX="$QRL_WINE_DIR/prefix"
  export WINEDEBUG=-all
  # QRL_WINE_OVERRIDES adds a test's own, e.g. "comctl32=n,b".
  export WINEDLLOVERRIDES="mscoree,mshtml=${QRL_WINE_OVERRIDES:+;$QRL_WINE_OVERRIDES}"
  # An environment whose file "arch" says win32 is a 32-bit Windows.
  export WINEARCH=win64
  if [ "$(cat "$QRL_WINE_DIR/arch" 2>/dev/null)" = win32 ]; then WINEARCH=win32; fi
  if [ -f "$QRL_WINE_DIR/display" ]; then
    DISPLAY="$(cat "$QRL_WINE_DIR/display")"
    export DISPLAY
  fi
  if [ "$WINEARCH" = win32 ]; then
    QRL_WINE=wine
  elif [ -x /usr/lib/wine/wine64 ]; then
    QRL_WINE=/usr/lib/wine/wine64
  else
    QRL_WINE=wine
  fi
  if [ -x /usr/lib/wine/wineserver64 ]; then
    QRL_WINESERVER=/usr/lib/wine/wineserver64
  else
    QRL_WINESERVER=wineserver
  fi
  export QRL_WINE QRL_WINESERVER
}

# Keeps the prefix's Wine server (and the system processes it starts) alive
# between programs for a minute: starting them again for each test program
# costs seconds. The slot remembers it until it is stopped. The system
# processes are started here, with nothing for input and output: started by
# a test's program they would hold ctest's output pipe of that test, and
# ctest would wait for them to end.
qrl_wine_keep_server() {
  touch "$QRL_WINE_DIR/keep-server"
  "$QRL_WINESERVER" -p60 </dev/null >/dev/null 2>&1 || true
  "$QRL_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Ends every process of the prefix (a program left waiting for a person),
# then, where the slot keeps its server, starts a fresh one.
qrl_wine_end_all() {
  "$QRL_WINESERVER" -k >/dev/null 2>&1 || true
  "$QRL_WINESERVER" -w >/dev/null 2>&1 || true
  [ ! -f "$QRL_WINE_DIR/keep-server" ] || qrl_wine_keep_server
}

# The path of a font that Wine ships (fonts-wine), for a prefix that does not
# find Wine's own font folder; fails when there is none.
qrl_wine_font() {
  local dir
  for dir in /usr/share/wine/fonts /usr/lib/wine/fonts /usr/local/share/wine/fonts; do
    [ -f "$dir/$1" ] && { echo "$dir/$1"; return 0; }
  done
  return 1
}
