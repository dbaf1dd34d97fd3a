# Shared settings for running the Windows build under Wine. Sourced, not run.
qrl_wine_setup_env() {
  local build="$1"
  export WINEPREFIX="$build/wine/prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  if [ -f "$build/wine/display" ]; then
    DISPLAY="$(cat "$build/wine/display")"
    export DISPLAY
  fi
  if [ -x /usr/lib/wine/wine64 ]; then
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
