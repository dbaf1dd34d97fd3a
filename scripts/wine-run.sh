#!/bin/bash
# Runs one Windows program under Wine, with the build's private prefix and
# display, bounded in time.
#   wine-run.sh [--build BUILD_DIR] [--timeout SECONDS] [--] PROGRAM [ARGS...]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-common.sh"
build="${QRL_BUILD:-$here/../build/win}"
timeout_s=120
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --timeout) timeout_s="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
qrl_wine_setup_env "$(cd "$build" && pwd)"
timeout -k 5 "$timeout_s" "$QRL_WINE" "$@"
status=$?
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  # A program that ran out of time may have left children (a setup window
  # waiting for a person); end every process of the prefix so that the next
  # test starts clean.
  echo "wine-run: time limit of ${timeout_s}s reached: $*" >&2
  "$QRL_WINESERVER" -k >/dev/null 2>&1 || true
  "$QRL_WINESERVER" -w >/dev/null 2>&1 || true
fi
exit $status
