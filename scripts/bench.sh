#!/bin/bash
# The benchmarks: builds what they need, makes their inputs under build/bench/
# (reused on later runs), runs every measurement and prints one table of
# figure, measured value, goal and verdict. Figures only: nothing here passes
# or fails a build.
#   scripts/bench.sh            BENCH_ROUNDS=N scripts/bench.sh  (default 3)
#   BENCH_ONLY="4 6" scripts/bench.sh   only those rows (numbers as in the table)
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
rounds="${BENCH_ROUNDS:-3}"
only=" ${BENCH_ONLY:-} "
only="${only//,/ }"
want() { [ -z "${BENCH_ONLY:-}" ] || [[ "$only" == *" $1 "* ]]; }
bytes="" cp_median="" peak_demo="" peak_256="" peak_1g="" size_bytes="" startup="" paint="" paint_skin=""
installs="" delay=""
scripts/install-deps.sh
cmake --preset host >/dev/null
cmake --build --preset host -j2 --target qrlpack >/dev/null
cmake --preset win >/dev/null
cmake --build --preset win -j2 --target setup qrlide dcc32 bench_bytes_moved bench_peak_memory \
  bench_delay_cpu bench_startup bench_paint bench_install bench_compiler_start qrldrive >/dev/null

win="$root/build/win"
out="$root/build/bench"
mkdir -p "$out"
log="$out/bench.log"
: > "$log"
note() { echo "$*" | tee -a "$log" >&2; }

note "inputs: $out"
if want 1 || want 2; then
  python3 bench/make_inputs.py "$out"
fi
qrlpack="$root/build/host/qrlpack"
pack() {  # pack OUT INPUTS...: remade only when the stub is newer
  local target="$1"; shift
  if [ ! -f "$target" ] || [ "$win/setup.exe" -nt "$target" ]; then
    "$qrlpack" build --stub "$win/setup.exe" --descriptor demo/Instalar.inf --out "$target" "$@" >/dev/null
  fi
}
pack "$out/setup-demo.exe" demo/library
if want 1 || want 2; then
  pack "$out/setup-256m.exe" "$out/files"
  pack "$out/setup-1g.exe" "$out/files" "$out/bulk"
fi
# The paint benchmark creates the setup's forms, so it carries the demo's
# payload as the setup does.
if want 5; then
  "$qrlpack" build --stub "$win/bench/bench_paint.exe" --descriptor demo/Instalar.inf \
    --out "$out/paint-demo.exe" demo/library >/dev/null
fi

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
  find "$win/wine/prefix/drive_c/users" -maxdepth 5 -type d -name 'qrl[0-9]*' -path '*Temp*' \
    -exec rm -rf {} + 2>/dev/null || true
  echo "$line" | awk '$1 == "peak_bytes" && ($4 == 0 || $4 == "window") {print $2}'
}
if want 2; then
  note "memory: setup.exe with the demo, 256 MiB and 1 GiB payloads"
  peak_demo="$(peak "$out/setup-demo.exe")"
  peak_256="$(peak "$out/setup-256m.exe")"
  peak_1g="$(peak "$out/setup-1g.exe")"
fi

# 3. Size of the stripped stub.
if want 3; then
  x86_64-w64-mingw32-strip -o "$out/setup-stripped.exe" "$win/setup.exe"
  size_bytes="$(stat -c %s "$out/setup-stripped.exe")"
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
    rm -rf "$win/wine/prefix/drive_c/Vantora"
    one="$(run_win "$win/bench/bench_install.exe" "Z:$out/setup-demo.exe" "$wizard_caption" "Informação" \
           "Z:$win/tools/qrldrive.exe" "Z:$root/bench/wizard_to_summary.txt" 2>>"$log" | tr -d '\r')" || one=""
    echo "$one" | sed 's/^/install: /' >> "$log"
    installs+="$one"$'\n\n'
  done
  rm -rf "$win/wine/prefix/drive_c/Vantora"
  find "$win/wine/prefix/drive_c/users" -maxdepth 5 -type d -name 'qrl[0-9]*' -path '*Temp*' \
    -exec rm -rf {} + 2>/dev/null || true
fi

# 7. Processor time in Delay.
if want 7; then
  note "delay"
  delay="$(run_win "$win/bench/bench_delay_cpu.exe" | tr -d '\r')"
  echo "delay: $delay" >> "$log"
fi

# The table.
export BENCH_BYTES="$bytes" BENCH_STARTUP="$startup" BENCH_PAINT="$paint" BENCH_PAINT_SKIN="$paint_skin" BENCH_INSTALLS="$installs"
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
if want("3"):
    s = int(size)
    rows.append(("3. setup.exe stripped, no payload", "%d bytes (%.0f KiB)" % (s, s / 1024), "< 1 MiB",
                 "pass" if s < MIB else "MISS"))
def figures(text):  # "name median min max" lines -> {name: [numbers]}
    out = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 2:
            out[parts[0]] = parts[1:]
    return out
if want("4"):
    st = figures(os.environ.get("BENCH_STARTUP", ""))
    if "wizard_visible" in st:
        wiz, host, bare = float(st["wizard_visible"][0]), float(st["host_visible"][0]), float(st["bare_visible"][0])
        text = "%.0f ms (%.0f ms in all; host form at %.0f ms; a bare window program: %.0f ms" % (wiz - 500, wiz, host, bare)
        if "bare_dlls_visible" in st:
            text += ", with the setup's DLLs: %.0f ms" % float(st["bare_dlls_visible"][0])
        rows.append(("4. start-up to visible wizard, minus 500 ms", text + ")", "< 150 ms",
                     "pass" if wiz - 500 < 150 else "MISS"))
    else:
        rows.append(("4. start-up to visible wizard, minus 500 ms", "failed (see build/bench/bench.log)", "< 150 ms", "n/a"))
def paint_row(label, text):
    f = figures(text)
    pages = [float(f["wizard_page%d" % i][0]) for i in range(5) if "wizard_page%d" % i in f]
    if len(pages) != 5 or "folder_dialog" not in f:
        rows.append((label, "failed (see build/bench/bench.log)", "< 10 ms", "n/a"))
        return
    folder = float(f["folder_dialog"][0])
    worst = max(pages + [folder])
    text = "wizard pages %s ms; folder dialog %.1f ms" % (" / ".join("%.1f" % p for p in pages), folder)
    names = ["wizard_page%d" % i for i in range(5)] + ["folder_dialog"]
    if all(len(f[n]) >= 4 for n in names):
        text += " (processor time per repaint: %s ms)" % " / ".join("%.1f" % float(f[n][3]) for n in names)
    rows.append((label, text, "< 10 ms", "pass" if worst < 10 else "MISS"))
    # The platform's share: plain windows of the same size, alone and with as
    # many plain children as the form shows, repainted the same way.
    for form, what in (("wizard", "wizard"), ("folder_dialog", "folder dialog")):
        bare = f.get(form + "_bare")
        kids = [k for k in f if k.startswith(form + "_bare_children_")]
        if bare and kids:
            n = kids[0].rsplit("_", 1)[1]
            rows.append(("5. ref: plain windows, %s's size" % what,
                         "%.1f ms alone, %.1f ms with %s plain child windows (processor %.1f / %.1f ms)"
                         % (float(bare[0]), float(f[kids[0]][0]), n, float(bare[3]), float(f[kids[0]][3])),
                         "-", "-"))
    return f
if want("5"):
    skin = figures(os.environ.get("BENCH_PAINT", "")).get("skin", ["?"])[0]
    paint_row("5. full repaint (skin: %s)" % ("on the host form" if skin == "program" else "none in the program"),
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
widths = [max(len(r[i]) for r in rows + [("figure", "measured", "goal", "verdict")]) for i in range(4)]
line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
print(line(("figure", "measured", "goal", "verdict")))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
print("medians of %s rounds; 256 MiB in 2,000 files; files warm in the page cache (caches cannot be dropped here)" % rounds)
PY
