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
exec timeout -k 5 "$timeout_s" "$QRL_WINE" "$@"
