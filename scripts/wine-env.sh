#!/bin/bash
# Starts or stops the environments the Windows tests run in: per slot one
# Xvfb display and one private Wine prefix under the build folder (see
# wine-common.sh). With --keep-server (the test runs) each slot's Wine server
# stays alive between programs instead of starting again for each.
#   wine-env.sh start [--keep-server] BUILD_DIR [SLOTS]
#   wine-env.sh stop BUILD_DIR [SLOTS]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-common.sh"
cmd="${1:-}"
shift
keep_server=""
if [ "${1:-}" = --keep-server ]; then keep_server=1; shift; fi
build="$(cd "${1:-.}" && pwd)"
slots="${2:-1}"
case "$slots" in '' | *[!0-9]* | 0) echo "wine-env: SLOTS must be a positive number" >&2; exit 2 ;; esac

xvfb_alive() {
  [ -f "$1/xvfb.pid" ] && kill -0 "$(cat "$1/xvfb.pid")" 2>/dev/null
}

# start_xvfb DIR: a display of its own for the slot in DIR.
start_xvfb() {
  local dir="$1" n=91
  if xvfb_alive "$dir" && [ -f "$dir/display" ]; then return 0; fi
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  echo $! > "$dir/xvfb.pid"
  echo ":$n" > "$dir/display"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

# start_display SLOT: the slot's folder and its display.
start_display() {
  local dir
  dir="$(qrl_wine_dir "$build" "$1")"
  mkdir -p "$dir"
  if [ -z "${QRL_USE_DISPLAY:-}" ]; then
    start_xvfb "$dir" || return 1
  else
    echo "$DISPLAY" > "$dir/display"
  fi
}

# start_slot SLOT: with its display started, its prefix (slot 0's is made
# by Wine, the others are copies of it: a few seconds instead of half a
# minute each) and a live server with nothing running.
start_slot() {
  local slot="$1"
  qrl_wine_setup_env "$build" "$slot"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    if [ "$slot" = 0 ]; then
      echo "creating Wine prefix $WINEPREFIX"
      "$QRL_WINE" wineboot --init >/dev/null 2>&1
    else
      local first
      first="$(qrl_wine_dir "$build" 0)/prefix"
      echo "copying Wine prefix $first to $WINEPREFIX"
      rm -rf "$WINEPREFIX"
      cp -a "$first" "$WINEPREFIX"
    fi
    "$QRL_WINESERVER" -w
  fi
  [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine prefix $WINEPREFIX was not created" >&2; return 1; }
  # Programs left running by an earlier, interrupted run would steal focus.
  rm -f "$QRL_WINE_DIR/keep-server"
  "$QRL_WINESERVER" -k >/dev/null 2>&1 || true
  "$QRL_WINESERVER" -w >/dev/null 2>&1 || true
  # Wine draws the buttons of a title bar (and of scroll bars and menus)
  # with the Marlett font, which it ships but which this prefix does not
  # find by itself: without it they show as "0 1 r". It is taken from Wine's
  # own files, as a Windows installation has it in its Fonts folder.
  local marlett fonts
  marlett="$(qrl_wine_font marlett.ttf)" || { echo "Wine's marlett.ttf was not found" >&2; return 1; }
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if ! cmp -s "$marlett" "$fonts/marlett.ttf"; then
    mkdir -p "$fonts"
    cp "$marlett" "$fonts/marlett.ttf"
    "$QRL_WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
      /v 'Marlett (TrueType)' /t REG_SZ /d marlett.ttf /f >/dev/null 2>&1
    "$QRL_WINESERVER" -w
  fi
  # Without a window manager, Wine waits two seconds for every hidden
  # "managed" window; unmanaged windows hide at once.
  if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    "$QRL_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    "$QRL_WINESERVER" -w
  fi
  # Wine's HID bus looks for game controllers through SDL hundreds of times
  # a second, in every prefix, for as long as its server lives: a few per
  # cent of a core per slot that the tests need for themselves. They use no
  # game controller.
  if ! grep -q '"Enable SDL"=dword:00000000' "$WINEPREFIX/system.reg" 2>/dev/null; then
    "$QRL_WINE" reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1
    "$QRL_WINESERVER" -w
  fi
  [ -z "$keep_server" ] || qrl_wine_keep_server
  echo "wine environment $slot ready on $DISPLAY"
}

stop_slot() {
  local dir
  dir="$(qrl_wine_dir "$build" "$1")"
  [ -d "$dir" ] || return 0
  qrl_wine_setup_env "$build" "$1"
  "$QRL_WINESERVER" -k >/dev/null 2>&1 || true
  if xvfb_alive "$dir"; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
  rm -f "$dir/xvfb.pid" "$dir/display" "$dir/keep-server"
}

case "$cmd" in
  start)
    # Slot 0 first: the others are copied from its prefix. Their displays
    # one after the other (each takes the first free number), then their Wine
    # sides side by side: each mostly waits for its server and programs.
    { start_display 0 && start_slot 0; } || exit 1
    pids=()
    for slot in $(seq 1 $((slots - 1))); do start_display "$slot" || exit 1; done
    for slot in $(seq 1 $((slots - 1))); do
      start_slot "$slot" &
      pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    exit $status
    ;;
  stop)
    for slot in $(seq 0 $((slots - 1))); do stop_slot "$slot"; done
    ;;
  *) echo "usage: $0 start|stop BUILD_DIR [SLOTS]" >&2; exit 2 ;;
esac
