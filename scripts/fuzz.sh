#!/bin/bash
# Builds the fuzz targets of tests/fuzz with libFuzzer and the sanitizers into
# build/fuzz and runs one of them for a while. New inputs that reach new code
# are merged into tests/fuzz/corpus/TARGET; crashes are left in build/fuzz.
#   scripts/fuzz.sh TARGET [SECONDS]     (TARGET: archive_walker, ...)
#   scripts/fuzz.sh --list
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
targets=$(cd tests/fuzz && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
if [ "${1:-}" = "--list" ] || [ $# -lt 1 ]; then
  echo "fuzz targets:" $targets
  [ $# -ge 1 ] || { echo "usage: scripts/fuzz.sh TARGET [SECONDS]" >&2; exit 2; }
  exit 0
fi
target="$1"
seconds="${2:-60}"
src="tests/fuzz/${target}_fuzz.cpp"
[ -f "$src" ] || { echo "fuzz: no target $target (have: $targets)" >&2; exit 2; }

missing=()
for p in clang libclang-rt-14-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
cxx=clang++
command -v "$cxx" >/dev/null || cxx=clang++-14

out="build/fuzz"
mkdir -p "$out/work/$target" "tests/fuzz/corpus/$target"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc "$src" src/core/*.cpp -o "$out/$target"

# Fuzz in a work corpus seeded with the checked-in one, then keep only the
# inputs that add coverage.
cd "$out"
"./$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$target-" \
  "work/$target" "$root/tests/fuzz/corpus/$target"
"./$target" -merge=1 -use_counters=0 -use_cmp=0 "$root/tests/fuzz/corpus/$target" "work/$target" 2>&1 | tail -1
echo "fuzz: $target ran ${seconds}s; corpus: $(ls "$root/tests/fuzz/corpus/$target" | wc -l) files"
