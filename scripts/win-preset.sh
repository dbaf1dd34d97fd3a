# Which Windows build the tests and benchmarks run here. Sourced, not run.
#
# The product is the 32-bit build (preset win). Wine runs 32-bit programs
# through its 32-bit loader (wine32), a Linux i386 program: a kernel without
# 32-bit support (IA-32 emulation off, as on some virtual machines) cannot
# start it, and no 32-bit Windows program runs. There the Windows tests run
# on the same sources built for x86_64 (preset win64) instead, and say so;
# the 32-bit image itself is still built and checked (tests/host/program).

# qrl_win_test_preset: "win" where Wine runs 32-bit programs, else "win64".
qrl_win_test_preset() {
  if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo win
  else
    echo "note: this machine cannot run 32-bit x86 programs (Wine's 32-bit loader does not start):" \
      "the Windows tests run on the x86_64 build (preset win64)" >&2
    echo win64
  fi
}

# qrl_configure PRESET: configures the preset's build folder, afresh when the
# folder keeps a compiler other than the preset's (one made before the
# product became 32-bit).
qrl_configure() {
  cmake --preset "$1" >/dev/null 2>&1 || cmake --preset "$1" --fresh >/dev/null
}
