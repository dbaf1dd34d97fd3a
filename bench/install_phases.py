#!/usr/bin/env python3
"""Where a silent installation of ours spends its time, from the times of its
own log's lines:

    install_phases.py LOG_FILE

Prints one line of seconds, "name=value" each:
  start      first line to the payload unpacked from the program
  prepare    to the copy stage's start (the IDE found, the choices made)
  index      the archive's records read, in the setup program itself
  copy       from there to the last file copied into the destination
  cleanup    to the copy stage's end
  configure  to the last line (package sources, compiler runs, registry)
Nothing for a phase whose lines are missing. The lines are found by the
texts the setup writes (resources/texts and the stages' log lines).
"""
import datetime
import sys

MARKS = (
    ("start", "Conteúdo da instalação extraído"),
    ("prepare", "Cópia dos arquivos para"),
    ("index", "arquivos no pacote"),
    ("copy", None),  # the last "Copiado:" line
    ("cleanup", "Cópia concluída"),
)


def when(line):
    try:
        return datetime.datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
    except ValueError:
        return None


def main():
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        lines = [(when(l), l) for l in f if when(l)]
    if not lines:
        return
    times = {"first": lines[0][0], "end": lines[-1][0]}
    copied = [t for t, l in lines if "Copiado: " in l]
    if copied:
        times["copy"] = copied[-1]
    for name, text in MARKS:
        if text:
            found = [t for t, l in lines if text in l]
            if found:
                times[name] = found[0]
    order = ["first"] + [m[0] for m in MARKS] + ["end"]
    names = [m[0] for m in MARKS] + ["configure"]
    out = []
    for index, name in enumerate(names):
        a, b = order[index], order[index + 1]
        if a in times and b in times:
            out.append("%s=%.2f" % (name, (times[b] - times[a]).total_seconds()))
    print(" ".join(out))


if __name__ == "__main__":
    main()
