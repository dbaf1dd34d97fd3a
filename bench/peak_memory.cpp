// Starts a program, waits for it and prints its peak working set. Under Wine
// the counters of another process cannot be read once it has ended, so they
// are sampled while it runs; the peak is a high-water mark, so the last
// sample before the end holds it. The setup unpacks its payload before its
// first window shows and then waits for a person: once one of its windows is
// visible the figure is taken and the program is ended (exit reported as
// "window").
//
//   bench_peak_memory.exe PROGRAM.exe
// Prints "peak_bytes N exit C samples S".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "bench_support.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_peak_memory PROGRAM.exe\n");
    return 2;
  }
  PROCESS_INFORMATION process{};
  if (!qrl::bench::StartProgram(argv[1], L"", process)) {
    std::fprintf(stderr, "cannot start the program (error %lu)\n", ::GetLastError());
    return 1;
  }
  qrl::bench::PeakWorkingSet counters;
  auto sample = [&] { counters.Sample(process.hProcess); };
  // 20 ms between samples: cheap for a loaded machine, fine enough for a
  // high-water mark.
  bool windowShown = false;
  while (::WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) {
    sample();
    if (qrl::bench::VisibleWindowOf(process.dwProcessId)) {
      windowShown = true;
      sample();
      ::TerminateProcess(process.hProcess, 0);
      ::WaitForSingleObject(process.hProcess, 5000);
      break;
    }
  }
  if (!windowShown) sample();
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hProcess);
  if (windowShown) {
    std::printf("peak_bytes %llu exit window samples %d\n", static_cast<unsigned long long>(counters.peak),
                counters.samples);
  } else {
    std::printf("peak_bytes %llu exit %lu samples %d\n", static_cast<unsigned long long>(counters.peak),
                exitCode, counters.samples);
  }
  return counters.samples > 0 ? 0 : 1;
}
