#!/bin/bash
# Starts or stops the environment the Windows tests run in: one Xvfb display
# and one private Wine prefix under the build folder.
#   wine-env.sh start BUILD_DIR    wine-env.sh stop BUILD_DIR
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-common.sh"
cmd="$1"; build="$(cd "$2" && pwd)"
mkdir -p "$build/wine"

xvfb_alive() {
  [ -f "$build/wine/xvfb.pid" ] && kill -0 "$(cat "$build/wine/xvfb.pid")" 2>/dev/null
}

start_xvfb() {
  if xvfb_alive && [ -f "$build/wine/display" ]; then return 0; fi
  local n=91
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  echo $! > "$build/wine/xvfb.pid"
  echo ":$n" > "$build/wine/display"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

case "$cmd" in
  start)
    if [ -z "${QRL_USE_DISPLAY:-}" ]; then
      start_xvfb || exit 1
    else
      echo "$DISPLAY" > "$build/wine/display"
    fi
    qrl_wine_setup_env "$build"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "creating Wine prefix $WINEPREFIX"
      "$QRL_WINE" wineboot --init >/dev/null 2>&1
      "$QRL_WINESERVER" -w
    fi
    [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine prefix was not created" >&2; exit 1; }
    # Programs left running by an earlier, interrupted run would steal focus.
    "$QRL_WINESERVER" -k >/dev/null 2>&1 || true
    "$QRL_WINESERVER" -w >/dev/null 2>&1 || true
    # Without a window manager, Wine waits two seconds for every hidden
    # "managed" window; unmanaged windows hide at once.
    if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
      "$QRL_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
      "$QRL_WINESERVER" -w
    fi
    echo "wine environment ready on $DISPLAY"
    ;;
  stop)
    qrl_wine_setup_env "$build"
    "$QRL_WINESERVER" -k >/dev/null 2>&1 || true
    if xvfb_alive; then kill "$(cat "$build/wine/xvfb.pid")" 2>/dev/null || true; fi
    rm -f "$build/wine/xvfb.pid" "$build/wine/display"
    ;;
  *) echo "usage: $0 start|stop BUILD_DIR" >&2; exit 2 ;;
esac
