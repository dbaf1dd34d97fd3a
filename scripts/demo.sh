#!/bin/bash
# The setup's main job on its embedded demo: builds the program, packs the
# demo library into a setup with qrlpack, lists and verifies it, seeds a
# substitute Delphi 2010 in the private Wine prefix and runs the setup.
# With a display (DISPLAY set) the wizard opens there for you. Without one it
# runs under Xvfb and is walked page by page to its summary, with a
# screenshot of every page and of the folder and quit dialogs in
# build/demo/screenshots/; then it is cancelled.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
for preset in host win; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${QRL_JOBS:-$(nproc)}"
done
build="$root/build/win"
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
finish() {
  if [ -n "$setup_pid" ] && kill -0 "$setup_pid" 2>/dev/null; then kill "$setup_pid" 2>/dev/null || true; fi
  ide clear --version 14 || true
  scripts/wine-env.sh stop "$build"
}
trap finish EXIT
# The IDE the demo descriptor names (version 14, Delphi 2010), with its
# compiler stand-in, in the prefix's C: drive.
ide clear --version 14 || true
ide seed --version 14 --root 'C:\QRL Demo\Delphi 2010'
echo "demo: substitute Delphi 2010 seeded in $build/wine/prefix"

if [ "$headless" = 0 ]; then
  wine_run --timeout 86400 -- "$demo"
  echo "demo: $(basename "$demo") ran and ended"
  exit 0
fi

# Without a display: drive the wizard like a person with qrldrive.
command -v import >/dev/null || { echo "demo: ImageMagick's import is needed for the screenshots" >&2; exit 1; }
rm -rf "$shots"
mkdir -p "$shots"
display="$(cat "$build/wine/display")"
drive() { wine_run --timeout 60 -- "$build/tools/qrldrive.exe" -t 20 "$@"; }
# drive_script CAPTION <<EOF: several driver commands in one driver run.
drive_script() { drive -w "$1" script -; }
shot() {
  sleep 0.5  # let the last change paint
  import -display "$display" -window root "$shots/$1.png"
  echo "demo: screenshot $shots/$1.png"
}

wizard="Instalando QRL Library para Delphi 2010"
seldir="Selecionar Local de Instalação"
quit="Encerrar Instalação"
agree="Sim, concordo e aceito todos os termos e condições desse Contrato"

wine_run --timeout 600 -- "$demo" &
setup_pid=$!
drive -w "$wizard" wait >/dev/null
drive -w "$wizard" wait-label LabAviso "Apresentação da QRL Library"
shot 1-apresentacao
drive_script "$wizard" <<EOS
press "&Avançar"
wait-label LabAviso "Contrato de Licença de Uso"
check "$agree"
wait-state "&Avançar  >" enabled
EOS
shot 2-contrato
drive_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Define a pasta de destino"
EOS
shot 3-pasta-de-destino
drive -w "$wizard" press "A&lterar..."
drive -w "$seldir" wait >/dev/null
shot 4-selecionar-pasta
drive_script "$seldir" <<'EOS'
press "&Cancelar"
wait-gone
EOS
drive_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Define os componentes"
EOS
shot 5-componentes
drive_script "$wizard" <<'EOS'
press "&Avançar  >"
wait-label LabAviso "Resumo das informações"
wait-state "&Instalar" enabled
EOS
shot 6-resumo
drive -w "$wizard" press "&Cancelar"
drive -w "$quit" wait >/dev/null
shot 7-encerrar
drive -w "$quit" press "&Sair"
wait "$setup_pid" || true
setup_pid=""
echo "demo: walked to the summary and cancelled; screenshots in $shots"
