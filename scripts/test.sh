#!/bin/bash
# Installs what is missing, builds both presets and runs every test, host and
# Windows (under Wine). Ends with one summary line.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh || { echo "tests: 0 passed, 1 failed (dependencies)"; exit 1; }
jobs="$(nproc)"
status=0
for preset in host win; do
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs"; }; then
    echo "build of preset $preset failed"
    echo "tests: 0 passed, 1 failed (build)"
    exit 1
  fi
done
for preset in host win; do
  rm -rf "build/$preset/test-results"
  mkdir -p "build/$preset/test-results"
  ctest --preset "$preset" --output-junit "$root/build/$preset/test-results/ctest-junit.xml" || status=1
done
python3 scripts/summarize-tests.py build/host/test-results build/win/test-results || status=1
exit $status
