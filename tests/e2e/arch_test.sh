#!/bin/bash
# The setup's bitness and what it loads: arch_test.sh CASE
#   roundtrip32-vN  (N = 7, 14, 16: one version of each IDE family) a silent
#                   installation and the entry's quiet uninstall in a 32-bit
#                   prefix (WINEARCH=win32: 32-bit Windows, one registry
#                   view): the IDE's keys, the installed-programs entry, the
#                   user's PATH and the files are in place between, and all as
#                   before after
#   planted         comctl32.dll and msimg32.dll planted beside the setup,
#                   with Wine told to prefer DLLs of the program's folder for
#                   those names: a program that imports them loads both; the
#                   setup, through an installation with its progress window,
#                   loads neither
set -u
. "$QRL_SOURCE/tests/e2e/lib.sh"
case_name="$1"
e2e_init "arch-$case_name"
E2E_TIMEOUT=30

# The 32-bit environment: its own prefix, made once, on this slot's display.
# The environment folder's file "arch" makes wine-common.sh run it as win32.
use_win32_prefix() {
  local dir="$E2E_BUILD/arch32/wine"
  mkdir -p "$dir"
  echo win32 >"$dir/arch"
  cp "$QRL_WINE_DIR/display" "$dir/display" 2>/dev/null
  if [ ! -f "$dir/prefix/system.reg" ]; then
    e2e_log "creating the 32-bit prefix $dir/prefix"
    (qrl_wine_use_dir "$dir" && "$QRL_WINE" wineboot --init >/dev/null 2>&1 && "$QRL_WINESERVER" -w)
    [ -f "$dir/prefix/system.reg" ] || e2e_fail "the 32-bit prefix was not made"
    grep -q '^#arch=win32' "$dir/prefix/system.reg" || e2e_fail "the prefix made is not a 32-bit one"
  fi
  E2E_WINE_BUILD="$E2E_BUILD/arch32"
  export E2E_WINE_BUILD
  # Whatever ends this test ends the programs of that prefix too.
  trap '(qrl_wine_use_dir "$E2E_WINE_BUILD/wine" && "$QRL_WINESERVER" -k) >/dev/null 2>&1; e2e_finish' EXIT
}

case "$case_name" in
roundtrip32-v*) use_win32_prefix ;;
planted) ;;
*) e2e_fail "unknown case $case_name" ;;
esac
. "$QRL_SOURCE/tests/e2e/install_lib.sh"

# The IDE's keys, the entry, the user's PATH and the files under the IDE's
# and the installation's folders.
arch_snapshot() {
  local base
  for base in "$root_unix" "$(e2e_unix_path 'C:\Vantora')"; do
    [ -d "$base" ] || continue
    (cd "$base" && find . -type d | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
  done
  ide_out export --version "$1"
  entry "$1"
  dump "$1" | grep -F 'HKCU\Environment\PATH='
}

roundtrip() {
  local v="$1"
  clean_version "$v"
  rm -rf "$root_unix"
  clean_work_dirs
  seed_ide "$v"
  arch_snapshot "$v" >"$work/before.txt"
  e2e_start "$(pack_setup "$v")" /VERYSILENT /SUPPRESSMSGBOXES
  e2e_expect_exit 0 120
  check_installation "$v" XCmpCol XDemoGrid XDemoEdit
  [ "$(entry_value "$v" DisplayName)" = "QRL Library para $(display_name "$v")" ] || e2e_fail "no entry: $(entry "$v")"
  start_command "$(entry_value "$v" QuietUninstallString)"
  e2e_expect_exit 0 120
  local waited=0
  while [ -n "$(work_dirs)" ] && [ "$waited" -lt 600 ]; do sleep 0.1; waited=$((waited + 1)); done
  [ -z "$(work_dirs)" ] || e2e_fail "left in the temporary folder: $(work_dirs)"
  arch_snapshot "$v" >"$work/after.txt"
  if ! cmp -s "$work/before.txt" "$work/after.txt"; then
    diff "$work/before.txt" "$work/after.txt" >&2
    e2e_fail "the uninstallation did not restore everything"
  fi
  clean_version "$v"
}

planted() {
  local dir="$work/downloads" dll
  rm -rf "$dir"
  mkdir -p "$dir"
  for dll in comctl32 msimg32; do
    cp "$E2E_BUILD/hostile/planted-$dll/$dll.dll" "$dir/" || e2e_fail "the planted $dll.dll is not built"
  done
  export QRL_WINE_OVERRIDES="comctl32,msimg32=n,b"
  # The trap works: a program that imports both loads the planted copies.
  cp "$E2E_BUILD/hostile/planted_importer.exe" "$dir/"
  e2e_wine "$dir/planted_importer.exe" >/dev/null 2>&1
  for dll in comctl32 msimg32; do
    [ -f "$dir/$dll.loaded" ] || e2e_fail "the planted $dll.dll is not loaded even by a program that imports it"
  done
  rm -f "$dir"/*.loaded "$dir/planted_importer.exe"
  # The setup, through a whole installation whose progress window is a
  # common control, loads neither.
  clean_version 7
  clean_work_dirs
  seed_ide 7
  cp "$(pack_setup 7)" "$dir/setup.exe"
  e2e_start "$dir/setup.exe" /SILENT /SUPPRESSMSGBOXES
  e2e_expect_exit 0 120
  check_installation 7 XCmpCol XDemoGrid XDemoEdit
  for dll in comctl32 msimg32; do
    [ ! -f "$dir/$dll.loaded" ] || e2e_fail "the setup loaded the $dll.dll planted beside it"
  done
  unset QRL_WINE_OVERRIDES
  clean_version 7
}

case "$case_name" in
roundtrip32-v*) roundtrip "${case_name#roundtrip32-v}" ;;
planted) planted ;;
esac
rm -rf "$root_unix"
e2e_log "passed"
