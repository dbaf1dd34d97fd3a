#!/bin/bash
# Unattended installations, started as a deployment tool starts a setup
# (qrllaunch: CreateProcessW from a Windows program that only waits):
# unattended_test.sh CASE
#   same-v7 same-v16  a wizard installation, then the same with /VERYSILENT
#                     from a clean state: equal files and registry values
#   fresh             the same for Delphi 2010, the silent run in a prefix of
#                     its own made for it; the log is complete
#   silent            /SILENT with /DIR, /COMPONENTS and /SUPPRESSMSGBOXES:
#                     the stage forms show, the chosen components land
#   nowindow          /VERYSILENT shows no window at all, even halfway
#   badinput          every refused switch: code 6, nothing written
#   exitcodes         help (a box, and the console), a damaged descriptor, a
#                     missing IDE, a failing compiler, a reinstallation
#                     compiled within the tick of the package it replaces (0), a
#                     destination fixed by an earlier installation, one
#                     that cannot be written, and an installation record or
#                     uninstaller that cannot be saved, a destination that
#                     holds another IDE version's installation, each with
#                     its code
#   win64             XE2 silently: its 64-bit compiler failing gives code 7
#                     with the Win32 installation complete and the message in
#                     the log; without that compiler, Win32 alone, code 0 and
#                     a log line
#   iderunning        the IDE's program runs: code 3 in both silent modes,
#                     nothing installed; one of its name elsewhere does not
#                     count, and once the IDE ended the run installs
set -u
. "$QRL_SOURCE/tests/e2e/lib.sh"
case_name="$1"
e2e_init "unattended-$case_name"
E2E_TIMEOUT=30
. "$QRL_SOURCE/tests/e2e/install_lib.sh"

# The files under the installation folder and the IDE's folder (where the
# compiled packages go), each with its checksum, and the registry of the
# version: what an installation leaves behind. The installation record is
# compared on its own (keep_record, same_records): it also says what was
# there before, which two prefixes need not share.
install_snapshot() {
  local v="$1" dir
  dir="$(e2e_unix_path "$(install_win "$v")")"
  {
    echo "[files]"
    for base in "$dir" "$root_unix"; do
      (cd "$base" 2>/dev/null && find . -type f ! -name Desinstalar.rec -print0 | sort -z | xargs -0 -r md5sum)
    done
    [ -f "$dir/Desinstalar.rec" ] && echo "record present"
    echo "[registry]"
    dump "$v"
  }
}

# Runs the setup silently and waits for its end; the exit code in E2E_EXIT.
run_quietly() {
  local setup="$1"
  shift
  e2e_start "$setup" "$@"
  e2e_wait_exit 120
}

# A copy of the installation record as NAME.rec.
keep_record() {
  cp "$(e2e_unix_path "$(install_win "$1")")/Desinstalar.rec" "$work/$2.rec" || e2e_fail "no installation record"
}

# The wizard's and the silent run's records alike. In another prefix (any
# $1) the folders and keys that existed before may differ, and with them the
# record's count of lines; everything the installation wrote may not.
record_lines() {
  if [ -z "$2" ]; then cat "$1"; else grep -v -E '^(folder|key|end)[[:space:]]' "$1"; fi
}
same_records() {
  if ! diff <(record_lines "$work/wizard.rec" "${1:-}") <(record_lines "$work/silent.rec" "${1:-}") >&2; then
    e2e_fail "the silent installation's record differs from the wizard's"
  fi
}

# The same end state through the wizard and silently, for version v; the
# silent run goes through $1 (empty: the build's prefix).
compare_with_wizard() {
  local v="$1" setup
  clean_version "$v"
  seed_ide "$v"
  setup="$(pack_setup "$v")"
  e2e_start "$setup"
  install_through_wizard "Instalando QRL Library para $(display_name "$v")"
  expect_success
  install_snapshot "$v" >"$work/wizard.txt"
  keep_record "$v" wizard
  clean_version "$v"
  rm -rf "$root_unix"
  # The keys the wizard's installation made and clean_version leaves (the
  # list of installed programs of a fresh prefix): the silent run starts from
  # the state the wizard's did, so that the two records can be equal.
  local root key
  while IFS=$'\t' read -r _ root key; do
    case "$key" in "$(ide_key "$v")" | "$(ide_key "$v")"\\*) continue ;; esac
    e2e_wine reg delete "$root\\$key" /f </dev/null >/dev/null 2>&1
  done < <(grep -P '^key\t' "$work/wizard.rec" | tr -d '\r' | sort -r -t$'\t' -k3)
  if [ -n "${2:-}" ]; then E2E_WINE_BUILD="$2"; fi
  seed_ide "$v"
  rm -f "$log_unix"
  run_quietly "$setup" /VERYSILENT /SUPPRESSMSGBOXES "/LOG=$log_win"
  expect_code 0 "/VERYSILENT"
  install_snapshot "$v" >"$work/silent.txt"
  keep_record "$v" silent
  clean_version "$v"
  unset E2E_WINE_BUILD
  if ! cmp -s "$work/wizard.txt" "$work/silent.txt"; then
    diff "$work/wizard.txt" "$work/silent.txt" >&2
    e2e_fail "the silent installation differs from the wizard's"
  fi
  same_records "${2:-}"
  grep -q "Known Packages" "$work/silent.txt" || e2e_fail "nothing was registered"
}

case "$case_name" in
win64)
  setup="$(pack_setup 16)"
  clean_version 16
  seed_ide 16
  printf 'fail' >"$root_unix/bin/dcc64.fail"
  rm -f "$log_unix"
  run_quietly "$setup" /VERYSILENT /SUPPRESSMSGBOXES "/LOG=$log_win"
  expect_code 7 "64-bit compiler failing"
  expect_log 'Win64: a compilação para Win64 falhou; a saída do compilador está em "C:\Vantora\QRLComps\D16\QRLLib160.Win64.log".'
  expect_log 'A compilação para a plataforma Win64 falhou: a saída do compilador está em "C:\Vantora\QRLComps\D16\QRLLib160.Win64.log".'
  expect_log "Resultado: arquivos instalados, mas a compilação falhou: instalação manual (código de saída 7)."
  ! grep -qF "Instalação manual:" "$log_unix" || { show_log; e2e_fail "the manual guide went to the log"; }
  check_installation 16 XCmpCol XDemoGrid XDemoEdit
  rm -f "$root_unix/bin/dcc64.fail"
  clean_version 16
  # No 64-bit compiler: as for the versions before XE2, and the log says so.
  rm -rf "$root_unix"
  seed_ide 16 --dcc64 none
  [ ! -f "$root_unix/bin/dcc64.exe" ] || e2e_fail "the IDE was seeded with its 64-bit compiler"
  rm -f "$log_unix"
  run_quietly "$setup" /VERYSILENT /SUPPRESSMSGBOXES "/LOG=$log_win"
  expect_code 0 "no 64-bit compiler"
  expect_log "Win64: o compilador \"$root_win\\bin\\dcc64.exe\" não existe; a biblioteca é instalada só para Win32."
  ! grep -qF "Pastas de saída Win64" "$log_unix" || { show_log; e2e_fail "Win64 folders without its compiler"; }
  check_installation 16 XCmpCol XDemoGrid XDemoEdit
  [ ! -d "$(e2e_unix_path "$(install_win 16)")/Win64" ] || e2e_fail "a Win64 unit folder without its compiler"
  clean_version 16
  ;;
same-v7) compare_with_wizard 7 ;;
same-v16) compare_with_wizard 16 ;;
fresh)
  # A prefix that has never run anything: no desktop process, no temporary
  # folder made yet, nothing of an earlier installation.
  fresh="$work/fresh"
  rm -rf "$fresh"
  mkdir -p "$fresh/wine"
  cp "$QRL_WINE_DIR/display" "$fresh/wine/display"
  fresh_server() {
    (. "$E2E_SOURCE/scripts/wine-common.sh" && qrl_wine_use_dir "$fresh/wine" && "$QRL_WINESERVER" "$@" >/dev/null 2>&1)
  }
  E2E_WINE_BUILD="$fresh" e2e_wine wineboot --init >/dev/null 2>&1
  # The registry reaches its files when the prefix's server ends.
  fresh_server -w
  [ -f "$fresh/wine/prefix/system.reg" ] || e2e_fail "the fresh prefix was not made"
  # The fresh prefix has no user PATH; nor must the slot's, whatever an
  # earlier test in it left, or the two records' "before" values differ
  # (the test's end puts the slot's shared values back).
  e2e_wine reg delete 'HKCU\Environment' /v PATH /f </dev/null >/dev/null 2>&1 || true
  compare_with_wizard 14 "$fresh"
  # A complete log: every step, in order, and the outcome.
  for line in "Modo: /VERYSILENT, sem mensagens." "Pasta de trabalho: " "Conteúdo da instalação extraído" \
    "Destino: C:\\Vantora\\QRLComps\\D14" "Componentes: TXCmpCollector, TXDemoGrid, TXDemoEdit" \
    "Copiado: C:\\Vantora\\QRLComps\\D14\\XDemoGrid.pas" "Gravado: C:\\Vantora\\QRLComps\\D14\\QRLLib140.dpk" \
    "Gravado: C:\\Vantora\\QRLComps\\D14\\QRLLib140.cfg" "Compilador: " "QRLLib140.dpk" \
    "O compilador terminou com o código 0." "Pacote compilado: " \
    "Registro: HKEY_CURRENT_USER\\SOFTWARE\\CodeGear\\BDS\\7.0\\Known Packages" \
    "Registro: HKEY_LOCAL_MACHINE\\SOFTWARE\\CodeGear\\BDS\\7.0 \"PathQRL\" = \"C:\\Vantora\\QRLComps\\D14\" (antes: não existia)." \
    "Registro: HKEY_CURRENT_USER\\Environment \"PATH\"" "incluída no PATH do usuário" \
    "Resultado: instalação concluída (código de saída 0)."; do
    expect_log "$line"
  done
  [ "$(grep -c 'Copiado: ' "$log_unix")" = 13 ] || e2e_fail "the log does not name every file copied"
  fresh_server -k || true
  fresh_server -w || true
  rm -rf "$fresh"
  ;;
silent)
  clean_version 14
  seed_ide 14
  setup="$(pack_setup 14)"
  dest='C:\QRL Silencioso\Biblioteca'
  rm -f "$log_unix"
  e2e_start "$setup" /silent /SUPPRESSMSGBOXES "/DIR=$dest\\" "-Components=txdemoedit, TXCmpCollector" "/LOG=$log_win"
  # No wizard: the stages show their progress.
  e2e_wait_window "Copiando Arquivos" 60
  e2e_wait_window "Configurando a Instalação" 60
  e2e_shot "Configurando a Instalação" config
  e2e_wait_exit 120
  expect_code 0 "/SILENT"
  install_win() { echo "$dest"; }
  check_installation 14 XCmpCol XDemoEdit
  expect_log "Mensagem (informação, resposta padrão): Parabéns!"
  rm -rf "$(e2e_unix_path "$dest")" "$(e2e_unix_path 'C:\QRL Silencioso')"
  clean_version 14
  ;;
nowindow)
  clean_version 14
  seed_ide 14
  setup="$(pack_setup 14)"
  # The windows on show: class and caption (the desktop's own process may
  # change between the two lists; the program's hidden helper windows are
  # nothing a person sees).
  windows() { e2e_drive list | tr -d '\r' | awk -F '\t' '$3 == "visible" { print $5 "\t" $6 }' | sort; }
  before="$(windows)"
  # The compiler stand-in holds the run halfway, after the copy.
  printf 'wait' >"$root_unix/bin/dcc32.wait"
  rm -f "$log_unix"
  e2e_start "$setup" /VERYSILENT /SUPPRESSMSGBOXES "/LOG=$log_win"
  waited=0
  until grep -qF "Compilador: " "$log_unix" 2>/dev/null; do
    [ "$waited" -lt 600 ] || e2e_fail "the run never reached the compiler"
    sleep 0.1
    waited=$((waited + 1))
  done
  during="$(windows)"
  rm -f "$root_unix/bin/dcc32.wait"
  e2e_wait_exit 120
  expect_code 0 "/VERYSILENT"
  if [ "$before" != "$during" ]; then
    diff <(echo "$before") <(echo "$during") >&2
    e2e_fail "windows appeared during /VERYSILENT"
  fi
  clean_version 14
  ;;
badinput)
  clean_version 14
  seed_ide 14
  setup="$(pack_setup 14)"
  before="$(install_snapshot 14)"
  # Each line: the switches, tab, a text the console or log must show.
  while IFS=$'\t' read -r switches says; do
    [ -n "$switches" ] || continue
    eval "set -- $switches"
    run_quietly "$setup" /VERYSILENT "$@"
    expect_code 6 "$switches"
    grep -qF -- "$says" "$E2E_SHOTS/program.log" ||
      { cat "$E2E_SHOTS/program.log" >&2; e2e_fail "$switches: the console does not say: $says"; }
    [ "$before" = "$(install_snapshot 14)" ] || e2e_fail "$switches: something was written"
    [ -z "$(work_dirs)" ] || e2e_fail "$switches: work folder left: $(work_dirs)"
  done < <(
    cat <<'EOF'
/NORESTART	Parâmetro desconhecido: "/NORESTART".
/SILENT=1	não aceita um valor
'/DIR=QRL\Relativa'	A pasta de destino "QRL\Relativa" não é válida
'/DIR=C:\QRL|Bad'	A pasta de destino "C:\QRL|Bad" não é válida
/DIR=	precisa de um valor
/COMPONENTS=	precisa de um valor
'/COMPONENTS= , '	não indica nenhum componente
/COMPONENTS=TXDemoEdit,TXNada	Componentes desconhecidos: TXNada.
EOF
    printf "'/LOG=%s'\tNão foi possível criar o arquivo de log\n" "$(e2e_win_path "$work/nenhuma/pasta/x.log")"
  )
  clean_version 14
  ;;
exitcodes)
  clean_version 14
  setup="$(pack_setup 14)"
  # /? for a person: a box of the program's own, painted like every other.
  e2e_start "$setup" -HELP
  help="QRL Library - Parâmetros da instalação"
  e2e_wait_window "$help" 60
  e2e_drive -w "$help" children | grep -qF "8  /DIR indica outra pasta que a da instalação anterior" ||
    e2e_fail "the help box lacks the exit codes"
  e2e_shot "$help" help
  close_box "$help"
  e2e_expect_exit 0
  # And on the console, without a box, for a script.
  run_quietly "$setup" /? /VERYSILENT
  expect_code 0 "/?"
  for text in "/VERYSILENT: instala sem mostrar nenhuma janela." "7  arquivos instalados, mas a compilação falhou"; do
    grep -qF -- "$text" "$E2E_SHOTS/program.log" || e2e_fail "the help lacks: $text"
  done
  # No IDE: 3.
  run_quietly "$setup" /VERYSILENT "/LOG=$log_win"
  expect_code 3 "no IDE"
  expect_log "O Delphi 2010 parece não estar corretamente instalado neste computador."
  # A descriptor naming no IDE version the setup knows: 1. qrlpack refuses to
  # build it, so a sound setup is changed.
  lib="$E2E_SOURCE/demo/library"
  "$E2E_SOURCE/build/host/qrlpack" build --stub "$E2E_BUILD/setup.exe" --descriptor "$E2E_SOURCE/demo/Instalar.inf" \
    --out "$work/bad.exe" "$lib" >/dev/null || e2e_fail "qrlpack"
  e2e_set_version "$work/bad.exe" 13
  run_quietly "$work/bad.exe" /VERYSILENT "/LOG=$log_win"
  expect_code 1 "damaged descriptor"
  # A compiler that fails: the files are in place, the guide is in the log: 7.
  seed_ide 14
  printf 'fail' >"$root_unix/bin/dcc32.fail"
  run_quietly "$setup" /VERYSILENT "/LOG=$log_win"
  expect_code 7 "compiler failing"
  expect_log "A compilação falhou; os arquivos estão no destino. Instalação manual:"
  expect_log 'depois QRLDsg140.dpk) e escolha a opção "Install".'
  rm -f "$root_unix/bin/dcc32.fail"
  dump 14 >"$work/dump.txt"
  expect_no_value "Known Packages"
  # A reinstallation whose compiler finishes within the two-second tick of
  # the package it replaces: the new package is exactly as old as the
  # earlier one (the stand-in dates it at the instant the earlier one is
  # dated at here), and is still known for the compiler's work: 0.
  clean_version 14
  seed_ide 14
  run_quietly "$setup" /VERYSILENT "/LOG=$log_win"
  expect_code 0 "first installation"
  bpl="$(e2e_unix_path "$(dpl_win 14)\\QRLLib140.bpl")"
  printf 'an earlier compilation' >"$bpl"
  touch -d @1314878400 "$bpl"
  printf '' >"$root_unix/bin/dcc32.sametick"
  rm -f "$log_unix"
  run_quietly "$setup" /VERYSILENT "/LOG=$log_win"
  expect_code 0 "compiled within the same tick"
  expect_log "Pacote compilado: $(dpl_win 14)\\QRLLib140.bpl"
  [ "$(stat -c %Y "$bpl")" = 1314878400 ] || e2e_fail "the stand-in did not date the package in the same tick"
  ! grep -q "an earlier compilation" "$bpl" || e2e_fail "the earlier package is still there"
  [ -z "$(ls "$(dirname "$bpl")" | grep '^~qrl')" ] || e2e_fail "the earlier package was left aside"
  rm -f "$root_unix/bin/dcc32.sametick"
  # An earlier installation fixes the destination: another /DIR gives 8, the
  # same one (other letter case, trailing backslash) installs.
  clean_version 14
  seed_ide 14 --pathqrl 'C:\QRL Anterior'
  run_quietly "$setup" /VERYSILENT '/DIR=C:\Outra' "/LOG=$log_win"
  expect_code 8 "another /DIR"
  expect_log 'A QRL Library já está instalada em "C:\QRL Anterior"'
  run_quietly "$setup" /VERYSILENT '/DIR=c:\qrl anterior\' "/LOG=$log_win"
  expect_code 0 "the same /DIR"
  [ -f "$(e2e_unix_path 'C:\QRL Anterior')/XCmpCol.pas" ] || e2e_fail "not installed into the earlier folder"
  rm -rf "$(e2e_unix_path 'C:\QRL Anterior')"
  # A destination that cannot be made (a file holds its name): 4.
  clean_version 14
  seed_ide 14
  printf 'x' >"$(e2e_unix_path 'C:\QRL Ocupada')"
  run_quietly "$setup" /VERYSILENT '/DIR=C:\QRL Ocupada\Lib' "/LOG=$log_win"
  expect_code 4 "destination not writable"
  expect_log "Resultado: erro ao copiar ou configurar (código de saída 4)."
  rm -f "$(e2e_unix_path 'C:\QRL Ocupada')"
  # The installation record or the uninstaller cannot be saved (a folder
  # holds its name): 4, the reason in the log, and no success claimed.
  for held in Desinstalar.rec Desinstalar.exe; do
    clean_version 14
    seed_ide 14
    dest_unix="$(e2e_unix_path 'C:\QRL Registro')"
    rm -rf "$dest_unix"
    mkdir -p "$dest_unix/$held"
    rm -f "$log_unix"
    run_quietly "$setup" /VERYSILENT '/DIR=C:\QRL Registro' "/LOG=$log_win"
    expect_code 4 "$held cannot be saved"
    expect_log "A instalação para aqui: o registro da instalação não foi gravado."
    expect_log "Resultado: erro ao copiar ou configurar (código de saída 4)."
    ! grep -qF "Parabéns" "$log_unix" || e2e_fail "$held: success claimed"
    rm -rf "$dest_unix"
  done
  # Two IDE versions in one folder: the second is refused with 9, and the
  # first's installation stays as it was.
  clean_version 14
  clean_version 16
  seed_ide 14
  seed_ide 16
  shared_unix="$(e2e_unix_path 'C:\QRL Comum')"
  rm -rf "$shared_unix"
  run_quietly "$setup" /VERYSILENT '/DIR=C:\QRL Comum' "/LOG=$log_win"
  expect_code 0 "2010 into the shared folder"
  cp "$shared_unix/Desinstalar.rec" "$work/shared.rec"
  rm -f "$log_unix"
  run_quietly "$(pack_setup 16)" /VERYSILENT '/DIR=C:\QRL Comum' "/LOG=$log_win"
  expect_code 9 "XE2 into 2010's folder"
  expect_log 'A pasta "C:\QRL Comum" já tem a QRL Library instalada para o Delphi 2010.'
  expect_log "Resultado: a pasta de destino já tem a instalação para outra versão do Delphi (código de saída 9)."
  cmp -s "$work/shared.rec" "$shared_unix/Desinstalar.rec" || e2e_fail "2010's record was changed"
  clean_version 16
  rm -rf "$shared_unix"
  clean_version 14
  [ -z "$(work_dirs)" ] || e2e_fail "work folders left: $(work_dirs)"
  ;;
iderunning)
  clean_version 14
  seed_ide 14
  setup="$(pack_setup 14)"
  start_ide_stand_in ide "$root_unix/bin/bds.exe"
  start_ide_stand_in other "$work/other/bin/bds.exe"
  before="$(install_snapshot 14)"
  for mode in /VERYSILENT /SILENT; do
    rm -f "$log_unix"
    run_quietly "$setup" "$mode" /SUPPRESSMSGBOXES "/LOG=$log_win"
    expect_code 3 "$mode while the IDE runs"
    expect_log "IDE em execução: $root_win\\bin\\bds.exe"
    expect_log "O Delphi 2010 está aberto."
    expect_log "Resultado: o Delphi ou um arquivo necessário está ausente, ou o Delphi está aberto (código de saída 3)."
    [ "$before" = "$(install_snapshot 14)" ] || e2e_fail "$mode: something was installed while the IDE runs"
    [ -z "$(work_dirs)" ] || e2e_fail "$mode: work folder left: $(work_dirs)"
  done
  stop_ide_stand_in ide
  rm -f "$log_unix"
  run_quietly "$setup" /VERYSILENT "/LOG=$log_win"
  expect_code 0 "once the IDE ended"
  check_installation 14 XCmpCol XDemoGrid XDemoEdit
  stop_ide_stand_in other
  rm -f "$root_unix/bin/bds.exe"
  clean_version 14
  ;;
*) e2e_fail "unknown case $case_name" ;;
esac
rm -rf "$root_unix"
e2e_log "passed"
