# Whole installations into the substitute IDE: the setups packed per version,
# the IDE seeded as an installed one looks, the wizard walked to "&Instalar",
# and what a finished installation must have left. Sourced by the end-to-end
# tests after lib.sh and e2e_init.
work="$E2E_SHOTS/work"
rm -rf "$work"
mkdir -p "$work"
# The default destinations lie under C:\Vantora: a test starts without it,
# whatever an earlier test in the slot left, so that what an installation
# records as made by it does not depend on the order of the tests.
rm -rf "$(e2e_prefix)/drive_c/Vantora"
# Packed setups are shared by the cases of one version.
packs="$E2E_BUILD/e2e-shots/install-packs"
mkdir -p "$packs"

dump() { ide_out dump --version "$1"; }

# The setup's log of a case that asks for one (/LOG=$log_win), shown when a
# check of it or of the exit code fails.
log_unix="$work/setup.log"
log_win="$(e2e_win_path "$log_unix")"
show_log() { [ -f "$log_unix" ] && sed 's/^/  log| /' "$log_unix" >&2; }
expect_log() { grep -qF -- "$1" "$log_unix" || { show_log; e2e_fail "the log lacks: $1"; }; }
# expect_code CODE WHAT: the program's exit code (E2E_EXIT) is CODE.
expect_code() {
  [ "$E2E_EXIT" = "$1" ] || { show_log; e2e_fail "$2: exit code $E2E_EXIT, expected $1"; }
}

display_name() {
  case "$1" in
  3 | 4 | 5 | 6 | 7) echo "Delphi $1" ;; 9) echo "Delphi 2005" ;; 10) echo "Delphi 2006" ;;
  11) echo "Delphi 2007" ;; 12) echo "Delphi 2009" ;; 14) echo "Delphi 2010" ;; 15) echo "Delphi XE" ;;
  16) echo "Delphi XE2" ;; *) e2e_fail "no name for version $1" ;;
  esac
}

# make_library VERSION VARIANT DIR: the demo library in DIR, its package
# files named for VERSION, and its descriptor in DIR.inf. VARIANT "fill" adds
# many small design units (a copy long enough to interrupt), "badcfg" a
# runtime configuration with a switch that cannot be filled, "plain" nothing.
make_library() {
  local v="$1" variant="$2" lib="$3" f name
  rm -rf "$lib"
  mkdir -p "$lib"
  for f in "$E2E_SOURCE"/demo/library/*; do
    name="$(basename "$f" | sed "s/QRLLib140/QRLLib${v}0/; s/QRLDsg140/QRLDsg${v}0/")"
    sed "s/QRLLib140/QRLLib${v}0/g; s/QRLDsg140/QRLDsg${v}0/g" "$f" >"$lib/$name"
  done
  case "$variant" in
  fill)
    for i in $(seq -w 1 1500); do printf 'unit XFill%sDsg;\r\n' "$i" >"$lib/XFill${i}Dsg.pas"; done
    ;;
  badcfg) printf -- '-LE"%%s"\r\n-LN"%%s"\r\n-K%%d\r\n' >"$lib/QRLLib${v}0.cfg" ;;
  esac
  sed "s/^Version=[0-9]*/Version=$v/" "$E2E_SOURCE/demo/Instalar.inf" >"$lib.inf"
}

# pack_setup VERSION [VARIANT]: the library of make_library as the setup for
# VERSION. Echoes the setup's path.
pack_setup() {
  local v="$1" variant="${2:-plain}" out lib
  out="$packs/setup-$v-$variant.exe"
  if [ -f "$out" ] && [ "$out" -nt "$E2E_BUILD/setup.exe" ] && [ "$out" -nt "$0" ] && [ "$out" -nt "${BASH_SOURCE[0]}" ]; then
    echo "$out"
    return
  fi
  # Made under names of this process and moved into place at once: cases
  # running side by side may pack the same setup.
  lib="$packs/lib-$v-$variant.$$"
  make_library "$v" "$variant" "$lib"
  local host_pack="$E2E_SOURCE/build/host/qrlpack"
  if [ -x "$host_pack" ]; then
    "$host_pack" build --stub "$E2E_BUILD/setup.exe" --descriptor "$lib.inf" --out "$lib.exe" "$lib" \
      >/dev/null || e2e_fail "qrlpack"
  else
    e2e_wine "$E2E_BUILD/qrlpack.exe" build --stub "$(e2e_win_path "$E2E_BUILD/setup.exe")" \
      --descriptor "$(e2e_win_path "$lib.inf")" --out "$(e2e_win_path "$lib.exe")" \
      "$(e2e_win_path "$lib")" >/dev/null || e2e_fail "qrlpack"
  fi
  mv -f "$lib.exe" "$out" || e2e_fail "could not move the packed setup into place"
  rm -rf "$lib" "$lib.inf"
  echo "$out"
}

# The IDE of a version as an installed one looks: its folder, the output
# folders with the version's macro, an older search path and, for 6, 7, 10
# and 15, the library's folder inside the IDE's folder from an earlier run.
root_unix="$work/ide"
root_win="$(e2e_win_path "$root_unix")"
seed_ide() {
  local v="$1"
  shift
  mkdir -p "$root_unix/bin"
  case "$v" in
  3) ide seed --version 3 --root "$root_win" --search-path 'C:\D3\Lib' "$@" ;;
  4) ide seed --version 4 --root "$root_win" --search-path '$(DELPHI)\Lib' "$@" ;;
  5) ide seed --version 5 --root "$root_win" --dpl-output '$(DELPHI)\Projects\Bpl' "$@" ;;
  6) ide seed --version 6 --root "$root_win" --pathqrl "$root_win\\QRLComps" \
    --dpl-output '$(DELPHI)\Projects\Bpl' --dcp-output '$(DELPHI)\Dcp' --search-path '$(DELPHI)\Lib' "$@" ;;
  7) ide seed --version 7 --root "$root_win" --pathqrl "$root_win\\QRLComps" \
    --dpl-output '$(DELPHI)\Projects\Bpl' --search-path '$(DELPHI)\Lib;$(DELPHI)\Bin' "$@" ;;
  9) ide seed --version 9 --root "$root_win" --env-path "$root_win\\Projects\\Bpl" \
    --dpl-output '$(BDSPROJECTSDIR)\Bpl' --search-path '$(BDS)\lib' "$@" ;;
  10) ide seed --version 10 --root "$root_win" --pathqrl "$root_win\\QRLComps" \
    --env-path "$root_win\\Projects\\Bpl" --dpl-output '$(BDSPROJECTSDIR)\Bpl' \
    --dcp-output '$(BDSPROJECTSDIR)\Dcp' --search-path '$(BDS)\lib;' "$@" ;;
  11) ide seed --version 11 --root "$root_win" --bdscommondir "$root_win\\Common" \
    --dpl-output '$(BDSCOMMONDIR)\Bpl' --dcp-output '$(BDSCOMMONDIR)\Dcp' "$@" ;;
  12) ide seed --version 12 --root "$root_win" --common-docs "$root_win\\Docs" \
    --dpl-output '$(BDSCOMMONDIR)\Bpl' --dcp-output '$(BDSCOMMONDIR)\Dcp' "$@" ;;
  14) ide seed --version 14 --root "$root_win" --common-docs "$root_win\\Docs" \
    --dpl-output '$(BDSCOMMONDIR)\Bpl' --dcp-output '$(BDSCOMMONDIR)\Dcp' \
    --search-path '$(BDS)\lib' "$@" ;;
  15) ide seed --version 15 --root "$root_win" --pathqrl "$root_win\\QRLComps" --common-docs "$root_win\\Docs" \
    --dpl-output '$(BDSCOMMONDIR)\Bpl' --search-path '$(BDS)\lib' "$@" ;;
  16) ide seed --version 16 --root "$root_win" --common-docs "$root_win\\Docs" \
    --dpl-output '$(BDSCOMMONDIR)\Bpl' --dcp-output '$(BDSCOMMONDIR)\Dcp' \
    --search-path '$(BDS)\lib\win32' "$@" ;;
  esac
}

# Where the installation goes and where the compiled packages land, Windows
# and Unix forms.
install_win() {
  case "$1" in 6 | 7 | 10 | 15) echo "$root_win\\QRLComps" ;; *) echo "C:\\Vantora\\QRLComps\\D$1" ;; esac
}
dpl_win() {
  case "$1" in
  3 | 4) install_win "$1" ;;
  5 | 6 | 7 | 9 | 10) echo "$root_win\\Projects\\Bpl" ;;
  11) echo "$root_win\\Common\\Bpl" ;;
  12) echo "$root_win\\Docs\\RAD Studio\\6.0\\Bpl" ;;
  14) echo "$root_win\\Docs\\RAD Studio\\7.0\\Bpl" ;;
  15) echo "$root_win\\Docs\\RAD Studio\\8.0\\Bpl" ;;
  16) echo "$root_win\\Docs\\RAD Studio\\9.0\\Bpl" ;;
  esac
}
dcp_win() {
  case "$1" in
  3 | 4 | 5 | 7 | 9 | 15) install_win "$1" ;;
  6) echo "$root_win\\Dcp" ;;
  10) echo "$root_win\\Projects\\Dcp" ;;
  11) echo "$root_win\\Common\\Dcp" ;;
  12) echo "$root_win\\Docs\\RAD Studio\\6.0\\Dcp" ;;
  14) echo "$root_win\\Docs\\RAD Studio\\7.0\\Dcp" ;;
  16) echo "$root_win\\Docs\\RAD Studio\\9.0\\Dcp" ;;
  esac
}
ext() { [ "$1" = 3 ] && echo dpl || echo bpl; }

ide_key() {
  case "$1" in
  3 | 4 | 5 | 6 | 7) echo "SOFTWARE\\Borland\\Delphi\\$1.0" ;;
  9 | 10 | 11) echo "SOFTWARE\\Borland\\BDS\\$(($1 - 6)).0" ;;
  12) echo "SOFTWARE\\CodeGear\\BDS\\6.0" ;;
  14) echo "SOFTWARE\\CodeGear\\BDS\\7.0" ;;
  15 | 16) echo "SOFTWARE\\Embarcadero\\BDS\\$(($1 - 7)).0" ;;
  esac
}

# to_folder_page WIZARD: from the welcome page, the agreement accepted, to the
# destination page.
to_folder_page() {
  e2e_script "$1" <<'EOS'
press "&Avançar"
check "Sim, concordo e aceito todos os termos e condições desse Contrato"
press "&Avançar  >"
wait-label LabAviso "Define a pasta de destino"
EOS
}

# Walks the wizard to "&Instalar" and presses it; extra arguments are
# components to uncheck.
install_through_wizard() {
  local wizard="$1"
  shift
  e2e_wait_window "$wizard" 60
  to_folder_page "$wizard"
  e2e_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Define os componentes"
EOS
  local c
  for c in "$@"; do
    e2e_click_item "$wizard" ListBox:0 "$c"
    e2e_expect_item "$wizard" ListBox:0 "$c" 0
  done
  e2e_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
wait-state "&Instalar" enabled
EOS
  # The platforms line: for XE2 with its 64-bit compiler, and only there.
  local summary
  summary="$(e2e_text "$wizard" Edit:1)"
  if [ "$(summary_platforms "$wizard")" = both ]; then
    echo "$summary" | tr -d '\r' | grep -qxF "Win32 e Win64" || e2e_fail "the summary does not name both platforms: $summary"
  else
    ! echo "$summary" | grep -qF "Win64" || e2e_fail "the summary names Win64: $summary"
  fi
  e2e_script "$wizard" <<'EOS'
press "&Instalar"
EOS
}

# "both" when the wizard WIZARD installs for XE2 and its 64-bit compiler
# is in the seeded IDE's bin folder.
summary_platforms() {
  case "$1" in *"Delphi XE2") [ -f "$root_unix/bin/dcc64.exe" ] && echo both && return ;; esac
  echo one
}

# wait_end [CODE]: the program's end with exit code CODE (0 when not
# given); when it does not come, the windows still shown are listed for the
# log.
wait_end() {
  local waited=0 code="${1:-0}"
  while kill -0 "$E2E_PID" 2>/dev/null && [ "$waited" -lt 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$E2E_PID" 2>/dev/null; then
    e2e_drive list | grep -v 'Wine\|IME\|Tray' >&2
    e2e_fail "the program did not end within 30 s"
  fi
  e2e_expect_exit "$code" 5
}

# The success message, then the program's end without the quit question.
expect_success() {
  e2e_wait_window "Informação" 60
  e2e_drive -w "Informação" children | grep -qF "Parabéns! A instalação dos componentes foi concluída com sucesso." ||
    e2e_fail "no success message"
  e2e_shot "Informação" success
  close_box "Informação"
  wait_end
  [ -z "$(work_dirs)" ] || e2e_fail "work folders left: $(work_dirs)"
}

# Presses a message box's only button and waits for the box to go.
close_box() { e2e_press_closing "$1" OK; }

# expect_box TITLE SHOT TEXT...: a message box holding every TEXT, closed with Enter.
expect_box() {
  local title="$1" shot="$2" text
  shift 2
  e2e_wait_window "$title" 60
  local children
  children="$(e2e_drive -w "$title" children)"
  for text in "$@"; do
    echo "$children" | grep -qF "$text" || e2e_fail "\"$title\" does not say: $text"
  done
  e2e_shot "$title" "$shot"
  close_box "$title"
}

# quit_after_failure CODE: the quit question after an unfinished
# installation, answered "&Sair"; the program ends with CODE.
quit_after_failure() {
  e2e_wait_window "Encerrar Instalação"
  e2e_press "Encerrar Instalação" "&Sair"
  wait_end "$1"
  [ -z "$(work_dirs)" ] || e2e_fail "work folders left: $(work_dirs)"
}

# The package source as the composition lays it down for a first
# installation of the demo library with the given units checked.
expected_runtime_dpk() {
  local v="$1" u
  shift
  printf 'package QRLLib%s0;\r\n\r\n{$R *.res}\r\n' "$v"
  local reversed=()
  for u in "$@"; do reversed=("$u" "${reversed[@]}"); done
  for u in "${reversed[@]}"; do printf "{\$R '%s.dcr'}\r\n" "$u"; done
  sed -n '/^{\$ALIGN/,/^{\$IMPLICITBUILD/p' "$E2E_SOURCE/demo/library/QRLLib140.dpk"
  printf '\r\nrequires\r\n  rtl,\r\n  vcl,\r\n  vclx;\r\n\r\ncontains\r\n'
  local n=$# i=0
  for u in "$@"; do
    i=$((i + 1))
    local sep=","
    [ "$i" -eq "$n" ] && sep=";"
    if [ "$v" = 3 ]; then printf '  %s%s\r\n' "$u" "$sep"; else printf "  %s in '%s.pas'%s\r\n" "$u" "$u" "$sep"; fi
  done
  printf '\r\nend.\r\n'
}
expected_design_dpk() {
  local v="$1"
  printf 'package QRLDsg%s0;\r\n\r\n' "$v"
  sed -n '/^{\$R/,/^{\$IMPLICITBUILD/p' "$E2E_SOURCE/demo/library/QRLDsg140.dpk"
  printf '\r\nrequires\r\n  rtl,\r\n  vcl,\r\n  designide,\r\n  QRLLib%s0;\r\n\r\ncontains\r\n' "$v"
  if [ "$v" = 3 ]; then printf '  XCmpDsg;\r\n'; else printf "  XCmpDsg in 'XCmpDsg.pas';\r\n"; fi
  printf '\r\nend.\r\n'
}

same_file() {
  cmp -s "$1" "$2" || { diff <(tr -d '\r' <"$2") <(tr -d '\r' <"$1") >&2; e2e_fail "$1 differs from the expected text"; }
}

# The registry line "ROOT\KEY\NAME=DATA" must be in the dump (exactly once).
expect_value() {
  local n
  n="$(grep -cxF -- "$1" "$work/dump.txt")"
  [ "$n" = 1 ] || e2e_fail "registry: \"$1\" found $n times"
}
expect_no_value() {
  ! grep -qF -- "$1" "$work/dump.txt" || e2e_fail "registry: unexpected \"$1\""
}

# Files, package sources, configurations, compiled packages and registry of
# a successful first installation with the given units checked (components
# TXCmpCollector, TXDemoGrid and TXDemoEdit in XCmpCol, XDemoGrid, XDemoEdit).
check_installation() {
  local v="$1" dir
  shift
  dir="$(e2e_unix_path "$(install_win "$v")")"
  local f
  for f in XCmpCol.pas XCmpCol.dcr XCmpDsg.pas "QRLLib${v}0.res"; do
    [ -f "$dir/$f" ] || e2e_fail "$f not installed"
  done
  for u in XDemoGrid XDemoEdit; do
    if printf '%s\n' "$@" | grep -qx "$u"; then
      [ -f "$dir/$u.pas" ] && [ -f "$dir/$u.dcr" ] || e2e_fail "$u not installed"
    else
      ! ls "$dir/$u".* >/dev/null 2>&1 || e2e_fail "files of the unchecked $u installed"
    fi
  done
  expected_runtime_dpk "$v" "$@" >"$work/runtime.dpk"
  same_file "$dir/QRLLib${v}0.dpk" "$work/runtime.dpk"
  expected_design_dpk "$v" >"$work/design.dpk"
  same_file "$dir/QRLDsg${v}0.dpk" "$work/design.dpk"
  local dpl dcp
  dpl="$(dpl_win "$v")"
  dcp="$(dcp_win "$v")"
  if [ "$v" -le 4 ]; then
    grep -qF -- '-LE"%s"' "$dir/QRLLib${v}0.cfg" || e2e_fail "the configuration of version $v was filled"
  else
    grep -qxF -- "-LE\"$dpl\"" <(tr -d '\r' <"$dir/QRLLib${v}0.cfg") || e2e_fail "QRLLib${v}0.cfg: no -LE\"$dpl\""
    grep -qxF -- "-LN\"$dcp\"" <(tr -d '\r' <"$dir/QRLLib${v}0.cfg") || e2e_fail "QRLLib${v}0.cfg: no -LN\"$dcp\""
    grep -qxF -- "-U\"$dcp\"" <(tr -d '\r' <"$dir/QRLDsg${v}0.cfg") || e2e_fail "QRLDsg${v}0.cfg: no -U\"$dcp\""
  fi
  local bpl dsg
  bpl="$dpl\\QRLLib${v}0.$(ext "$v")"
  dsg="$dpl\\QRLDsg${v}0.$(ext "$v")"
  [ -f "$(e2e_unix_path "$bpl")" ] || e2e_fail "compiled package $bpl missing"
  [ -f "$(e2e_unix_path "$dsg")" ] || e2e_fail "compiled package $dsg missing"
  [ -f "$(e2e_unix_path "$dcp\\QRLLib${v}0.dcp")" ] || e2e_fail "symbol file not in $dcp"

  dump "$v" >"$work/dump.txt"
  local key hkcu
  key="$(ide_key "$v")"
  hkcu="HKCU\\$key"
  expect_value "$hkcu\\Known Packages\\$bpl=QRL Library - Components"
  expect_value "$hkcu\\Known Packages\\$dsg=QRL Library - Design IDE"
  expect_value "HKLM\\$key\\PathQRL=$(install_win "$v")"
  case "$v" in
  3) expect_value "$hkcu\\Library\\SearchPath=C:\\D3\\Lib;$(install_win 3)" ;;
  4) expect_value "$hkcu\\Library\\Search Path=\$(DELPHI)\\Lib;$(install_win 4)" ;;
  5) expect_value "$hkcu\\Library\\Search Path=;$(install_win 5)" ;;
  6) expect_value "$hkcu\\Library\\Search Path=\$(DELPHI)\\Lib;\$(DELPHI)\\QRLComps" ;;
  7) expect_value "$hkcu\\Library\\Search Path=\$(DELPHI)\\Lib;\$(DELPHI)\\Bin;\$(DELPHI)\\QRLComps" ;;
  9) expect_value "$hkcu\\Library\\Search Path=\$(BDS)\\lib;$(install_win 9)" ;;
  10) expect_value "$hkcu\\Library\\Search Path=\$(BDS)\\lib;\$(BDS)\\QRLComps" ;;
  11) expect_value "$hkcu\\Library\\Search Path=;$(install_win 11)" ;;
  12) expect_value "$hkcu\\Library\\Search Path=;$(install_win 12)" ;;
  14) expect_value "$hkcu\\Library\\Search Path=\$(BDS)\\lib;$(install_win 14)" ;;
  15) expect_value "$hkcu\\Library\\Search Path=\$(BDS)\\lib;$(install_win 15)" ;;
  16)
    expect_value "$hkcu\\Library\\Search Path=;$(install_win 16)"
    expect_value "$hkcu\\Library\\Win32\\Search Path=\$(BDS)\\lib\\win32;$(install_win 16)"
    check_win64 "$@"
    ;;
  esac
  local std add
  if [ "$v" = 6 ] || [ "$v" = 7 ]; then
    std="XCmpCol.TXCmpCollector;"
    add="XDemoGrid.TXDemoGrid;"
    printf '%s\n' "$@" | grep -qx XDemoEdit && std="${std}XDemoEdit.TXDemoEdit;"
  else
    std="TXCmpCollector;"
    add="TXDemoGrid;"
    printf '%s\n' "$@" | grep -qx XDemoEdit && std="${std}TXDemoEdit;"
  fi
  expect_value "$hkcu\\Palette\\QRL Std=$std"
  if printf '%s\n' "$@" | grep -qx XDemoGrid; then
    expect_value "$hkcu\\Palette\\QRL Add=$add"
  else
    expect_no_value "$hkcu\\Palette\\QRL Add="
  fi
  expect_no_value "Palette\\QRL DB="
  expect_on_path "$dpl"
}

# XE2's Win64 side, in the dump of check_installation: with its 64-bit
# compiler (and that not told to fail), the runtime package in the IDE's
# Win64 folders, its units (of the checked components) apart from the 32-bit
# ones and their folder once on the Win64 search path; the design package
# stays 32-bit. Without it, nothing of Win64 but empty folders.
win64_search_path='$(BDSLIB)\$(Platform)\release;$(BDSUSERDIR)\Imports;$(BDS)\Imports;$(BDSCOMMONDIR)\Dcp\$(Platform);$(BDS)\include'
check_win64() {
  local hkcu dir common units u
  hkcu="HKCU\\$(ide_key 16)"
  dir="$(e2e_unix_path "$(install_win 16)")"
  common="$root_unix/Docs/RAD Studio/9.0"
  ! ls "$dir"/*.dcu >/dev/null 2>&1 || e2e_fail "units in the installation folder: $(ls "$dir"/*.dcu)"
  if [ ! -f "$root_unix/bin/dcc64.exe" ] || [ -f "$root_unix/bin/dcc64.fail" ]; then
    expect_value "$hkcu\\Library\\Win64\\Search Path=$win64_search_path"
    [ ! -f "$common/Bpl/Win64/QRLLib160.bpl" ] || e2e_fail "a Win64 package without a Win64 compilation"
    [ -z "$(ls -A "$dir/Win64" 2>/dev/null)" ] || e2e_fail "Win64 units without a Win64 compilation"
    return 0
  fi
  expect_value "$hkcu\\Library\\Win64\\Search Path=$win64_search_path;$(install_win 16)\\Win64"
  [ -f "$common/Bpl/Win64/QRLLib160.bpl" ] || e2e_fail "no Win64 package in $common/Bpl/Win64"
  [ -f "$common/Dcp/Win64/QRLLib160.dcp" ] || e2e_fail "no Win64 symbol file in $common/Dcp/Win64"
  [ ! -f "$common/Bpl/Win64/QRLDsg160.bpl" ] || e2e_fail "the design package was compiled for Win64"
  [ -s "$dir/QRLLib160.Win64.log" ] || e2e_fail "no log of the 64-bit compiler"
  units="$(cd "$dir/Win64" && ls | LC_ALL=C sort | tr '\n' ' ')"
  local expected=""
  for u in "$@"; do expected="$expected$u.dcu "; done
  expected="$(echo "$expected" | tr ' ' '\n' | grep . | LC_ALL=C sort | tr '\n' ' ')"
  [ "$units" = "$expected" ] || e2e_fail "Win64 units: \"$units\", expected \"$expected\""
}

# The folder is one entry of the user's PATH, exactly once (letter case
# aside), in the dump.
expect_on_path() {
  local path n
  path="$(grep -F 'HKCU\Environment\PATH=' "$work/dump.txt" | head -n 1)"
  n="$(printf '%s\n' "${path#*=}" | tr ';' '\n' | grep -cixF -- "$1")"
  [ "$n" = 1 ] || e2e_fail "PATH: \"$1\" found $n times in \"${path#*=}\""
}

# start_ide_stand_in NAME FILE: a program that only waits, copied to FILE (the
# IDE's bds.exe, or one of that name elsewhere) and run from there until
# stop_ide_stand_in NAME. Returns once it runs.
declare -A stand_in_pids=()
start_ide_stand_in() {
  local name="$1" program="$2" waited=0
  mkdir -p "$(dirname "$program")"
  cp "$E2E_BUILD/ide/idewait.exe" "$program" || e2e_fail "cannot copy the stand-in to $program"
  rm -f "$work/$name.stop" "$work/$name.ready"
  # Well within the test's own time limit: a stand-in outliving it would end
  # every process of the prefix. Started in the background, where e2e_wine's
  # note on the IDE's registry would be lost.
  E2E_IDE_AS_RESET=""
  E2E_RUN_TIMEOUT=200 e2e_wine "$program" "$(e2e_win_path "$work/$name.stop")" \
    "$(e2e_win_path "$work/$name.ready")" >/dev/null 2>&1 &
  stand_in_pids[$name]=$!
  while [ ! -f "$work/$name.ready" ]; do
    [ "$waited" -lt 600 ] || e2e_fail "the stand-in $name did not start"
    sleep 0.1
    waited=$((waited + 1))
  done
}
# How many times the setup found the IDE running, by its log ($log_unix).
looks_for_ide() {
  [ -f "$log_unix" ] || { echo 0; return; }
  grep -c "IDE em execução: " "$log_unix" || true
}
# Enter ("Tentar novamente" is the default) while the IDE still runs, then
# waits for look number N in the log. A key, once: a click repeated after a
# lost one could land on the question asked again.
retry_until_looked() {
  local n="$1" waited=0
  e2e_key "Atenção" Enter
  until [ "$(looks_for_ide)" -ge "$n" ]; do
    [ "$waited" -lt 900 ] || e2e_fail "\"Tentar novamente\" did not look for the IDE again"
    sleep 0.1
    waited=$((waited + 1))
  done
}
stop_ide_stand_in() {
  touch "$work/$1.stop"
  wait "${stand_in_pids[$1]}" 2>/dev/null
  unset "stand_in_pids[$1]"
}

# Leaves nothing of a version behind: the registry, the installation folder
# and the compiled packages (the IDE folder is the test's own).
clean_version() {
  ide clear --version "$1"
  local dir
  dir="$(e2e_unix_path "$(install_win "$1")")"
  rm -rf "$dir"
  # And the folders above it on drive C: that the installation made, once
  # empty (C:\Vantora\QRLComps, C:\Vantora).
  local drive_c
  drive_c="$(e2e_prefix)/drive_c"
  case "$dir" in "$drive_c"/*) ;; *) return 0 ;; esac
  while dir="$(dirname "$dir")" && [ "$dir" != "$drive_c" ] && rmdir "$dir" 2>/dev/null; do :; done
}


# The library's entry in the list of installed programs, and one value of it.
entry() { ide_out entry --version "$1"; }
entry_value() { entry "$1" | sed -n "s/^$2=//p"; }

# Starts an entry's command line (a quoted program and its switches) as the
# list of installed programs would.
start_command() {
  local command="$1" program rest
  shift
  program="$(printf '%s' "$command" | sed -n 's/^"\([^"]*\)".*/\1/p')"
  rest="$(printf '%s' "$command" | sed -n 's/^"[^"]*" *//p')"
  [ -n "$program" ] || e2e_fail "not a command line: $command"
  [ -f "$(e2e_unix_path "$program")" ] || e2e_fail "no program at $program"
  # shellcheck disable=SC2086  # the switches are words
  e2e_start "$program" $rest "$@"
}
