#!/bin/bash
# The setup's main job on its embedded demo: builds the program, packs the
# demo library into a setup with qrlpack, lists and verifies it, and runs it
# under Wine (on your display when there is one, else under Xvfb).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
for preset in host win; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done
build="$root/build/win"
demo="$root/build/demo/setup-demo.exe"
mkdir -p "$(dirname "$demo")"
qrlpack="$root/build/host/qrlpack"
"$qrlpack" build --stub "$build/setup.exe" --descriptor demo/Instalar.inf --out "$demo" demo/library
"$qrlpack" list "$demo"
"$qrlpack" verify "$demo"
if [ -n "${DISPLAY:-}" ]; then export QRL_USE_DISPLAY=1; fi
scripts/wine-env.sh start "$build"
trap 'scripts/wine-env.sh stop "$build"' EXIT
scripts/wine-run.sh --build "$build" --timeout 600 -- "$demo"
echo "demo: $(basename "$demo") ran and ended"
