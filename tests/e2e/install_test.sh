#!/bin/bash
# Whole installations into the substitute IDE, driven like a person:
# install_test.sh CASE
#   v3 v7 v10 v11 v14 v16  a first installation for that IDE version, with its
#                          registry layout and macro: files, package sources,
#                          compiler configurations, compiled packages, registry
#   versions      the same for versions 4, 5, 6, 9, 12 and 15, one after the other
#   unchecked     TXDemoGrid left out: its files and units stay out
#   reinstall     a second installation over the first, TXDemoGrid unchecked
#                 the second time: the package source is merged, nothing is
#                 registered twice
#   win64fail     XE2 whose 64-bit compiler fails: installed for Win32, the
#                 closing message says Win64 failed and where its log is, exit
#                 code 7, no guide
#   compilerfail  the compiler fails: warning with "manual" in bold, the guide,
#                 no registration, the wizard closes without asking
#   cancel        "&Cancelar" during the copy; "&Continuar" in the quit question
#                 brings the wizard back on its summary, then "&Cancelar", "&Sair"
#   emptysource   an earlier installation's empty package source: the stage's
#                 message, the later steps of its first line, nothing compiled
#                 or registered
#   badarchive    the archive inside the setup damaged: the wizard starts,
#                 the copy stage refuses it before copying anything
#   unknownerror  a compiler configuration that cannot be filled
#   iderunning    the IDE's program runs from its bin folder (and one of its
#                 name elsewhere): "&Instalar" asks to close it, "&Cancelar"
#                 goes back to the summary, "&Tentar novamente" goes on only
#                 once it ended
#   signed        a setup signed by qrlpack with a throwaway certificate: the
#                 signature verifies, a changed payload byte breaks it, and the
#                 setup installs exactly like the unsigned one
set -u
. "$QRL_SOURCE/tests/e2e/lib.sh"
case_name="$1"
e2e_init "install-$case_name"
E2E_TIMEOUT=30
. "$QRL_SOURCE/tests/e2e/install_lib.sh"

clean_work_dirs
case "$case_name" in
v3 | v7 | v10 | v11 | v14 | v16)
  v="${case_name#v}"
  clean_version "$v"
  seed_ide "$v"
  setup="$(pack_setup "$v")"
  e2e_start "$setup"
  install_through_wizard "Instalando QRL Library para $(display_name "$v")"
  e2e_wait_window "Configurando a Instalação" 60
  e2e_shot "Configurando a Instalação" config
  expect_success
  check_installation "$v" XCmpCol XDemoGrid XDemoEdit
  clean_version "$v"
  ;;
versions)
  for v in 4 5 6 9 12 15; do
    clean_version "$v"
    seed_ide "$v"
    e2e_start "$(pack_setup "$v")"
    install_through_wizard "Instalando QRL Library para $(display_name "$v")"
    expect_success
    check_installation "$v" XCmpCol XDemoGrid XDemoEdit
    clean_version "$v"
    rm -rf "$root_unix"
    e2e_log "version $v installed"
  done
  ;;
unchecked)
  clean_version 14
  seed_ide 14
  e2e_start "$(pack_setup 14)"
  install_through_wizard "Instalando QRL Library para Delphi 2010" TXDemoGrid
  expect_success
  check_installation 14 XCmpCol XDemoEdit
  clean_version 14
  ;;
reinstall)
  clean_version 7
  seed_ide 7
  setup="$(pack_setup 7)"
  wizard="Instalando QRL Library para Delphi 7"
  e2e_start "$setup"
  install_through_wizard "$wizard"
  expect_success
  check_installation 7 XCmpCol XDemoGrid XDemoEdit
  dir="$(e2e_unix_path "$(install_win 7)")"
  # A unit the descriptor does not name, added to the package by hand.
  printf 'unit XOld;\r\n' >"$dir/XOld.pas"
  sed -i "s/^contains\r$/contains\r\n  XOld in 'XOld.pas',\r/" "$dir/QRLLib70.dpk"
  grep -q "XOld in" "$dir/QRLLib70.dpk" || e2e_fail "could not prepare the package source"
  e2e_start "$setup"
  install_through_wizard "$wizard" TXDemoGrid
  expect_success
  {
    printf 'package QRLLib70;\r\n\r\n{$R *.res}\r\n'
    printf "{\$R 'XDemoEdit.dcr'}\r\n{\$R 'XDemoGrid.dcr'}\r\n{\$R 'XCmpCol.dcr'}\r\n"
    sed -n '/^{\$ALIGN/,/^{\$IMPLICITBUILD/p' "$E2E_SOURCE/demo/library/QRLLib140.dpk"
    printf '\r\nrequires\r\n  rtl,\r\n  vcl,\r\n  vclx;\r\n\r\ncontains\r\n'
    printf "  XOld in 'XOld.pas',\r\n  XDemoGrid in 'XDemoGrid.pas',\r\n"
    printf "  XCmpCol in 'XCmpCol.pas',\r\n  XDemoEdit in 'XDemoEdit.pas';\r\n\r\nend.\r\n"
  } >"$work/merged.dpk"
  same_file "$dir/QRLLib70.dpk" "$work/merged.dpk"
  dump 7 >"$work/dump.txt"
  hkcu="HKCU\\$(ide_key 7)"
  expect_value "$hkcu\\Library\\Search Path=\$(DELPHI)\\Lib;\$(DELPHI)\\Bin;\$(DELPHI)\\QRLComps"
  expect_value "$hkcu\\Palette\\QRL Std=XCmpCol.TXCmpCollector;XDemoEdit.TXDemoEdit;"
  expect_value "$hkcu\\Palette\\QRL Add=XDemoGrid.TXDemoGrid;"
  [ "$(grep -c 'Known Packages' "$work/dump.txt")" = 2 ] || e2e_fail "known packages registered twice"
  expect_on_path "$(dpl_win 7)"
  clean_version 7
  ;;
iderunning)
  clean_version 14
  seed_ide 14
  start_ide_stand_in ide "$root_unix/bin/bds.exe"
  start_ide_stand_in other "$work/other/bin/bds.exe"
  wizard="Instalando QRL Library para Delphi 2010"
  # The log tells each look for the IDE apart: the question asked again
  # has the same caption as the one it replaces.
  rm -f "$log_unix"
  e2e_start "$(pack_setup 14)" "/LOG=$(e2e_win_path "$log_unix")"
  install_through_wizard "$wizard"
  e2e_wait_window "Atenção" 60
  children="$(e2e_drive -w "Atenção" children)"
  for text in "O Delphi 2010 está aberto." "&Tentar novamente" "&Cancelar"; do
    printf '%s\n' "$children" | grep -qF -- "$text" || e2e_fail "the question lacks: $text"
  done
  e2e_shot "Atenção" ide-running
  # Cancel: back on the summary, nothing installed.
  e2e_press_closing "Atenção" "&Cancelar"
  e2e_expect_label "$wizard" LabAviso "Resumo das informações"
  e2e_expect_state "$wizard" "&Instalar" enabled
  [ ! -d "$(e2e_unix_path "$(install_win 14)")" ] || e2e_fail "files installed while the IDE runs"
  [ "$(looks_for_ide)" = 1 ] || e2e_fail "the IDE was looked for $(looks_for_ide) times before the cancel"
  # Trying again while it still runs asks again.
  e2e_press "$wizard" "&Instalar"
  e2e_wait_window "Atenção"
  retry_until_looked 3
  e2e_wait_window "Atenção"
  stop_ide_stand_in ide
  e2e_press_closing "Atenção" "&Tentar novamente"
  expect_success
  [ "$(looks_for_ide)" = 3 ] || e2e_fail "the IDE was found $(looks_for_ide) times, not 3"
  check_installation 14 XCmpCol XDemoGrid XDemoEdit
  stop_ide_stand_in other
  rm -f "$root_unix/bin/bds.exe"
  clean_version 14
  ;;
win64fail)
  clean_version 16
  seed_ide 16
  printf 'fail' >"$root_unix/bin/dcc64.fail"
  e2e_start "$(pack_setup 16)"
  install_through_wizard "Instalando QRL Library para Delphi XE2"
  expect_box "Atenção" win64failed \
    "Os componentes foram instalados e registrados no Delphi para a plataforma Win32." \
    "A compilação para a plataforma Win64 falhou: a saída do compilador está em \"C:\Vantora\QRLComps\D16\QRLLib160.Win64.log\"."
  # No guide: the program ends by itself.
  wait_end 7
  grep -qF "failure requested" "$(e2e_unix_path 'C:\Vantora\QRLComps\D16')/QRLLib160.Win64.log" ||
    e2e_fail "the 64-bit compiler's output is not in its log"
  check_installation 16 XCmpCol XDemoGrid XDemoEdit
  rm -f "$root_unix/bin/dcc64.fail"
  clean_version 16
  ;;
compilerfail)
  clean_version 14
  seed_ide 14
  printf 'fail' >"$root_unix/bin/dcc32.fail"
  e2e_start "$(pack_setup 14)"
  install_through_wizard "Instalando QRL Library para Delphi 2010"
  e2e_wait_window "Atenção" 60
  e2e_drive -w "Atenção" children | grep -qF "A instalação automática não foi possível." ||
    e2e_fail "no warning about the automatic installation"
  _e2e_must "Atenção" bold-text "RICHEDIT50W:0" manual
  e2e_shot "Atenção" warning
  close_box "Atenção"
  guide="Instalação Manual"
  e2e_wait_window "$guide"
  e2e_drive -w "$guide" children >"$work/guide.txt"
  e2e_shot "$guide" guide
  text="$(e2e_text "$guide" "Edit:1")"
  for line in '1.1 Localize a pasta "QRLComps" na mesma pasta onde o Delphi foi instalado e procure por estes dois ' \
    'arquivos: "QRLLib140.dpk" e "QRLDsg140.dpk".' \
    '1.3 Dê um clique com o botão direito do mouse sobre o nome do arquivo (QRLLib140.dpk e ' \
    'depois QRLDsg140.dpk) e escolha a opção "Install".' \
    '2.2 Na janela que se abrir selecione o item "Library - Win32".' \
    '“C:\Vantora\QRLComps\D14"'; do
    printf '%s\n' "$text" | grep -qxF -- "$line" || e2e_fail "the guide lacks the line: $line"
  done
  e2e_expect_state "$guide" "Edit:1" visible
  e2e_expect_state "$guide" "Edit:0" hidden
  e2e_expect_state "$guide" "Edit:2" hidden
  e2e_expect_state "$guide" "&Cancelar" disabled
  e2e_press "$guide" "&Finalizar"
  # No success message, no quit question: the program ends, saying that the
  # manual guide applies.
  wait_end 7
  dump 14 >"$work/dump.txt"
  expect_no_value "Known Packages"
  expect_no_value "PathQRL"
  expect_no_value "Palette"
  [ -f "$(e2e_unix_path "$(install_win 14)")/QRLLib140.dpk" ] || e2e_fail "package source not written"
  clean_version 14
  ;;
cancel)
  clean_version 14
  seed_ide 14
  e2e_start "$(pack_setup 14 fill)"
  install_through_wizard "Instalando QRL Library para Delphi 2010"
  copy="Copiando Arquivos"
  e2e_wait_window "$copy" 60
  e2e_expect_label_contains "$copy" LabArquivo "Dsg.pas"
  e2e_shot "$copy" copying
  e2e_press "$copy" "&Cancelar"
  expect_box "Erro" cancelled "O processo de cópia dos arquivos foi interrompido pelo usuário." \
    "A instalação não foi completada."
  # Continuing brings the wizard back on its summary, every button usable;
  # leaving from there ends the program as the first question would have.
  e2e_wait_window "Encerrar Instalação"
  e2e_press_closing "Encerrar Instalação" "&Continuar"
  wizard="Instalando QRL Library para Delphi 2010"
  e2e_script "$wizard" <<'EOS'
wait-label LabAviso "Resumo das informações"
wait-state "&Instalar" enabled
wait-state "&Voltar" enabled
wait-state "&Cancelar" enabled
press "&Voltar"
wait-label LabAviso "Define os componentes"
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
EOS
  e2e_shot "$wizard" continued
  e2e_press "$wizard" "&Cancelar"
  quit_after_failure 5
  dir="$(e2e_unix_path "$(install_win 14)")"
  copied="$(find "$dir" -name 'XFill*' 2>/dev/null | wc -l)"
  [ "$copied" -lt 1500 ] || e2e_fail "the copy went on after Cancel ($copied files)"
  [ ! -f "$dir/QRLLib140.dpk" ] || e2e_fail "later passes ran after Cancel"
  dump 14 >"$work/dump.txt"
  expect_no_value "PathQRL"
  clean_version 14
  ;;
emptysource)
  clean_version 14
  seed_ide 14
  # An earlier installation left an empty runtime package source: the copy
  # stage keeps it (and the files of its name), the configuration cannot
  # read it.
  dir="$(e2e_unix_path "$(install_win 14)")"
  mkdir -p "$dir"
  : >"$dir/QRLLib140.dpk"
  e2e_start "$(pack_setup 14)"
  install_through_wizard "Instalando QRL Library para Delphi 2010"
  e2e_wait_window "Configurando a Instalação" 60
  expect_box "Erro" sourceerror "Ocorreram erros durante a adição de informações à biblioteca."
  # No success message and no quit question: the program ends by itself.
  wait_end 4
  [ -z "$(work_dirs)" ] || e2e_fail "work folders left: $(work_dirs)"
  [ ! -s "$dir/QRLLib140.dpk" ] || e2e_fail "the empty package source was changed"
  # The rest of the first line as laid down: the design package, the output
  # folders and the design configuration.
  expected_design_dpk 14 >"$work/design.dpk"
  same_file "$dir/QRLDsg140.dpk" "$work/design.dpk"
  grep -qxF -- "-LE\"$(dpl_win 14)\"" <(tr -d '\r' <"$dir/QRLDsg140.cfg") || e2e_fail "QRLDsg140.cfg not filled"
  [ -d "$(e2e_unix_path "$(dpl_win 14)")" ] || e2e_fail "the package output folder was not made"
  ! ls "$(e2e_unix_path "$(dpl_win 14)")"/*.bpl >/dev/null 2>&1 || e2e_fail "a package was compiled"
  [ ! -e "$dir/QRLLib140.log" ] || e2e_fail "the compiler ran"
  dump 14 >"$work/dump.txt"
  expect_no_value "Known Packages"
  expect_no_value "PathQRL"
  expect_no_value "Palette"
  clean_version 14
  ;;
badarchive)
  clean_version 14
  seed_ide 14
  # The archive is read in place, in the setup program, at the copy stage:
  # its first record made to claim more data than the archive holds.
  bad="$packs/setup-14-badarchive.$$.exe"
  cp "$(pack_setup 14)" "$bad"
  python3 - "$bad" <<'PY'
import struct, sys
with open(sys.argv[1], "r+b") as f:
    f.seek(-8, 2)
    size = f.tell() + 8
    archive, descriptor = struct.unpack("<II", f.read(8))
    f.seek(size - 8 - descriptor - archive)
    f.write(b"\x08\xff\xff\xff\x7fXBad.pas")
PY
  e2e_start "$bad"
  wizard="Instalando QRL Library para Delphi 2010"
  e2e_wait_window "$wizard" 60
  install_through_wizard "$wizard"
  expect_box "Erro" archive "Ocorreu um erro ao ler o conteúdo do arquivo comps.pkg."
  quit_after_failure 4
  [ ! -e "$(e2e_unix_path "$(install_win 14)")/XCmpCol.pas" ] || e2e_fail "files copied from a bad archive"
  rm -f "$bad"
  clean_version 14
  ;;
unknownerror)
  clean_version 14
  seed_ide 14
  e2e_start "$(pack_setup 14 badcfg)"
  install_through_wizard "Instalando QRL Library para Delphi 2010"
  expect_box "Erro" unknown "Um erro desconhecido ocorreu durante a finalização da instalação."
  wait_end 4
  dump 14 >"$work/dump.txt"
  expect_no_value "Known Packages"
  expect_no_value "PathQRL"
  clean_version 14
  ;;
signed)
  clean_version 14
  seed_ide 14
  # Signing runs natively: osslsigncode is a program of this system.
  host_pack="$E2E_SOURCE/build/host/qrlpack"
  [ -x "$host_pack" ] || e2e_fail "signing needs the host build's qrlpack: $host_pack"
  keys="$work/keys"
  mkdir -p "$keys"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/key.pem" -out "$keys/cert.pem" -days 2 \
    -subj "/CN=QRL Library test vendor/O=Vantora" >"$keys/openssl.log" 2>&1 || e2e_fail "openssl: $(cat "$keys/openssl.log")"
  plain="$(pack_setup 14)"
  lib="$work/lib-14"
  make_library 14 plain "$lib"
  setup="$work/setup-signed.exe"
  "$host_pack" build --stub "$E2E_BUILD/setup.exe" --descriptor "$lib.inf" --out "$setup" \
    --sign-cert "$keys/cert.pem" --sign-key "$keys/key.pem" "$lib" >/dev/null || e2e_fail "qrlpack build --sign-cert"
  osslsigncode verify -CAfile "$keys/cert.pem" -in "$setup" >"$work/verify.log" 2>&1 ||
    e2e_fail "osslsigncode does not accept the signed setup: $(tail -5 "$work/verify.log")"
  "$host_pack" verify "$setup" | grep -q ", signed$" || e2e_fail "qrlpack verify does not accept the signed setup"
  # The payload of the unsigned setup, byte for byte.
  "$host_pack" extract "$setup" "$work/from-signed" >/dev/null || e2e_fail "qrlpack extract (signed)"
  "$host_pack" extract "$plain" "$work/from-plain" >/dev/null || e2e_fail "qrlpack extract (plain)"
  diff -r "$work/from-signed" "$work/from-plain" >&2 || e2e_fail "the signed setup carries another payload"
  # One byte of the archive changed: the signature no longer holds.
  cp "$setup" "$work/changed.exe"
  at=$(($(stat -c %s "$E2E_BUILD/setup.exe") + 100))
  printf '\x5A' | dd of="$work/changed.exe" bs=1 seek="$at" conv=notrunc status=none
  ! cmp -s "$setup" "$work/changed.exe" || e2e_fail "the byte was not changed"
  ! osslsigncode verify -CAfile "$keys/cert.pem" -in "$work/changed.exe" >/dev/null 2>&1 ||
    e2e_fail "osslsigncode accepts a setup whose payload changed after signing"
  e2e_start "$setup"
  install_through_wizard "Instalando QRL Library para Delphi 2010"
  e2e_wait_window "Configurando a Instalação" 60
  expect_success
  check_installation 14 XCmpCol XDemoGrid XDemoEdit
  clean_version 14
  ;;
*) e2e_fail "unknown case $case_name" ;;
esac
rm -rf "$root_unix"
e2e_log "passed"
