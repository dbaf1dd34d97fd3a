#!/bin/bash
# Hostile payloads through the whole setup program:
#   hostile_setup_test.sh GROUP [MAKE_HOSTILE_OPTIONS...]
# GROUP names the run (its screenshot folder); the options choose the cases
# of make_hostile.py (--case NAME, --prefix TEXT; all cases without them). For each case
# the setup must answer with its message (or show the wizard when the damage
# lies in the archive, which only the copy stage reads; an installation
# started from there must end with the copy stage's read error), end by itself
# or when told to, never crash, write nothing outside its work folder and
# remove that folder at the end.
set -u
. "$QRL_SOURCE/tests/e2e/lib.sh"
e2e_init "hostile-$1"
shift
E2E_TIMEOUT=20
cases_dir="$E2E_SHOTS/cases"
rm -rf "$cases_dir"
mkdir -p "$cases_dir"
drive_c="$E2E_PREFIX/drive_c"
temp="$(e2e_temp_dir)" || e2e_fail "no temporary folder in the prefix"
# Every name under drive C:, with the size of each file.
drive_snapshot() { find "$drive_c" -mindepth 1 -printf '%y %s %P\n' 2>/dev/null | sed 's/^d [0-9]* /d /' | sort; }

mkdir -p "$E2E_SHOTS/ide/bin"
ide clear --version 14
ide seed --version 14 --root "$(e2e_win_path "$E2E_SHOTS/ide")"
work_dirs | while read -r d; do rm -rf "$d"; done

manifest="$(python3 "$E2E_SOURCE/tests/hostile/make_hostile.py" --stub "$E2E_BUILD/setup.exe" \
  --out "$cases_dir" "$@")" || e2e_fail "make_hostile.py"

app="QRL Library - Instalação"
wizard="Instalando QRL Library para Delphi 2010"
damaged="O arquivo de informações da instalação parece estar danificado ou corrompido."
fatal="O processo de intalação não poderá continuar."
refused="está ausente ou danificado."
archive_error="Ocorreu um erro ao ler o conteúdo do arquivo comps.pkg."

# Driver lines that wait until CONTROL of the box CAPTION says every text,
# then close the box. The framework's error box is a system message box (its
# text in the static #65535); the setup's own messages are its message dialog
# (the text in a rich edit).
box_lines() {
  local caption="$1" control="$2" text
  shift 2
  for text in "$@"; do echo "-w \"$caption\" wait-text $control \"$text\" --contains"; done
  echo "-w \"$caption\" key Enter"
}
error_box() { box_lines "$app" "#65535" "$@"; }
message() { box_lines "Erro" "RichEdit50W:0" "$@"; }
# The application's hidden window bears the title of its error box: wait for
# the box itself (a shown dialog of that caption).
wait_box() {
  local waited=0
  until e2e_drive list | grep -qP "\tvisible\t[^\t]*\t#32770\t\Q$1\E\r?$"; do
    [ "$waited" -lt "$((E2E_TIMEOUT * 5))" ] || e2e_fail "$name: no message box \"$1\""
    sleep 0.2
    waited=$((waited + 1))
  done
}
# The wizard walked from its first page to "&Instalar", as a person would.
install_lines() {
  printf -- '-w "%s" %s\n' "$wizard" 'press "&Avançar"' \
    "$wizard" 'check "Sim, concordo e aceito todos os termos e condições desse Contrato"' \
    "$wizard" 'press "&Avançar  >"' "$wizard" 'wait-label LabAviso "Define a pasta de destino"' \
    "$wizard" 'press "&Avançar  >"' "$wizard" 'wait-label LabAviso "Define os componentes"' \
    "$wizard" 'press "&Avançar  >"' "$wizard" 'wait-label LabAviso "Resumo das informações"' \
    "$wizard" 'wait-state "&Instalar" enabled' "$wizard" 'press "&Instalar"'
}
drive_case() {
  local rc=0
  e2e_steps || rc=$?
  [ "$rc" -eq 0 ] || e2e_fail "$name: the setup did not answer as it should (driver exit code $rc)"
}

count=0
while IFS=$'\t' read -r name what; do
  [ -n "$name" ] || continue
  beside="setup.exe"
  if [ "$name" = planted-dll ]; then
    # Planted where a downloaded setup lies, under the name of a DLL that the
    # setup loads at run time: it must come from the system folder instead.
    cp "$E2E_BUILD/hostile/msftedit.dll" "$cases_dir/$name/" || e2e_fail "no planted DLL built"
    beside="msftedit.dll setup.exe"
  fi
  before="$(drive_snapshot)"
  e2e_start "$cases_dir/$name/setup.exe"
  case "$what" in
  payload)
    wait_box "$app"
    { error_box "$refused"; message "$damaged" "$fatal"; } | drive_case || exit 1
    ;;
  damaged)
    message "$damaged" "$fatal" | drive_case || exit 1
    ;;
  wizard | archive)
    e2e_wait_window "$wizard"
    [ "$(work_dirs | wc -l)" -eq 1 ] || e2e_fail "$name: no work folder while the wizard shows"
    dir="$(work_dirs)"
    [ -f "$dir/instalar.inf" ] || e2e_fail "$name: descriptor not unpacked"
    [ "$(ls -A "$dir" | wc -l)" -eq 1 ] || e2e_fail "$name: more than the descriptor in $dir: $(ls -A "$dir")"
    if [ "$what" = wizard ]; then
      printf '%s\n' "-w \"$wizard\" press \"&Cancelar\"" "-w \"Encerrar Instalação\" press \"&Sair\"" | drive_case || exit 1
    else
      # One driver run for the whole installation: the read error, then the
      # quit question of an unfinished installation.
      { install_lines; message "$archive_error"; echo '-w "Encerrar Instalação" press "&Sair"'; } | drive_case || exit 1
    fi
    ;;
  *) e2e_fail "$name: unknown expectation $what" ;;
  esac
  # A damaged payload means the setup could not start; a wizard left before
  # installing, cancelled; an archive that fails in the copy stage, an error.
  case "$what" in
  payload | damaged) expected=1 ;;
  wizard) expected=2 ;;
  archive) expected=4 ;;
  esac
  e2e_wait_exit
  [ "$E2E_EXIT" = "$expected" ] || e2e_fail "$name: exit code $E2E_EXIT, expected $expected"
  [ -z "$(work_dirs)" ] || e2e_fail "$name: work folder left: $(work_dirs)"
  after="$(drive_snapshot)"
  if [ "$before" != "$after" ]; then
    diff <(echo "$before") <(echo "$after") | head -20 >&2
    e2e_fail "$name: files changed under drive C:"
  fi
  [ "$(ls -A "$cases_dir/$name" | tr '\n' ' ')" = "$beside " ] ||
    e2e_fail "$name: written beside the setup: $(ls -A "$cases_dir/$name")"
  count=$((count + 1))
  e2e_log "$name ($what): passed"
done <<<"$manifest"
ide clear --version 14
[ "$count" -gt 0 ] || e2e_fail "no case ran"
e2e_log "passed: $count hostile setups"
