#!/bin/bash
# The benchmarks: builds what they need, makes their inputs under build/bench/
# (reused on later runs), runs every measurement and prints one table of
# figure, measured value, goal and verdict. Figures only: nothing here passes
# or fails a build.
#   scripts/bench.sh            BENCH_ROUNDS=N scripts/bench.sh  (default 3)
#   BENCH_ONLY="4 6" scripts/bench.sh   only those rows (numbers as in the table)
# Rows 3 and 8 set ours beside the installers people would pick instead: NSIS
# (makensis) and a Windows Installer package (wixl, run by Wine's msiexec),
# made from the same files by bench/make_installers.py.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
rounds="${BENCH_ROUNDS:-3}"
only=" ${BENCH_ONLY:-} "
only="${only//,/ }"
want() { [ -z "${BENCH_ONLY:-}" ] || [[ "$only" == *" $1 "* ]]; }
bytes="" cp_median="" peak_demo="" peak_256="" peak_1g="" size_bytes="" startup="" paint="" paint_skin=""
installs="" delay="" sizes="" whole="" phases=""
scripts/install-deps.sh
# The installers ours is compared with: only the benchmark needs them.
if ! command -v makensis >/dev/null || ! command -v wixl >/dev/null; then
  echo "installing: nsis wixl"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq nsis wixl >/dev/null
fi
cmake --preset host >/dev/null
cmake --build --preset host -j2 --target qrlpack >/dev/null
# The runs use the build this machine's Wine can run (see win-preset.sh);
# the stub's size is always the 32-bit product's.
. scripts/win-preset.sh
preset="$(qrl_win_test_preset)"
cmake --preset win >/dev/null
cmake --build --preset win -j2 --target setup >/dev/null
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j2 --target setup qrlide dcc32 bench_bytes_moved bench_peak_memory \
  bench_delay_cpu bench_startup bench_paint bench_install bench_compiler_start bench_whole_install qrldrive >/dev/null

win="$root/build/$preset"
out="$root/build/bench"
mkdir -p "$out"
log="$out/bench.log"
: > "$log"
note() { echo "$*" | tee -a "$log" >&2; }

note "inputs: $out"
if want 1 || want 2 || want 8; then
  python3 bench/make_inputs.py "$out"
fi
if want 3 || want 8; then
  note "installers to compare with (NSIS, MSI; made once, the LZMA ones take minutes)"
  python3 bench/make_installers.py "$out" demo/library
fi
# Setups are packed from the stripped stub, as a vendor ships them.
stub="$out/setup-stripped.exe"
strip_tool=i686-w64-mingw32-strip
[ "$preset" = win ] || strip_tool=x86_64-w64-mingw32-strip
if [ ! -f "$stub" ] || [ "$win/setup.exe" -nt "$stub" ]; then
  "$strip_tool" -o "$stub" "$win/setup.exe"
fi
# The product's stub, 32-bit, for its size beside NSIS's x86 one.
stub32="$out/setup-stripped-x86.exe"
if [ ! -f "$stub32" ] || [ "$root/build/win/setup.exe" -nt "$stub32" ]; then
  i686-w64-mingw32-strip -o "$stub32" "$root/build/win/setup.exe"
fi
qrlpack="$root/build/host/qrlpack"
pack() {  # pack OUT INPUTS...: remade only when the stub is newer
  local target="$1"; shift
  if [ ! -f "$target" ] || [ "$stub" -nt "$target" ]; then
    "$qrlpack" build --stub "$stub" --descriptor demo/Instalar.inf --out "$target" "$@" >/dev/null
  fi
}
pack "$out/setup-demo.exe" demo/library
# The demo's library goes in too: qrlpack builds only setups that install.
if want 1 || want 2; then
  pack "$out/setup-256m.exe" "$out/files" demo/library
  pack "$out/setup-1g.exe" "$out/files" "$out/bulk" demo/library
fi
# The whole installations' payload: the same files as the NSIS and MSI
# installers carry.
if want 8; then
  pack "$out/setup-install.exe" "$out/install-files"
fi
# The paint benchmark creates the setup's forms, so it carries the demo's
# payload as the setup does.
if want 5; then
  "$qrlpack" build --stub "$win/bench/bench_paint.exe" --descriptor demo/Instalar.inf \
    --out "$out/paint-demo.exe" demo/library >/dev/null
fi

# The benchmark's Wine environment (slot 0, see wine-common.sh): its C: drive.
# shellcheck source=wine-common.sh
. scripts/wine-common.sh
drive_c="$(qrl_wine_dir "$win" 0)/prefix/drive_c"
scripts/wine-env.sh start "$win" >/dev/null
trap 'scripts/wine-env.sh stop "$win" >/dev/null 2>&1 || true' EXIT
run_win() { scripts/wine-run.sh --build "$win" --timeout 600 -- "$@"; }

# 1. Bytes moved, in one Windows process; then cp natively over the same files.
if want 1; then
  note "bytes moved: $rounds rounds under Wine"
  bytes="$(run_win "$win/bench/bench_bytes_moved.exe" "$rounds" "Z:$out/setup-256m.exe" \
           "Z:$out/files" "Z:$out/scratch" | tr -d '\r')"
  echo "$bytes" >> "$log"
  cp_times=()
  for _ in $(seq 1 "$rounds"); do
    rm -rf "$out/cp"; mkdir -p "$out/cp"
    t0=$(date +%s.%N); cp "$out/files/"* "$out/cp/"; t1=$(date +%s.%N)
    cp_times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  done
  rm -rf "$out/cp" "$out/scratch"
  cp_median="$(printf '%s\n' "${cp_times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')"
  echo "cp ${cp_times[*]} median $cp_median" >> "$log"
fi
fig() { echo "$bytes" | awk -v n="$1" '$1 == n {print $2}'; }

# 2. Peak working set of setup.exe with three payload sizes.
peak() {
  local line
  line="$(run_win "$win/bench/bench_peak_memory.exe" "Z:$1" 2>>"$log" | tr -d '\r')"
  echo "peak $1: $line" >> "$log"
  # An ended setup leaves its work folder (and unpacked payload) behind.
  find "$drive_c/users" -maxdepth 5 -type d -name 'qrl[0-9]*' -path '*Temp*' \
    -exec rm -rf {} + 2>/dev/null || true
  echo "$line" | awk '$1 == "peak_bytes" && ($4 == 0 || $4 == "window") {print $2}'
}
if want 2; then
  note "memory: setup.exe with the demo, 256 MiB and 1 GiB payloads"
  peak_demo="$(peak "$out/setup-demo.exe")"
  peak_256="$(peak "$out/setup-256m.exe")"
  peak_1g="$(peak "$out/setup-1g.exe")"
fi

# 3. Size of the stripped stub beside NSIS's (an installer without files),
# and of each whole installer of the demo.
if want 3; then
  size_bytes="$(stat -c %s "$stub32")"
  c="$out/competitors"
  sizes="nsis_stub $(stat -c %s "$c/nsis-empty-x86.exe")
nsis_stub_amd64 $(stat -c %s "$c/nsis-empty.exe")
ours_demo $(stat -c %s "$out/setup-demo.exe")
nsis_store_demo $(stat -c %s "$c/nsis-store-demo.exe")
nsis_lzma_demo $(stat -c %s "$c/nsis-lzma-demo.exe")
msi_demo $(stat -c %s "$c/msi-demo.msi")"
  echo "$sizes" | sed 's/^/size: /' >> "$log"
fi

# 4 and 5 need the demo's IDE (version 14), or the wizard's start checks
# close it: a substitute IDE under build/bench/ide, removed again at the end.
mkdir -p "$out/ide/bin"
cp "$win/ide/dcc32.exe" "$out/ide/bin/"
run_win "$win/ide/qrlide.exe" seed --version 14 --root "Z:$out/ide" >/dev/null
trap 'run_win "$win/ide/qrlide.exe" clear --version 14 >/dev/null 2>&1 || true
      scripts/wine-env.sh stop "$win" >/dev/null 2>&1 || true' EXIT
wizard_caption="Instalando QRL Library para Delphi 2010"

# 4. Start-up, from outside: process start to the wizard's window visible.
if want 4; then
  startup_rounds=$((rounds < 5 ? 5 : rounds))
  note "start-up: $startup_rounds rounds"
  startup="$(run_win "$win/bench/bench_startup.exe" "$startup_rounds" "Z:$out/setup-demo.exe" \
             "$wizard_caption" 2>>"$log" | tr -d '\r')" || startup=""
  echo "$startup" | sed 's/^/startup: /' >> "$log"
fi

# 5. Full repaints, in the process that owns the forms, with a breakdown by
# window; should the host form hold no skin manager, also with one added.
if want 5; then
  note "painting"
  paint="$(run_win "$out/paint-demo.exe" 50 --detail 2>>"$log" | tr -d '\r')" || paint=""
  echo "$paint" | sed 's/^/paint: /' >> "$log"
  paint_skin=""
  if echo "$paint" | grep -q '^skin none'; then
    paint_skin="$(run_win "$out/paint-demo.exe" 50 --add-skin 2>>"$log" | tr -d '\r')" || paint_skin=""
    echo "$paint_skin" | sed 's/^/paint --add-skin: /' >> "$log"
  fi
fi

# 6. The demo installation, from outside, each round on a freshly seeded IDE
# with no earlier installation.
if want 6; then
  note "demo installation: $rounds rounds"
  installs=""
  for _ in $(seq 1 "$rounds"); do
    run_win "$win/ide/qrlide.exe" clear --version 14 >/dev/null 2>&1 || true
    run_win "$win/ide/qrlide.exe" seed --version 14 --root "Z:$out/ide" >/dev/null
    rm -rf "$drive_c/Vantora"
    one="$(run_win "$win/bench/bench_install.exe" "Z:$out/setup-demo.exe" "$wizard_caption" "Informação" \
           "Z:$win/tools/qrldrive.exe" "Z:$root/bench/wizard_to_summary.txt" 2>>"$log" | tr -d '\r')" || one=""
    echo "$one" | sed 's/^/install: /' >> "$log"
    installs+="$one"$'\n\n'
  done
  rm -rf "$drive_c/Vantora"
  find "$drive_c/users" -maxdepth 5 -type d -name 'qrl[0-9]*' -path '*Temp*' \
    -exec rm -rf {} + 2>/dev/null || true
fi

# 7. Processor time in Delay.
if want 7; then
  note "delay"
  delay="$(run_win "$win/bench/bench_delay_cpu.exe" | tr -d '\r')"
  echo "delay: $delay" >> "$log"
fi

# 8. Whole silent installations of the same 2,013 files (256 MiB), started as
# a deployment tool starts them and timed to the end of the installer's own
# process: ours (with the demo's IDE seeded afresh, so that it compiles and
# registers as well), NSIS without compression and with solid LZMA, and the
# MSI through msiexec. The kinds take turns within each round, so that each
# round's ratios share one load. Each starts from an empty destination; the
# MSI is removed (msiexec /x, not timed) before each of its rounds.
if want 8; then
  note "whole silent installations: $rounds rounds of 4"
  c="$out/competitors"
  dest_unix="$drive_c/qrlbench"
  msiexec='C:\windows\system32\msiexec.exe'
  whole=""
  for round in $(seq 1 "$rounds"); do
    for kind in ours nsis_store nsis_lzma msi; do
      rm -rf "${dest_unix:?}/$kind"
      # The folder of the destinations and of our log: made here, whatever
      # an earlier run removed (a log whose folder is missing is refused).
      mkdir -p "$dest_unix"
      dest="C:\\qrlbench\\$kind"
      case "$kind" in
        ours)
          run_win "$win/ide/qrlide.exe" clear --version 14 >/dev/null 2>&1 || true
          run_win "$win/ide/qrlide.exe" seed --version 14 --root "Z:$out/ide" >/dev/null
          # Its log (written in silent runs anyway) says where the time goes.
          rm -f "$dest_unix/ours.log"
          cmd=("Z:$out/setup-install.exe" /VERYSILENT /SUPPRESSMSGBOXES "/DIR=$dest" '/LOG=C:\qrlbench\ours.log') ;;
        nsis_store) cmd=("Z:$c/nsis-store.exe" /S "/D=$dest") ;;
        nsis_lzma) cmd=("Z:$c/nsis-lzma.exe" /S "/D=$dest") ;;
        msi)
          run_win msiexec /x "Z:$c/msi.msi" /qn >/dev/null 2>&1 || true
          rm -rf "${dest_unix:?}/$kind"
          cmd=("$msiexec" /i "Z:$c/msi.msi" /qn "INSTALLDIR=$dest") ;;
      esac
      one="$(run_win "$win/bench/bench_whole_install.exe" "${cmd[@]}" 2>>"$log" | tr -d '\r')" || one=""
      files="$(find "$dest_unix/$kind" -type f 2>/dev/null | wc -l)"
      echo "$one" | sed "s/^/whole $round $kind: /" >> "$log"
      # One line per run: "KIND files=N wall_ms=T peak_bytes=B exit=C samples=S".
      whole+="$kind files=$files $(echo "$one" | awk 'NF == 2 {printf "%s=%s ", $1, $2}')"$'\n'
      if [ "$kind" = ours ] && [ -f "$dest_unix/ours.log" ]; then
        one="$(python3 bench/install_phases.py "$dest_unix/ours.log")"
        echo "whole $round ours phases: $one" >> "$log"
        phases+="$one"$'\n'
      fi
    done
  done
  run_win msiexec /x "Z:$c/msi.msi" /qn >/dev/null 2>&1 || true
  rm -rf "${dest_unix:?}"
  # Our setup's default logs of the silent runs, and any work folder left.
  find "$drive_c/users" -maxdepth 5 -path '*Temp*' \( -name 'qrlsetup-*.log' -o -type d -name 'qrl[0-9]*' \) \
    -exec rm -rf {} + 2>/dev/null || true
fi

# The table.
export BENCH_BYTES="$bytes" BENCH_STARTUP="$startup" BENCH_PAINT="$paint" BENCH_PAINT_SKIN="$paint_skin" BENCH_INSTALLS="$installs"
export BENCH_SIZES="$sizes" BENCH_WHOLE="$whole" BENCH_PHASES="$phases"
python3 - "$cp_median" "$(fig copyfilew_loop)" "$(fig copyfilew_archive)" "$(fig unpack)" \
  "$(fig extract)" "$(fig copy_stage)" "$(fig extract_1k_chunks)" "${peak_demo:-}" "${peak_256:-}" \
  "${peak_1g:-}" "$size_bytes" "$delay" "$rounds" <<'PY' | tee -a "$log"
import os
import sys
(cp, loop, one, unpack, extract, stage, chunks, peak_demo, peak_256, peak_1g, size, delay,
 rounds) = sys.argv[1:]
MIB = 1 << 20
rows = []
only = set(os.environ.get("BENCH_ONLY", "").replace(",", " ").split())
def want(row):
    return not only or row in only
def num(s):
    try:
        return float(s)
    except ValueError:
        return None
cp, loop, one = num(cp), num(loop), num(one)
payload = 256  # MiB moved by each step
def bytes_row(name, value, base=None, goal=True):
    v = num(value)
    if v is None:
        rows.append((name, "n/a: not built yet", "<= 1.2 x CopyFileW", "n/a"))
        return
    text = "%.2f s, %.0f MiB/s, %.2f x CopyFileW, %.2f x cp" % (v, payload / v, v / loop, v / cp)
    if base is not None:
        text += ", %.2f x one-file CopyFileW" % (v / base)
    if not goal:
        rows.append((name, text, "-", "-"))
    else:
        rows.append((name, text, "<= 1.2 x CopyFileW", "pass" if v <= 1.2 * loop else "MISS"))
if want("1"):
    rows.append(("1. baseline: cp (native)", "%.2f s, %.0f MiB/s" % (cp, payload / cp), "-", "-"))
    rows.append(("1. baseline: CopyFileW loop", "%.2f s, %.0f MiB/s, %.2f x cp" % (loop, payload / loop, loop / cp), "-", "-"))
    rows.append(("1. baseline: CopyFileW of comps.pkg", "%.2f s, %.0f MiB/s" % (one, payload / one), "-", "-"))
    bytes_row("1. unpack payload from exe", unpack, one)
    bytes_row("1. extract archive", extract)
    bytes_row("1. copy stage copy (2,000 components)", stage)
    refs = dict((l.split()[0], l.split()[1]) for l in os.environ.get("BENCH_BYTES", "").splitlines() if len(l.split()) > 1)
    bytes_row("1. ref: its safe file copy alone (1 round)", refs.get("safe_copy_loop", "n/a"), goal=False)
    r = num(refs.get("copy_stage_rules", "n/a"))
    rows.append(("1. ref: its per-file decisions alone (1 round)", "%.2f s" % r if r is not None else "n/a", "-", "-"))
    bytes_row("1. ref: extract in 1 KiB chunks (1 round)", chunks, goal=False)
def mem_row(name, value, goal, verdict):
    v = num(value)
    if v is None:
        rows.append((name, "failed (see build/bench/bench.log)", goal, "n/a"))
    else:
        rows.append((name, "%.1f MiB" % (v / MIB), goal, verdict(v)))
if want("2"):
    mem_row("2. peak WS, demo payload (ref)", peak_demo, "-", lambda v: "-")
    mem_row("2. peak WS, 256 MiB payload", peak_256, "< 32 MiB", lambda v: "pass" if v < 32 * MIB else "MISS")
    p256 = num(peak_256)
    mem_row("2. peak WS, 1 GiB payload", peak_1g, "< 32 MiB, within 2 MiB of 256 MiB",
            lambda v: "pass" if v < 32 * MIB and p256 is not None and abs(v - p256) <= 2 * MIB else "MISS")
def kib(n):
    return "%s bytes (%.0f KiB)" % (format(n, ","), n / 1024)
if want("3"):
    s = int(size)
    z = dict(line.split() for line in os.environ.get("BENCH_SIZES", "").splitlines() if len(line.split()) == 2)
    # The goal is a size: the ratio is the stub's to it, NSIS's stub beside it.
    goal = 400 * 1024
    rows.append(("3. setup.exe stripped, 32-bit, no payload",
                 "%.2f x 400 KiB: %s" % (s / goal, kib(s)) + (", %.2f x NSIS's stub" % (s / int(z["nsis_stub"]))
                 if "nsis_stub" in z else ""), "< 1.00 x 400 KiB", "pass" if s < goal else "MISS"))
    names = (("nsis_stub", "3. ref: NSIS stub (x86-unicode, an installer without files)"),
             ("nsis_stub_amd64", "3. ref: NSIS stub (amd64-unicode)"),
             ("ours_demo", "3. whole installer of the demo: ours"),
             ("nsis_store_demo", "3. whole installer of the demo: NSIS, no compression"),
             ("nsis_lzma_demo", "3. whole installer of the demo: NSIS, solid LZMA"),
             ("msi_demo", "3. whole installer of the demo: MSI (wixl)"))
    for key, label in names:
        if key in z:
            rows.append((label, kib(int(z[key])), "-", "-"))
def figures(text):  # "name median min max" lines -> {name: [numbers]}
    out = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 2:
            out[parts[0]] = parts[1:]
    return out
if want("4"):
    st = figures(os.environ.get("BENCH_STARTUP", ""))
    if "wizard_visible" in st and "own_share" in st:
        wiz, host, bare = float(st["wizard_visible"][0]), float(st["host_visible"][0]), float(st["bare_visible"][0])
        own = float(st["own_share"][0])
        text = "%.0f ms (rounds %.0f to %.0f; wizard visible at %.0f ms, host form at %.0f ms; a bare window program: %.0f ms" % (
            own, float(st["own_share"][1]), float(st["own_share"][2]), wiz, host, bare)
        if "bare_dlls_visible" in st:
            text += ", with the setup's DLLs: %.0f ms" % float(st["bare_dlls_visible"][0])
        rows.append(("4. start-up, own share: wizard - 500 ms - bare program", text + ")", "< 25 ms",
                     "pass" if own < 25 else "MISS"))
    else:
        rows.append(("4. start-up, own share", "failed (see build/bench/bench.log)", "< 25 ms", "n/a"))
def paint_row(label, text):
    # Each wizard page and the folder dialog beside a plain copy of the same
    # windows, repainted in alternating blocks: the ratio is the goal.
    f = figures(text)
    names = ["wizard_page%d" % i for i in range(5)] + ["folder_dialog"]
    if not all(n in f and n + "_plain" in f for n in names):
        rows.append((label, "failed (see build/bench/bench.log)", "<= 2 x plain", "n/a"))
        return
    worst = 0
    for n in names:
        own, plain = f[n], f[n + "_plain"]
        ratio = float(own[0]) / float(plain[0])
        worst = max(worst, ratio)
        what = "wizard page %s" % n[-1] if n.startswith("wizard") else "folder dialog"
        rows.append(("%s: %s" % (label, what),
                     "%.1f ms, %.2f x plain copy (%.1f ms, %s windows); processor %.1f / %.1f ms"
                     % (float(own[0]), ratio, float(plain[0]), plain[4], float(own[3]), float(plain[3])),
                     "<= 2 x plain", "pass" if ratio <= 2 else "MISS"))
    return f
if want("5"):
    skin = figures(os.environ.get("BENCH_PAINT", "")).get("skin", ["?"])[0]
    paint_row("5. full repaint" + ("" if skin == "program" else " (no skin in the program)"),
              os.environ.get("BENCH_PAINT", ""))
    if skin != "program":
        paint_row("5. full repaint, skin manager added", os.environ.get("BENCH_PAINT_SKIN", ""))
# Laid down: the host form's timer (500 ms), the copy and configuration
# stages' timers (500 ms each), the compile step's Delay(500) and
# Delay(1500), and the configuration stage's two Delay(1000).
LAID_DOWN = 500 + 500 + 500 + 500 + 1500 + 1000 + 1000
if want("6"):
    runs = []
    for block in os.environ.get("BENCH_INSTALLS", "").split("\n\n"):
        f = figures(block)
        if all(k in f for k in ("wizard_visible", "install_to_message", "ok_to_exit")) and f.get("exit") == ["0"]:
            runs.append((float(f["wizard_visible"][0]), float(f["install_to_message"][0]), float(f["ok_to_exit"][0])))
    if runs:
        runs.sort(key=lambda r: sum(r))
        w, i, o = runs[len(runs) // 2]
        total = w + i + o - LAID_DOWN
        rows.append(("6. demo installation minus %d ms laid down" % LAID_DOWN,
                     "%.0f ms (start to wizard %.0f, Instalar to closing message %.0f, OK to exit %.0f; %d of %d runs)"
                     % (total, w, i, o, len(runs), len(os.environ.get("BENCH_INSTALLS", "").strip().split("\n\n"))),
                     "< 1 s", "pass" if total < 1000 else "MISS"))
    elif "Encerrar Instala" in os.environ.get("BENCH_INSTALLS", ""):
        rows.append(("6. demo installation minus timers",
                     "not measurable: no installation stage ran (the quit question showed)", "< 1 s", "n/a"))
    else:
        rows.append(("6. demo installation minus timers", "failed (see build/bench/bench.log)", "< 1 s", "n/a"))
if want("7"):
    d = dict(zip(delay.split()[::2], delay.split()[1::2]))
    if "cpu_ms" in d:
        wall, cpu = float(d["wall_ms"]), float(d["cpu_ms"])
        rows.append(("7. CPU time in Delay(1500)", "%.1f ms CPU over %.0f ms wall (%.2f%%)" % (cpu, wall, 100 * cpu / wall),
                     "near zero: < 1% of wall", "pass" if cpu < 0.01 * wall else "MISS"))
    else:
        rows.append(("7. CPU time in Delay(1500)", "failed (see build/bench/bench.log)", "near zero", "n/a"))
# 8. Whole installations: per round, each kind's time as a ratio to NSIS
# without compression in the same round; medians over the rounds.
def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else None
if want("8"):
    runs = {}
    for line in os.environ.get("BENCH_WHOLE", "").splitlines():
        parts = line.split()
        if parts:
            runs.setdefault(parts[0], []).append(dict(p.split("=", 1) for p in parts[1:] if "=" in p))
    def good(kind):  # None for a round that failed or left files out
        return [r if r.get("exit") == "0" and int(r.get("files", 0)) >= 2013 and "wall_ms" in r else None
                for r in runs.get(kind, [])]
    kinds = {k: good(k) for k in ("ours", "nsis_store", "nsis_lzma", "msi")}
    def wall(kind):
        return median([float(r["wall_ms"]) / 1000 for r in kinds[kind] if r])
    def peak(kind):
        return median([int(r["peak_bytes"]) / MIB for r in kinds[kind] if r])
    def ratio(kind, base):
        pairs = [float(a["wall_ms"]) / float(b["wall_ms"]) for a, b in zip(kinds[kind], kinds[base]) if a and b]
        return median(pairs)
    labels = (("nsis_store", "NSIS, no compression (/S)"), ("nsis_lzma", "NSIS, solid LZMA (/S)"),
              ("msi", "MSI, msiexec /i /qn"))
    for kind, what in labels:
        ok = [r for r in kinds[kind] if r]
        if not ok:
            rows.append(("8. whole install: " + what, "failed (see build/bench/bench.log)", "-", "n/a"))
            continue
        text = "%.2f s, peak WS %.1f MiB" % (wall(kind), peak(kind))
        if kind != "nsis_store" and ratio(kind, "nsis_store") is not None:
            text += ", %.2f x NSIS no compression" % ratio(kind, "nsis_store")
        text += " (%d of %d rounds)" % (len(ok), len(kinds[kind]))
        rows.append(("8. whole install: " + what, text, "-", "-"))
    ok = [r for r in kinds["ours"] if r]
    if not ok:
        rows.append(("8. whole install: ours", "failed (see build/bench/bench.log)", "<= 1.0 x NSIS, <= 0.5 x MSI", "n/a"))
    else:
        to_nsis, to_msi = ratio("ours", "nsis_store"), ratio("ours", "msi")
        text = "%.2f s" % wall("ours")
        if to_nsis is not None:
            text += ", %.2f x NSIS no compression" % to_nsis
        if to_msi is not None:
            text += ", %.2f x MSI" % to_msi
        text += " (%d of %d rounds)" % (len(ok), len(kinds["ours"]))
        verdict = "pass" if to_nsis is not None and to_msi is not None and to_nsis <= 1.0 and to_msi <= 0.5 else "MISS"
        rows.append(("8. whole install: ours (/VERYSILENT)", text, "<= 1.0 x NSIS, <= 0.5 x MSI", verdict))
        nsis_peak = peak("nsis_store") if any(kinds["nsis_store"]) else None
        text = "%.1f MiB" % peak("ours") + (", NSIS no compression %.1f MiB" % nsis_peak if nsis_peak else "")
        rows.append(("8. peak working set: ours", text, "<= NSIS's",
                     "pass" if nsis_peak and peak("ours") <= nsis_peak else "MISS"))
    # Where ours spends its time, from its own log: medians of the rounds.
    parts = {}
    for line in os.environ.get("BENCH_PHASES", "").splitlines():
        for p in line.split():
            name, _, value = p.partition("=")
            parts.setdefault(name, []).append(float(value))
    if parts:
        order = ["start", "prepare", "index", "copy", "cleanup", "configure"]
        rows.append(("8. ref: ours' phases, from its log",
                     ", ".join("%s %.2f s" % (n, median(parts[n])) for n in order if n in parts), "-", "-"))
widths = [max(len(r[i]) for r in rows + [("figure", "measured", "goal", "verdict")]) for i in range(4)]
line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
print(line(("figure", "measured", "goal", "verdict")))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
print("medians of %s rounds; 256 MiB in 2,000 files (row 8: and the demo's 13); files warm in the page cache (caches cannot be dropped here)" % rounds)
PY
