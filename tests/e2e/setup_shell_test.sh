#!/bin/bash
# The setup shell driven like a person: setup_shell_test.sh CASE
#   valid      caption, welcome text, agreement rule (Enter, the accelerator
#              and Ctrl+Tab do not leave the page while the box is unchecked),
#              destination change in the summary, quit dialog Continue then Sair
#   seldir     the folder dialog: an empty path is refused by the dialog
#              itself, "&Cancelar" keeps the destination; a folder chosen in
#              its folder list becomes the destination shown on the page and
#              in the summary
#   presets    /DIR and /COMPONENTS outside the silent modes: the wizard
#              shows them, and the user still changes both
#   pathqrl    an earlier installation's folder, recorded for the machine or
#              (a standard user's run) for the user: "A&lterar..." disabled
#   noworkdir  a temporary folder where the work folder cannot be made: its
#              message, then the damaged-descriptor one, the end, nothing left
#   damaged    a descriptor for version 8: error, closes without asking
#   noide      version 12 without its IDE key: error naming 2009
set -u
. "$QRL_SOURCE/tests/e2e/lib.sh"
case_name="$1"
e2e_init "setup-shell-$case_name"
E2E_TIMEOUT=20
. "$QRL_SOURCE/tests/e2e/install_lib.sh"

clean_work_dirs
for v in 12 14; do ide clear --version "$v"; done
mkdir -p "$work/ide/bin"

wizard="Instalando QRL Library para Delphi 2010"
quit="Encerrar Instalação"
seldir="Selecionar Local de Instalação"

# start_setup [SEED OPTIONS...]: version 14's IDE seeded, its setup packed and
# started, up to the wizard.
start_setup() {
  ide seed --version 14 --root "$(e2e_win_path "$work/ide")" "$@"
  e2e_start "$(pack_setup 14)"
  e2e_wait_window "$wizard"
}

# "A&lterar..." on the destination page: the folder dialog shows the prepared
# destination.
open_folder_dialog() {
  e2e_script "$wizard" <<'EOS'
wait-label LabAviso "Define a pasta de destino"
press "A&lterar..."
EOS
  e2e_wait_window "$seldir"
  e2e_expect_text "$seldir" "Edit:0" 'C:\Vantora\QRLComps\D14'
}

# to_summary PATH: the destination page shows PATH; on to the summary.
to_summary() {
  e2e_script "$wizard" <<EOS
wait-label LabPath "$1"
press "&Avançar  >"
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
EOS
}

# expect_summary_line LINE WHAT: the summary holds LINE as one whole line.
expect_summary_line() {
  local summary
  summary="$(e2e_text "$wizard" "Edit:1")"
  echo "$summary" | grep -qxF -- "$1" || e2e_fail "$2: $summary"
}

# Cancel, then "&Sair" in the quit dialog: the setup ends with code 2,
# cancelled before installing.
leave_by_sair() {
  e2e_press "$wizard" "&Cancelar"
  e2e_wait_window "$quit"
  e2e_press "$quit" "&Sair"
  e2e_expect_exit 2
}

case "$case_name" in
presets)
  rm -rf "$E2E_PREFIX/drive_c/Vantora" "$E2E_PREFIX/drive_c/QRL Dada"
  ide seed --version 14 --root "$(e2e_win_path "$work/ide")"
  e2e_start "$(pack_setup 14)" '/DIR=C:\QRL Dada\D14\' /COMPONENTS=TXDemoEdit
  e2e_wait_window "$wizard"
  to_folder_page "$wizard"
  e2e_script "$wizard" <<'EOS'
wait-label LabPath "C:\QRL Dada\D14"
press "&Avançar  >"
wait-label LabAviso "Define os componentes"
EOS
  comps=ListBox:0
  e2e_expect_item "$wizard" "$comps" TXDemoEdit 1
  for item in TXCmpCollector TXDemoGrid; do e2e_expect_item "$wizard" "$comps" "$item" 0; done
  # From unchecked a click grays the box, the next one checks it.
  e2e_click_item "$wizard" "$comps" TXDemoGrid
  e2e_expect_item "$wizard" "$comps" TXDemoGrid 2
  e2e_click_item "$wizard" "$comps" TXDemoGrid
  e2e_expect_item "$wizard" "$comps" TXDemoGrid 1
  e2e_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
EOS
  expect_summary_line 'C:\QRL Dada\D14' "summary path"
  expect_summary_line 'TXDemoEdit;TXDemoGrid;' "summary components"
  # The folder dialog opens on the given destination, and another is taken.
  e2e_script "$wizard" <<'EOS'
press "&Voltar"
press "&Voltar"
wait-label LabAviso "Define a pasta de destino"
press "A&lterar..."
EOS
  e2e_wait_window "$seldir"
  e2e_expect_text "$seldir" "Edit:0" 'C:\QRL Dada\D14'
  e2e_script "$seldir" <<'EOS'
key End
key X
wait-text Edit:0 "C:\QRL Dada\D14x"
press "&OK"
EOS
  e2e_wait_window "Confirmação"
  e2e_key "Confirmação" Enter
  e2e_wait_gone "$seldir"
  to_summary 'C:\QRL Dada\D14x'
  expect_summary_line 'C:\QRL Dada\D14x' "changed destination"
  leave_by_sair
  rm -rf "$E2E_PREFIX/drive_c/QRL Dada"
  ;;
valid)
  start_setup
  e2e_expect_label_contains "$wizard" LabEntrada "Package: Personalizado para Delphi 2010."
  e2e_expect_label "$wizard" LabAviso "Apresentação da QRL Library"
  [ "$(work_dirs | wc -l)" -eq 1 ] || e2e_fail "no work folder while the wizard runs"
  dir="$(work_dirs)"
  # The descriptor only: the archive is read in place, from the setup.
  [ -f "$dir/instalar.inf" ] || e2e_fail "descriptor not unpacked into $dir"
  [ "$(ls -A "$dir" | wc -l)" -eq 1 ] || e2e_fail "more than the descriptor in $dir: $(ls -A "$dir")"
  e2e_shot "$wizard" page0
  # With the box unchecked and the focus on it (inside the page control,
  # where Ctrl+Tab would turn the pages), neither Enter, nor the accelerator
  # of "&Avançar  >", nor Ctrl+Tab, nor Ctrl+Shift+Tab leaves the page. The
  # Space after them reaches the box only once they were handled: the box
  # then shows checked on its own page. Each direction on its own, so that
  # one cannot undo the other.
  e2e_script "$wizard" <<'EOS'
press "&Avançar"
wait-label LabAviso "Contrato de Licença de Uso"
wait-state "&Avançar  >" disabled
check "Sim, concordo e aceito todos os termos e condições desse Contrato"
uncheck "Sim, concordo e aceito todos os termos e condições desse Contrato"
wait-state "&Avançar  >" disabled
wait-state "Sim, concordo e aceito todos os termos e condições desse Contrato" focused
key Enter
key Alt+A
key A
key Ctrl+Tab
key Space
wait-state "Sim, concordo e aceito todos os termos e condições desse Contrato" checked
wait-state "Sim, concordo e aceito todos os termos e condições desse Contrato" visible
wait-label LabAviso "Contrato de Licença de Uso"
uncheck "Sim, concordo e aceito todos os termos e condições desse Contrato"
wait-state "&Avançar  >" disabled
wait-state "Sim, concordo e aceito todos os termos e condições desse Contrato" focused
key Ctrl+Shift+Tab
key Space
wait-state "Sim, concordo e aceito todos os termos e condições desse Contrato" checked
wait-state "Sim, concordo e aceito todos os termos e condições desse Contrato" visible
wait-label LabAviso "Contrato de Licença de Uso"
wait-state "&Avançar  >" enabled
press "&Avançar  >"
wait-label LabAviso "Define a pasta de destino"
wait-label LabPath "C:\Vantora\QRLComps\D14"
press "&Voltar"
wait-label LabAviso "Contrato de Licença de Uso"
wait-state "Sim, concordo e aceito todos os termos e condições desse Contrato" unchecked
wait-state "&Avançar  >" disabled
check "Sim, concordo e aceito todos os termos e condições desse Contrato"
press "&Avançar  >"
wait-label LabAviso "Define a pasta de destino"
wait-state "A&lterar..." enabled
EOS
  e2e_shot "$wizard" page2
  e2e_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Define os componentes"
EOS
  # Each click on a box moves it on: checked, unchecked, grayed, checked.
  comps=ListBox:0
  for item in TXCmpCollector TXDemoEdit TXDemoGrid; do e2e_expect_item "$wizard" "$comps" "$item" 1; done
  e2e_click_item "$wizard" "$comps" TXDemoGrid
  e2e_expect_item "$wizard" "$comps" TXDemoGrid 0
  e2e_click_item "$wizard" "$comps" TXDemoGrid
  e2e_expect_item "$wizard" "$comps" TXDemoGrid 2
  e2e_shot "$wizard" page3
  # With no item fully checked the next button stays disabled.
  e2e_click_item "$wizard" "$comps" TXCmpCollector
  e2e_click_item "$wizard" "$comps" TXDemoEdit
  e2e_click_item "$wizard" "$comps" TXDemoEdit
  e2e_expect_item "$wizard" "$comps" TXDemoEdit 2
  e2e_expect_state "$wizard" "&Avançar  >" disabled
  e2e_click_item "$wizard" "$comps" TXDemoEdit
  e2e_expect_item "$wizard" "$comps" TXDemoEdit 1
  e2e_expect_state "$wizard" "&Avançar  >" enabled
  e2e_click_item "$wizard" "$comps" TXCmpCollector
  e2e_click_item "$wizard" "$comps" TXCmpCollector
  e2e_expect_item "$wizard" "$comps" TXCmpCollector 1
  e2e_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
wait-state "&Instalar" enabled
EOS
  expect_summary_line 'C:\Vantora\QRLComps\D14' "summary path"
  expect_summary_line 'TXCmpCollector;TXDemoEdit;' "summary components"
  e2e_shot "$wizard" page4
  # A new destination, typed at the end of the prepared one, shows in the summary.
  e2e_script "$wizard" <<'EOS'
press "&Voltar"
press "&Voltar"
EOS
  open_folder_dialog
  e2e_script "$seldir" <<'EOS'
key End
key X
wait-text Edit:0 C:\Vantora\QRLComps\D14x
press "&OK"
EOS
  e2e_wait_window "Confirmação"
  e2e_key "Confirmação" Enter
  e2e_wait_gone "$seldir"
  to_summary 'C:\Vantora\QRLComps\D14x'
  expect_summary_line 'C:\Vantora\QRLComps\D14x' "new destination not in the summary"
  # Quit dialog: Continue keeps everything, Sair removes the work folder.
  e2e_press "$wizard" "&Cancelar"
  e2e_wait_window "$quit"
  e2e_shot "$quit" quit
  e2e_press_closing "$quit" "&Continuar"
  e2e_expect_label "$wizard" LabAviso "Resumo das informações"
  [ -f "$dir/instalar.inf" ] || e2e_fail "Continue removed the work folder"
  leave_by_sair
  [ ! -e "$dir" ] || e2e_fail "Sair left the work folder $dir"
  ;;
seldir)
  chosen="$E2E_PREFIX/drive_c/QRL Destino e2e/Pasta Escolhida"
  rm -rf "$E2E_PREFIX/drive_c/QRL Destino e2e"
  mkdir -p "$chosen"
  # Nothing of the default destination may exist: an earlier installation
  # into the prefix (the demo's, for one) would open the list on it.
  rm -rf "$E2E_PREFIX/drive_c/Vantora"
  start_setup
  to_folder_page "$wizard"
  # Prepared with the destination; the lists on its drive and on the
  # nearest folder of it that exists (the root: nothing of it exists yet).
  open_folder_dialog
  e2e_items "$seldir" ComboBox:0 | tr -d '\r' | awk -F '\t' '$2 == 1' | grep -q $'\tc:' ||
    e2e_fail "drive C: not selected in the drive list"
  e2e_items "$seldir" ListBox:0 | tr -d '\r' | awk -F '\t' '$1 == 0 { print $5 }' | grep -qx 'C:\\' ||
    e2e_fail "the folder list does not start at C:\\"
  e2e_shot "$seldir" seldir
  # OK with the path field emptied: the dialog itself says the folder is not
  # valid and stays open with the focus in the field; "&Cancelar" then
  # leaves the destination as it was.
  e2e_script "$seldir" <<'EOS'
key End
key Shift+Home
key Delete
wait-text Edit:0 ""
press "&OK"
EOS
  e2e_wait_window "Erro"
  e2e_drive -w "Erro" children | grep -qF "O diretório para a instalção que foi escolhido não é válido." ||
    e2e_fail "no message for an empty path"
  e2e_shot "Erro" invalid
  e2e_press_closing "Erro" "&OK"
  e2e_expect_state "$seldir" "Edit:0" focused
  e2e_press_closing "$seldir" "&Cancelar"
  e2e_expect_label "$wizard" LabPath 'C:\Vantora\QRLComps\D14'
  open_folder_dialog
  # OK on a folder that does not exist asks; No keeps the dialog open with
  # the focus in the path field.
  e2e_press "$seldir" "&OK"
  e2e_wait_window "Confirmação"
  e2e_drive -w "Confirmação" children | grep -qF "O diretório escolhido para a instalção não existe. Deseja criá-lo?" ||
    e2e_fail "no question for a folder that does not exist"
  e2e_press_closing "Confirmação" "&Não"
  e2e_expect_state "$seldir" "Edit:0" focused
  e2e_expect_text "$seldir" "Edit:0" 'C:\Vantora\QRLComps\D14'
  # A person opens a folder of the list by selecting it and pressing Enter;
  # the path field follows the list.
  e2e_click_item "$seldir" ListBox:0 "QRL Destino e2e" text
  e2e_key "$seldir" Enter
  e2e_expect_text "$seldir" "Edit:0" 'C:\QRL Destino e2e'
  e2e_click_item "$seldir" ListBox:0 "Pasta Escolhida" text
  e2e_key "$seldir" Enter
  e2e_expect_text "$seldir" "Edit:0" 'C:\QRL Destino e2e\Pasta Escolhida'
  # An existing folder closes the dialog at once, without a question.
  e2e_press "$seldir" "&OK"
  e2e_wait_gone "$seldir"
  to_summary 'C:\QRL Destino e2e\Pasta Escolhida'
  expect_summary_line 'C:\QRL Destino e2e\Pasta Escolhida' "chosen folder not in the summary"
  leave_by_sair
  rm -rf "$E2E_PREFIX/drive_c/QRL Destino e2e"
  ;;
pathqrl)
  # The machine's record; then the user's, which a standard user's run
  # writes where it may not write the machine's, and which comes first.
  while IFS=$'\t' read -r seed shown <&3; do
    eval "start_setup $seed"
    to_folder_page "$wizard"
    e2e_script "$wizard" <<EOS
wait-label LabPath "$shown"
wait-state "A&lterar..." disabled
EOS
    e2e_key "$wizard" Esc
    e2e_wait_window "$quit"
    e2e_key "$quit" Esc
    e2e_expect_exit 2
    ide clear --version 14
  done 3<<'EOF'
--pathqrl 'D:\Libs\QRL Antiga'	D:\Libs\QRL Antiga
--pathqrl 'D:\Libs\QRL Antiga' --user-pathqrl 'D:\Libs\QRL Usuario'	D:\Libs\QRL Usuario
EOF
  ;;
noworkdir)
  # The temporary folder lies below a file, so no folder can be made there;
  # a script sets it for the setup, as a deployment script might.
  ide seed --version 14 --root "$(e2e_win_path "$work/ide")"
  setup="$(pack_setup 14)"
  printf 'x' >"$work/blocker"
  bad="$(e2e_win_path "$work/blocker/Temp")"
  printf '@echo off\r\nset TMP=%s\r\nset TEMP=%s\r\nstart "" /wait "%s"\r\nexit /b %%ERRORLEVEL%%\r\n' \
    "$bad" "$bad" "$(e2e_win_path "$setup")" >"$work/run.bat"
  before="$(work_dirs)"
  e2e_start 'C:\windows\system32\cmd.exe' /c "$(e2e_win_path "$work/run.bat")"
  e2e_wait_window "Erro"
  e2e_drive -w "Erro" children | grep -qF "Ocorreu um erro ao criar o diretório temporário." ||
    e2e_fail "no message about the work folder"
  e2e_shot "Erro" workdir
  # The next box has the same caption and may come at once: it is told from
  # the first by its text.
  e2e_press "Erro" "&OK"
  damaged="O arquivo de informações da instalação parece estar danificado ou corrompido."
  for _ in $(seq 1 $((E2E_TIMEOUT * 5))); do
    e2e_drive -w "Erro" -t 1 children 2>/dev/null | grep -qF "$damaged" && break
    sleep 0.2
  done
  e2e_drive -w "Erro" children | grep -qF "$damaged" || e2e_fail "no message about the descriptor"
  e2e_drive -w "Erro" children | grep -qF "O processo de intalação não poderá continuar." || e2e_fail "no fatal line"
  e2e_key "Erro" Enter
  e2e_expect_exit 1
  [ "$(cat "$work/blocker")" = x ] || e2e_fail "the file in the way was changed"
  [ "$(work_dirs)" = "$before" ] || e2e_fail "a work folder was made elsewhere: $(work_dirs)"
  [ "$(ls -A "$work" | sort | tr '\n' ' ')" = "blocker ide run.bat " ] ||
    e2e_fail "something was left: $(ls -A "$work")"
  ;;
damaged | noide)
  if [ "$case_name" = damaged ]; then
    ide seed --version 14 --root "$(e2e_win_path "$work/ide")"
    # qrlpack makes no setup for a version the setup calls damaged: the
    # sound one for 14, made to name 8 afterwards.
    setup="$work/setup-8.exe"
    cp "$(pack_setup 14)" "$setup"
    e2e_set_version "$setup" 8
    message="O arquivo de informações da instalação parece estar danificado ou corrompido."
    code=1  # the setup could not start
  else
    setup="$(pack_setup 12)"
    message="O Delphi 2009 parece não estar corretamente instalado neste computador."
    code=3  # the target IDE is missing
  fi
  e2e_start "$setup"
  e2e_wait_window "Erro"
  e2e_drive -w "Erro" children | grep -qF "$message" || e2e_fail "message not shown: $message"
  e2e_drive -w "Erro" children | grep -qF "O processo de intalação não poderá continuar." ||
    e2e_fail "no fatal line"
  dir="$(work_dirs)"
  [ -n "$dir" ] || e2e_fail "no work folder while the message shows"
  e2e_key "Erro" Enter
  e2e_expect_exit "$code"
  [ ! -e "$dir" ] || e2e_fail "work folder $dir left behind"
  ;;
*) e2e_fail "unknown case $case_name" ;;
esac
for v in 12 14; do ide clear --version "$v"; done
e2e_log "passed"
