#!/bin/bash
# The setup's main job on its embedded demo: builds the program, packs the
# demo library into a setup with qrlpack, lists and verifies it, seeds a
# substitute Delphi 2010 in the private Wine prefix and runs the setup.
# With a display (DISPLAY set) the wizard opens there for you. Without one it
# runs under Xvfb and is walked page by page and through the installation,
# with a screenshot of every page, the folder and quit dialogs, the copy and
# configuration stages and the success message in build/demo/screenshots/;
# a second short run, with the compiler stand-in told to fail, ends in the
# manual installation guide. Both runs are then made again with the display
# at 144 DPI, into build/demo/screenshots-144/.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
# Only what the demo uses: qrlpack on the host; the setup, the substitute
# IDE (its seeder brings the compiler stand-in) and the driver on Windows.
# The 32-bit setup where Wine runs 32-bit programs, else the same built for
# x86_64 (see scripts/win-preset.sh).
. scripts/win-preset.sh
preset="$(qrl_win_test_preset)"
qrl_configure host
cmake --build --preset host -j "${QRL_JOBS:-$(nproc)}" --target qrlpack
qrl_configure "$preset"
cmake --build --preset "$preset" -j "${QRL_JOBS:-$(nproc)}" --target setup qrlide qrldrive
build="$root/build/$preset"
demo="$root/build/demo/setup-demo.exe"
shots="$root/build/demo/screenshots"
mkdir -p "$(dirname "$demo")"
qrlpack="$root/build/host/qrlpack"
"$qrlpack" build --stub "$build/setup.exe" --descriptor demo/Instalar.inf --out "$demo" demo/library
"$qrlpack" list "$demo"
"$qrlpack" verify "$demo"

headless=1
if [ -n "${DISPLAY:-}" ]; then
  headless=0
  export QRL_USE_DISPLAY=1
fi
scripts/wine-env.sh start "$build"
wine_run() { scripts/wine-run.sh --build "$build" "$@"; }
ide() { wine_run --timeout 60 -- "$build/ide/qrlide.exe" "$@" >/dev/null; }
setup_pid=""
# The IDE the demo descriptor names (version 14, Delphi 2010), with its
# compiler stand-in, in the prefix's C: drive.
ide_root_unix="$build/wine/prefix/drive_c/QRL Demo/Delphi 2010"
seed_ide() { ide seed --version 14 --root 'C:\QRL Demo\Delphi 2010'; }
# The stand-in fails while this file lies beside it.
compiler_fails() { printf 'fail' >"$ide_root_unix/bin/dcc32.fail"; }
dpi_changed=0
finish() {
  [ "$dpi_changed" = 0 ] || set_dpi 96 || true
  if [ -n "$setup_pid" ] && kill -0 "$setup_pid" 2>/dev/null; then kill "$setup_pid" 2>/dev/null || true; fi
  rm -f "$ide_root_unix/bin/dcc32.fail"
  ide clear --version 14 || true
  scripts/wine-env.sh stop "$build"
}
trap finish EXIT
rm -f "$ide_root_unix/bin/dcc32.fail"
ide clear --version 14 || true
seed_ide
echo "demo: substitute Delphi 2010 seeded in $build/wine/prefix"

if [ "$headless" = 0 ]; then
  wine_run --timeout 86400 -- "$demo"
  echo "demo: $(basename "$demo") ran and ended"
  exit 0
fi

# Without a display: drive the wizard like a person with qrldrive.
command -v import >/dev/null && command -v convert >/dev/null ||
  { echo "demo: ImageMagick's import and convert are needed for the screenshots" >&2; exit 1; }
rm -rf "$shots"
mkdir -p "$shots"
display="$(cat "$build/wine/display")"
fail() {
  echo "demo: FAILED: $*" >&2
  exit 1
}
drive() { wine_run --timeout 60 -- "$build/tools/qrldrive.exe" -t 20 "$@"; }
# drive_script CAPTION <<EOF: several driver commands in one driver run.
drive_script() { drive -w "$1" script -; }
# need_window CAPTION [SECONDS]: waits for the window or ends the demo.
need_window() {
  drive -w "$1" -t "${2:-20}" wait >/dev/null || fail "the window \"$1\" never appeared"
}
# Checks that a screenshot was written and is a picture, not an empty file.
saved() {
  [ -s "$shots/$1.png" ] && identify "$shots/$1.png" >/dev/null 2>&1 ||
    fail "the screenshot $shots/$1.png was not saved"
  echo "demo: screenshot $shots/$1.png"
}
# The whole screen: the form over the setup's background.
shot() {
  sleep 0.5  # let the last change paint
  import -display "$display" -window root "$shots/$1.png" || fail "cannot take the screenshot $1"
  saved "$1"
}
# Only the window, taken by the driver as soon as it is shown, in the same
# driver run as the press that opens it: for a form that may be gone before a
# whole-screen shot could be taken. quick_shot CAPTION BUTTON WINDOW NAME
# presses BUTTON in CAPTION and shoots WINDOW; that WINDOW is still shown
# right after makes sure the picture is of it and not of the next form.
quick_shot() {
  local bmp="$shots/$4.bmp" win
  win="Z:$bmp"
  drive_script "$1" >/dev/null <<EOS || fail "the window \"$3\" never appeared or went before its screenshot"
press "$2"
-w "$3" -t 60 screenshot "${win//\//\\}"
-w "$3" -t 0 wait
EOS
  convert "$bmp" "$shots/$4.png" || fail "cannot convert $bmp"
  rm -f "$bmp"
  saved "$4"
}
# The running setup's end with the exit code given (0 when none), or the demo's.
wait_setup_end() {
  local expected="${1:-0}" waited=0
  while kill -0 "$setup_pid" 2>/dev/null; do
    [ "$waited" -lt 300 ] || fail "the setup did not end within 30 s"
    sleep 0.1
    waited=$((waited + 1))
  done
  local rc=0
  wait "$setup_pid" || rc=$?
  setup_pid=""
  [ "$rc" = "$expected" ] || fail "the setup ended with exit code $rc, not $expected"
}
# Presses a message box's OK until it is gone: under load the first press on
# a box just shown is sometimes lost, and a person would press again.
close_box() {
  local try
  for try in 1 2 3; do
    drive -w "$1" -t 5 press OK >/dev/null 2>&1 || true
    drive -w "$1" -t 5 wait-gone >/dev/null 2>&1 && return 0
  done
  fail "the message box \"$1\" does not close"
}

wizard="Instalando QRL Library para Delphi 2010"
seldir="Selecionar Local de Instalação"
quit="Encerrar Instalação"
copying="Copiando Arquivos"
configuring="Configurando a Instalação"
guide="Instalação Manual"
agree="Sim, concordo e aceito todos os termos e condições desse Contrato"
# One walk: the wizard through an installation, then once more with the
# compiler stand-in told to fail, into the manual guide; the screenshots go
# to $shots.
walk() {
# Where the demo descriptor installs the library, in the prefix's C: drive.
install_dir="$build/wine/prefix/drive_c/Vantora/QRLComps/D14"
rm -rf "$install_dir"

wine_run --timeout 600 -- "$demo" &
setup_pid=$!
need_window "$wizard" 60
drive -w "$wizard" wait-label LabAviso "Apresentação da QRL Library" || fail "the first page never appeared"
shot 1-apresentacao
drive_script "$wizard" <<EOS || fail "the licence page never allowed going on"
press "&Avançar"
wait-label LabAviso "Contrato de Licença de Uso"
check "$agree"
wait-state "&Avançar  >" enabled
EOS
shot 2-contrato
drive_script "$wizard" <<'EOS' || fail "the destination page never appeared"
press "&Avançar  >"
wait-label LabAviso "Define a pasta de destino"
EOS
shot 3-pasta-de-destino
drive -w "$wizard" press "A&lterar..." || fail "cannot press \"A&lterar...\""
need_window "$seldir"
shot 4-selecionar-pasta
drive_script "$seldir" <<'EOS' || fail "the folder dialog does not close"
press "&Cancelar"
wait-gone
EOS
drive_script "$wizard" <<'EOS' || fail "the components page never appeared"
press "&Avançar  >"
wait-label LabAviso "Define os componentes"
EOS
shot 5-componentes
drive_script "$wizard" <<'EOS' || fail "the summary page never appeared"
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
wait-state "&Instalar" enabled
EOS
shot 6-resumo
drive -w "$wizard" press "&Cancelar" || fail "cannot press \"&Cancelar\""
need_window "$quit"
shot 7-encerrar
drive_script "$quit" <<'EOS' || fail "the quit dialog does not close on \"&Continuar\""
press "&Continuar"
wait-gone
EOS
# The copy of the small demo library takes well under a second.
quick_shot "$wizard" "&Instalar" "$copying" 8-copiando-arquivos
need_window "$configuring" 60
drive -w "$configuring" -t 60 wait-label LabStep2 "OK" || fail "the compilation step never ended"
shot 9-configurando
need_window "Informação" 60
drive -w "Informação" children | grep -qF "A instalação dos componentes foi concluída com sucesso." ||
  fail "the success message does not say the installation succeeded"
shot 10-sucesso
close_box "Informação"
wait_setup_end
echo "demo: installed into $install_dir"

# Once more, with the compiler stand-in told to fail: the manual guide.
ide clear --version 14 || true
seed_ide
compiler_fails
rm -rf "$install_dir"
wine_run --timeout 600 -- "$demo" &
setup_pid=$!
need_window "$wizard" 60
drive_script "$wizard" <<EOS || fail "the wizard could not be walked to \"&Instalar\""
press "&Avançar"
wait-label LabAviso "Contrato de Licença de Uso"
check "$agree"
wait-state "&Avançar  >" enabled
press "&Avançar  >"
wait-label LabAviso "Define a pasta de destino"
press "&Avançar  >"
wait-label LabAviso "Define os componentes"
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
wait-state "&Instalar" enabled
press "&Instalar"
EOS
need_window "Atenção" 60
shot 11-atencao
close_box "Atenção"
need_window "$guide"
drive -w "$guide" wait-state "&Finalizar" enabled >/dev/null || fail "the guide's \"&Finalizar\" is not enabled"
shot 12-instalacao-manual
drive -w "$guide" press "&Finalizar" || fail "cannot press \"&Finalizar\""
# Files in place but the compilation failed: the setup says so by its exit code.
wait_setup_end 7
}

# The display's scale Windows keeps for the user (and older Wine for the
# machine), read by every program when it starts.
set_dpi() {
  wine_run --timeout 60 -- reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  wine_run --timeout 60 -- reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
}

walk
echo "demo: walked the wizard, installed the library, then ran into the manual guide; screenshots in $shots"

# The same at 144 DPI (150 %), the prefix put back to 96 DPI afterwards (and
# on any way out, by finish).
shots="$root/build/demo/screenshots-144"
rm -rf "$shots"
mkdir -p "$shots"
dpi_changed=1
set_dpi 144
ide clear --version 14 || true
seed_ide
rm -f "$ide_root_unix/bin/dcc32.fail"
walk
set_dpi 96
dpi_changed=0
echo "demo: the same at 144 DPI; screenshots in $shots"

