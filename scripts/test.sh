#!/bin/bash
# Installs what is missing, builds both presets and runs the tests, host and
# Windows (under Wine, side by side in separate Wine environments). Ends with
# one summary line: the cases counted and the time taken.
#   scripts/test.sh           every tier: host, win, e2e and hostile
#   scripts/test.sh --quick   the host and Windows unit tiers only (host, win)
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
started=$SECONDS
quick=""
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
scripts/install-deps.sh || { echo "tests: 0 passed, 1 failed (dependencies)"; exit 1; }
. scripts/win-preset.sh
win_preset="$(qrl_win_test_preset)"
jobs="$(nproc)"
status=0
# Each preset with what it must build: everything, except that the 32-bit
# build is only its setup.exe (which the host tests read) where the Windows
# tests run on the x86_64 build.
builds=("host:" "win:")
[ "$win_preset" = win ] || builds=("host:" "win:setup" "$win_preset:")
for build in "${builds[@]}"; do
  preset="${build%%:*}"
  target=()
  [ -z "${build#*:}" ] || target=(--target "${build#*:}")
  if ! { qrl_configure "$preset" && cmake --build --preset "$preset" -j "$jobs" "${target[@]}"; }; then
    echo "build of preset $preset failed"
    echo "tests: 0 passed, 1 failed (build)"
    exit 1
  fi
done
tests_started=$SECONDS
tiers=()
[ -z "$quick" ] || tiers=(-L "^(host|win)$")
for preset in host "$win_preset"; do
  rm -rf "build/$preset/test-results"
  mkdir -p "build/$preset/test-results"
done
# The host tests work the processor while the Windows tests mostly wait for
# windows and programs: both run at once, the host's report shown after.
host_log="build/host/test-results/ctest.log"
ctest --preset host "${tiers[@]}" --output-junit "$root/build/host/test-results/ctest-junit.xml" >"$host_log" 2>&1 &
host_pid=$!
ctest --preset "$win_preset" "${tiers[@]}" \
  --output-junit "$root/build/$win_preset/test-results/ctest-junit.xml" || status=1
wait "$host_pid" || status=1
cat "$host_log"
python3 scripts/summarize-tests.py --seconds $((SECONDS - started)) --test-seconds $((SECONDS - tests_started)) \
  build/host/test-results "build/$win_preset/test-results" || status=1
exit $status
