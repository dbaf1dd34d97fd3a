#!/bin/bash
# Runs one Windows program under Wine, in the build's Wine environment of
# this process's slot (see wine-common.sh) or in the one of --wine-dir (a
# folder with prefix/ and display), bounded in time.
#   wine-run.sh [--build BUILD_DIR | --wine-dir DIR] [--timeout SECONDS] [--] PROGRAM [ARGS...]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-common.sh"
build="${QRL_BUILD:-$here/../build/win}"
timeout_s=120
wine_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --wine-dir) wine_dir="$2"; shift 2 ;;
    --timeout) timeout_s="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ -n "$wine_dir" ]; then
  qrl_wine_use_dir "$(cd "$wine_dir" && pwd)"
else
  qrl_wine_setup_env "$(cd "$build" && pwd)"
fi
timeout -k 5 "$timeout_s" "$QRL_WINE" "$@"
status=$?
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  # A program that ran out of time may have left children (a setup window
  # waiting for a person); end every process of the prefix so that the next
  # test starts clean. Only this slot's prefix: other tests run in theirs.
  echo "wine-run: time limit of ${timeout_s}s reached: $*" >&2
  qrl_wine_end_all
fi
exit $status
