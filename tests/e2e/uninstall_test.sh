#!/bin/bash
# The uninstaller that an installation leaves in its folder and in the
# current user's list of installed programs: uninstall_test.sh CASE
#   roundtrip-ui-vN      (N = 7, 14, 16: one version of each IDE family) an
#                        IDE with values of its user's own, installed through
#                        the wizard and removed through the entry's command
#                        and the uninstaller's windows: the IDE's registry
#                        keys and the file tree are as before, byte for byte
#   roundtrip-silent-vN  the same with /VERYSILENT both ways, through the
#                        entry's quiet command
#   reinstall            two installations, the second with a component less:
#                        one record, one entry, one uninstaller; the round
#                        trip still holds
#   changed              a palette value and a copied unit changed after the
#                        installation are kept and named
#   damaged              a changed, a missing and a foreign record: a clear
#                        message (exit code 1 silently) and nothing removed
#   twice                a second uninstaller while the first asks: it says so
#                        and ends; "Não" in the first removes nothing
#   iderunning           the IDE's program running from its bin: the quiet
#                        uninstallation ends with 3 and undoes nothing; once
#                        the IDE has ended it goes through
#   busy                 one setup or uninstaller per installation at a time:
#                        a setup while the uninstaller asks, and the quiet
#                        uninstaller while a setup waits for the IDE, each
#                        end with 1 and change nothing
#   relativelog          /LOG with a relative name: the whole log in the
#                        folder the uninstaller was started from
#   forms                destinations typed as a folder with a trailing
#                        backslash (the wizard), a drive's root and 8.3 names
#                        (/DIR): stored in one form (long names, no trailing
#                        backslash but for a root) in the record, the entry
#                        and PathQRL, and the round trip holds
set -u
. "$QRL_SOURCE/tests/e2e/lib.sh"
case_name="$1"
e2e_init "uninstall-$case_name"
E2E_TIMEOUT=30
. "$QRL_SOURCE/tests/e2e/install_lib.sh"

vantora="$(e2e_unix_path 'C:\Vantora')"

# Values the IDE's user made before the library came: a package of their
# own, a palette page the library adds to (with blanks the setup trims) and
# the search path that seed_ide gives each version.
seed_user_ide() {
  seed_ide "$1" --known-package 'C:\Meus Pacotes\dclmeus.bpl=Meus Componentes' --palette 'QRL Std= TMeuBotao '
}

# Everything an installation may touch: the IDE's folder (compiled packages
# and their folders), C:\Vantora (the default destinations), the IDE's
# registry keys and the user's PATH, each file with its checksum; and the
# library's entry in the installed programs.
machine_snapshot() {
  local base
  echo "[files]"
  for base in "$root_unix" "$vantora"; do
    [ -d "$base" ] || continue
    echo "# $base"
    (cd "$base" && find . -type d | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
  done
  echo "[registry]"
  ide_out export --version "$1"
  echo "[entry]"
  entry "$1"
}
# The uninstaller's copy in the temporary folder removes itself once it has
# ended: no work folder may stay.
expect_temp_clean() {
  local waited=0
  while [ -n "$(work_dirs)" ] && [ "$waited" -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  [ -z "$(work_dirs)" ] || e2e_fail "left in the temporary folder: $(work_dirs) $(ls -R "$(work_dirs | head -1)")"
}

expect_same() {
  if ! cmp -s "$1" "$2"; then
    diff "$1" "$2" >&2
    e2e_fail "$3"
  fi
}

# A clean start: nothing of the version, no empty folders of earlier runs
# under C:\Vantora, so that the setup makes them and the uninstaller must
# take them away again.
fresh_version() {
  clean_version "$1"
  rm -rf "$root_unix"
  rmdir "$vantora/QRLComps" "$vantora" 2>/dev/null
  clean_work_dirs
  seed_user_ide "$1"
}

install_ui() {
  local v="$1"
  shift
  e2e_start "$(pack_setup "$v")"
  install_through_wizard "Instalando QRL Library para $(display_name "$v")" "$@"
  expect_success
}

install_silently() {
  e2e_start "$(pack_setup "$1")" /VERYSILENT /SUPPRESSMSGBOXES
  e2e_wait_exit 120
  expect_code 0 "silent installation"
}

# The entry as the list of installed programs shows it.
check_entry() {
  local v="$1" dir
  dir="$(install_win "$v")"
  [ "$(entry_value "$v" DisplayName)" = "QRL Library para $(display_name "$v")" ] || e2e_fail "entry: $(entry "$v")"
  [ "$(entry_value "$v" Publisher)" = "Vantora" ] || e2e_fail "no publisher"
  [ "$(entry_value "$v" InstallLocation)" = "$dir" ] || e2e_fail "no install location"
  [ "$(entry_value "$v" UninstallString)" = "\"$dir\\Desinstalar.exe\" /UNINSTALL" ] || e2e_fail "uninstall command"
  [ "$(entry_value "$v" QuietUninstallString)" = "\"$dir\\Desinstalar.exe\" /UNINSTALL /VERYSILENT /SUPPRESSMSGBOXES" ] ||
    e2e_fail "quiet uninstall command"
  entry_value "$v" EstimatedSize | grep -q '^dword:[1-9]' || e2e_fail "no size"
  local unix
  unix="$(e2e_unix_path "$dir")"
  [ -f "$unix/Desinstalar.exe" ] && [ -f "$unix/Desinstalar.rec" ] || e2e_fail "no uninstaller or record in $unix"
  head -c 2 "$unix/Desinstalar.exe" | grep -q MZ || e2e_fail "the uninstaller is no program"
  # The program itself, then at most the 7 zeros that align the payload
  # behind it to 8 bytes.
  local program_size extra
  program_size="$(stat -c %s "$E2E_BUILD/setup.exe")"
  extra=$(($(stat -c %s "$unix/Desinstalar.exe") - program_size))
  cmp -s -n "$program_size" "$unix/Desinstalar.exe" "$E2E_BUILD/setup.exe" && [ "$extra" -ge 0 ] && [ "$extra" -le 7 ] &&
    [ -z "$(tail -c "$extra" "$unix/Desinstalar.exe" | tr -d '\0')" ] ||
    e2e_fail "the uninstaller is not the setup without its payload"
}

# Through the entry's command and the windows: "&Sim", the progress, the
# closing message (with the texts given), then the end.
uninstall_ui() {
  local v="$1" text
  shift
  start_command "$(entry_value "$v" UninstallString)" "/LOG=$log_win"
  e2e_wait_window "Confirmação" 60
  e2e_drive -w "Confirmação" children | grep -qF "Deseja remover a QRL Library para Delphi $(display_name "$v" | sed 's/^Delphi //') deste computador?" ||
    e2e_fail "no question"
  e2e_shot "Confirmação" question
  e2e_press "Confirmação" "&Sim"
  e2e_wait_window "Desinstalando a QRL Library" 60
  e2e_shot "Desinstalando a QRL Library" progress
  e2e_wait_window "Informação" 60
  local children
  children="$(e2e_drive -w "Informação" children)"
  for text in "A QRL Library foi removida deste computador." "$@"; do
    echo "$children" | grep -qF -- "$text" || e2e_fail "the closing message does not say: $text"
  done
  e2e_shot "Informação" removed
  close_box "Informação"
  e2e_wait_exit 60
  expect_code 0 "uninstallation"
  expect_temp_clean
}

uninstall_silently() {
  rm -f "$log_unix"
  start_command "$(entry_value "$1" QuietUninstallString)" "/LOG=$log_win"
  e2e_wait_exit 120
  expect_code "${2:-0}" "silent uninstallation"
  expect_temp_clean
}

roundtrip() {
  local how="$1" v="$2"
  fresh_version "$v"
  machine_snapshot "$v" >"$work/before.txt"
  grep -qF 'Meus Pacotes\dclmeus.bpl' "$work/before.txt" || e2e_fail "the user's values were not seeded"
  if [ "$how" = ui ]; then install_ui "$v"; else install_silently "$v"; fi
  check_entry "$v"
  machine_snapshot "$v" >"$work/installed.txt"
  ! cmp -s "$work/before.txt" "$work/installed.txt" || e2e_fail "the installation changed nothing"
  if [ "$how" = ui ]; then uninstall_ui "$v"; else uninstall_silently "$v"; fi
  machine_snapshot "$v" >"$work/after.txt"
  expect_same "$work/before.txt" "$work/after.txt" "the uninstallation did not restore everything"
  expect_log "Resultado: desinstalação concluída (código de saída 0)."
  clean_version "$v"
}

case "$case_name" in
iderunning)
  fresh_version 14
  install_silently 14
  start_ide_stand_in ide "$root_unix/bin/bds.exe"
  machine_snapshot 14 >"$work/installed.txt"
  uninstall_silently 14 3
  expect_log "IDE em execução: $root_win\\bin\\bds.exe"
  expect_log "A desinstalação não começou: o Delphi 2010 está aberto."
  expect_log "Mensagem (erro, resposta padrão): O Delphi 2010 está aberto."
  expect_log "Resultado: o Delphi está aberto (código de saída 3)."
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/installed.txt" "$work/after.txt" "something was undone while the IDE runs"
  stop_ide_stand_in ide
  rm -f "$root_unix/bin/bds.exe"
  uninstall_silently 14
  [ -z "$(entry 14)" ] || e2e_fail "the entry stayed after the IDE had ended"
  clean_version 14
  ;;
busy)
  fresh_version 14
  install_silently 14
  setup="$(pack_setup 14)"
  busy_text="A QRL Library já está sendo instalada ou desinstalada na pasta \"C:\\Vantora\\QRLComps\\D14\"."
  # The uninstaller asking whether to go on holds the installation.
  machine_snapshot 14 >"$work/installed.txt"
  start_command "$(entry_value 14 UninstallString)"
  e2e_wait_window "Confirmação" 60
  first=$E2E_PID
  E2E_PID=""
  rm -f "$log_unix"
  e2e_start "$setup" /VERYSILENT /SUPPRESSMSGBOXES "/LOG=$log_win"
  e2e_wait_exit 120
  expect_code 1 "a setup while the uninstaller runs"
  expect_log "$busy_text"
  expect_log "Resultado: a instalação não pôde começar (código de saída 1)."
  E2E_PID=$first
  e2e_press "Confirmação" "&Não"
  e2e_expect_exit 2
  expect_temp_clean
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/installed.txt" "$work/after.txt" "a setup changed the installation while its uninstaller ran"
  # A setup waiting for the IDE to close holds it too.
  start_ide_stand_in ide "$root_unix/bin/bds.exe"
  machine_snapshot 14 >"$work/installed.txt"
  e2e_start "$setup"
  install_through_wizard "Instalando QRL Library para Delphi 2010"
  e2e_wait_window "Atenção" 60
  first=$E2E_PID
  E2E_PID=""
  rm -f "$log_unix"
  start_command "$(entry_value 14 QuietUninstallString)" "/LOG=$log_win"
  e2e_wait_exit 120
  expect_code 1 "the uninstaller while a setup runs"
  expect_log "$busy_text"
  expect_log "Resultado: a desinstalação não pôde começar (código de saída 1)."
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/installed.txt" "$work/after.txt" "the uninstaller undid something while a setup ran"
  # The setup goes on once the IDE has ended, and so does the uninstaller after it.
  E2E_PID=$first
  stop_ide_stand_in ide
  rm -f "$root_unix/bin/bds.exe"
  e2e_press_closing "Atenção" "&Tentar novamente"
  expect_success
  uninstall_silently 14
  [ -z "$(entry 14)" ] || e2e_fail "the entry stayed"
  clean_version 14
  ;;
relativelog)
  # /LOG with a relative name: one log, in the folder the uninstaller was
  # started from, although its second step runs in the temporary folder.
  fresh_version 7
  install_silently 7
  mkdir -p "$work/started-here"
  rm -f "$work/started-here/desinstalacao.log"
  pushd "$work/started-here" >/dev/null || e2e_fail "no folder to start from"
  start_command "$(entry_value 7 QuietUninstallString)" "/LOG=desinstalacao.log"
  popd >/dev/null || true
  e2e_wait_exit 120
  expect_code 0 "uninstallation with a relative log"
  log_unix="$work/started-here/desinstalacao.log"
  expect_log "Desinstalação continuada por"
  expect_log "Desinstalação da QRL Library para Delphi 7"
  expect_log "Resultado: desinstalação concluída (código de saída 0)."
  expect_temp_clean
  clean_version 7
  ;;
roundtrip-ui-v*) roundtrip ui "${case_name#roundtrip-ui-v}" ;;
roundtrip-silent-v*) roundtrip silent "${case_name#roundtrip-silent-v}" ;;
reinstall)
  fresh_version 7
  machine_snapshot 7 >"$work/before.txt"
  install_ui 7
  dir="$(e2e_unix_path "$(install_win 7)")"
  cp "$dir/Desinstalar.rec" "$work/first.rec"
  install_ui 7 TXDemoGrid
  [ "$(entry 7 | grep -c '^DisplayName=')" = 1 ] || e2e_fail "not one entry"
  [ "$(find "$dir" -iname 'Desinstalar*' | wc -l)" = 2 ] || e2e_fail "not one uninstaller and one record: $(ls "$dir")"
  [ "$(grep -c '^QRL-INSTALL-RECORD' "$dir/Desinstalar.rec")" = 1 ] || e2e_fail "not one record"
  # Still the first installation's old data, now with the second's writes.
  grep -F 'Palette	QRL Std	list	sz: TMeuBotao 	' "$dir/Desinstalar.rec" >/dev/null ||
    e2e_fail "the merged record lost the old palette value: $(grep 'QRL Std' "$dir/Desinstalar.rec")"
  ! cmp -s "$work/first.rec" "$dir/Desinstalar.rec" || e2e_fail "the second installation was not recorded"
  uninstall_silently 7
  machine_snapshot 7 >"$work/after.txt"
  expect_same "$work/before.txt" "$work/after.txt" "the uninstallation after a reinstallation did not restore everything"
  clean_version 7
  ;;
changed)
  fresh_version 14
  install_ui 14
  dir="$(e2e_unix_path "$(install_win 14)")"
  # The user puts a component of their own on a page the library added to,
  # and edits one of the library's units.
  current="$(dump 14 | sed -n 's/^HKCU.*\\Palette\\QRL Std=//p')"
  ide set --version 14 --subkey Palette --name "QRL Std" --data "${current}TMinhaGrade;"
  printf '{ minha alteração }\r\n' >>"$dir/XDemoEdit.pas"
  cp "$dir/XDemoEdit.pas" "$work/edited.pas"
  uninstall_ui 14 "Foram mantidos, por terem sido alterados depois da instalação:" \
    "HKEY_CURRENT_USER\\SOFTWARE\\CodeGear\\BDS\\7.0\\Palette \"QRL Std\"" "C:\\Vantora\\QRLComps\\D14\\XDemoEdit.pas"
  dump 14 >"$work/dump.txt"
  # Only the library's components left the page: the user's old and new ones stay.
  expect_value "HKCU\\SOFTWARE\\CodeGear\\BDS\\7.0\\Palette\\QRL Std=TMeuBotao;TMinhaGrade;"
  expect_no_value "Known Packages\\$(dpl_win 14)"
  cmp -s "$dir/XDemoEdit.pas" "$work/edited.pas" || e2e_fail "the edited unit was not kept"
  [ "$(find "$dir" -type f | wc -l)" = 1 ] || e2e_fail "more than the edited unit was kept: $(ls "$dir")"
  [ -z "$(entry 14)" ] || e2e_fail "the entry stayed"
  expect_log "Registro alterado depois da instalação, mantido sem as entradas da instalação: HKEY_CURRENT_USER\\SOFTWARE\\CodeGear\\BDS\\7.0\\Palette \"QRL Std\""
  expect_log "Arquivo alterado depois da instalação, mantido: C:\\Vantora\\QRLComps\\D14\\XDemoEdit.pas"
  clean_version 14
  ;;
damaged)
  fresh_version 14
  install_silently 14
  dir="$(e2e_unix_path "$(install_win 14)")"
  cp "$dir/Desinstalar.rec" "$work/good.rec"
  machine_snapshot 14 >"$work/installed.txt"
  # One changed byte: a path the uninstaller would delete.
  sed -i 's/XCmpCol\.pas/XCmpCol\.pax/' "$dir/Desinstalar.rec"
  cp "$dir/Desinstalar.rec" "$work/changed.rec"
  uninstall_silently 14 1
  expect_log "O registro da instalação \"C:\\Vantora\\QRLComps\\D14\\Desinstalar.rec\" não pode ser usado: o registro não confere com a entrada de programas instalados."
  expect_log "Mensagem (erro, resposta padrão): O registro da instalação"
  expect_log "Resultado: a desinstalação não pôde começar (código de saída 1)."
  machine_snapshot 14 >"$work/after.txt"
  cp "$work/good.rec" "$dir/Desinstalar.rec"
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/installed.txt" "$work/after.txt" "something was removed with a changed record"
  # Cut short, read by a person's run: the message box.
  head -c 200 "$work/good.rec" >"$dir/Desinstalar.rec"
  start_command "$(entry_value 14 UninstallString)"
  expect_box "Erro" damaged "está danificado ou foi alterado." "Nada foi removido."
  e2e_expect_exit 1
  # Missing.
  rm "$dir/Desinstalar.rec"
  uninstall_silently 14 1
  expect_log "O registro da instalação \"C:\\Vantora\\QRLComps\\D14\\Desinstalar.rec\" não existe."
  cp "$work/good.rec" "$dir/Desinstalar.rec"
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/installed.txt" "$work/after.txt" "something was removed without a record"
  # The good record still works.
  uninstall_silently 14
  [ ! -d "$dir" ] || e2e_fail "the installation folder stayed"
  clean_version 14
  ;;
twice)
  fresh_version 14
  install_silently 14
  machine_snapshot 14 >"$work/installed.txt"
  command="$(entry_value 14 UninstallString)"
  start_command "$command"
  e2e_wait_window "Confirmação" 60
  first=$E2E_PID
  E2E_PID=""
  # A second one, silent: it says so in its log and ends with 1.
  rm -f "$log_unix"
  start_command "$command" /VERYSILENT "/LOG=$log_win"
  e2e_wait_exit 60
  expect_code 1 "second uninstaller"
  expect_log "A QRL Library já está sendo instalada ou desinstalada na pasta \"C:\\Vantora\\QRLComps\\D14\"."
  expect_log "Mensagem (erro, resposta padrão): A QRL Library já está sendo instalada ou desinstalada"
  # And one a person started: a message box.
  start_command "$command"
  expect_box "Erro" running "A QRL Library já está sendo instalada ou desinstalada na pasta" "Nada foi removido."
  e2e_expect_exit 1
  # "Não" in the first: nothing is removed.
  E2E_PID=$first
  e2e_press "Confirmação" "&Não"
  e2e_expect_exit 2
  expect_temp_clean
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/installed.txt" "$work/after.txt" "something was removed after \"Não\""
  uninstall_silently 14
  clean_version 14
  ;;
forms)
  # Version 14: the default destination, no folder recorded before.
  fresh_version 14
  machine_snapshot 14 >"$work/before.txt"
  # expect_stored DIR: the one form, wherever the destination is kept.
  expect_stored() {
    local unix
    unix="$(e2e_unix_path "$1")"
    [ "$(entry_value 14 InstallLocation)" = "$1" ] || e2e_fail "entry: InstallLocation $(entry_value 14 InstallLocation), not $1"
    [ "$(entry_value 14 UninstallString)" = "\"${1%\\}\\Desinstalar.exe\" /UNINSTALL" ] ||
      e2e_fail "entry: $(entry_value 14 UninstallString)"
    grep -qxF "dir	$1" <(tr -d '\r' <"$unix/Desinstalar.rec") || e2e_fail "record: $(grep '^dir' "$unix/Desinstalar.rec")"
    dump 14 >"$work/dump.txt"
    expect_value "HKLM\\$(ide_key 14)\\PathQRL=$1"
  }
  # A trailing backslash typed in the wizard's folder dialog.
  wizard="Instalando QRL Library para Delphi 2010"
  e2e_start "$(pack_setup 14)"
  e2e_wait_window "$wizard" 60
  to_folder_page "$wizard"
  e2e_script "$wizard" <<'EOS'
press "A&lterar..."
EOS
  seldir="Selecionar Local de Instalação"
  e2e_wait_window "$seldir"
  e2e_script "$seldir" <<'EOS'
key End
key Backslash
wait-text Edit:0 C:\Vantora\QRLComps\D14\
press "&OK"
EOS
  e2e_wait_window "Confirmação"
  e2e_key "Confirmação" Enter
  e2e_wait_gone "$seldir"
  e2e_script "$wizard" <<'EOS'
wait-label LabPath "C:\Vantora\QRLComps\D14"
press "&Avançar  >"
wait-label LabAviso "Define os componentes"
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
press "&Instalar"
EOS
  expect_success
  expect_stored 'C:\Vantora\QRLComps\D14'
  uninstall_silently 14
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/before.txt" "$work/after.txt" "a destination typed with a trailing backslash was not undone"
  # A drive's root: Q: over a folder of the test.
  drive="$work/drive-q"
  mkdir -p "$drive"
  ln -sfn "$drive" "$(e2e_prefix)/dosdevices/q:"
  e2e_start "$(pack_setup 14)" /VERYSILENT /SUPPRESSMSGBOXES '/DIR=q:\'
  e2e_wait_exit 120
  expect_code 0 "installation into a drive's root"
  expect_stored 'Q:\'
  [ -f "$drive/XCmpCol.pas" ] || e2e_fail "nothing installed into the drive's root: $(ls "$drive")"
  uninstall_silently 14
  [ -z "$(ls -A "$drive")" ] || e2e_fail "left in the drive's root: $(ls -A "$drive")"
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/before.txt" "$work/after.txt" "an installation into a drive's root was not undone"
  rm -f "$(e2e_prefix)/dosdevices/q:"
  # 8.3 names of a folder that exists, and of one the setup makes below it.
  long_unix="$(e2e_prefix)/drive_c/Vantora Biblioteca Longa"
  mkdir -p "$long_unix"
  short="C:\\$(e2e_wine cmd /c 'dir /x C:\' | tr -d '\r' | sed -n 's/.*<DIR> *\([^ ]*~[^ ]*\) *Vantora Biblioteca Longa$/\1/p')"
  case "$short" in 'C:\'?*'~'*) ;; *) e2e_fail "no 8.3 name for the folder: $short" ;; esac
  e2e_start "$(pack_setup 14)" /VERYSILENT /SUPPRESSMSGBOXES "/DIR=$short\\D14"
  e2e_wait_exit 120
  expect_code 0 "installation into an 8.3 destination"
  expect_stored 'C:\Vantora Biblioteca Longa\D14'
  uninstall_silently 14
  [ ! -e "$long_unix/D14" ] || e2e_fail "the folder the setup made stayed: $(ls -A "$long_unix/D14")"
  rmdir "$long_unix"
  machine_snapshot 14 >"$work/after.txt"
  expect_same "$work/before.txt" "$work/after.txt" "an 8.3 destination was not undone"
  clean_version 14
  ;;
*) e2e_fail "unknown case $case_name" ;;
esac
rm -rf "$root_unix"
e2e_log "passed"
