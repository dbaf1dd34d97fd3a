// One whole installation timed from outside, as a deployment tool runs it:
// the installer is started with CreateProcessW and its own process is waited
// for (not a launcher's), while its peak working set is sampled. Under Wine
// the counters of an ended process cannot be read, so they are sampled every
// 10 ms while it runs; the peak is a high-water mark, so the last sample
// holds all but the last few milliseconds.
//
//   bench_whole_install.exe PROGRAM [ARGUMENTS...]
// The arguments reach PROGRAM as written. Prints:
//   wall_ms T        CreateProcessW to the end of the process
//   peak_bytes N     its peak working set
//   exit C           its exit code
//   samples S        how many times the counters were read
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench_support.h"

namespace {

// The rest of this program's command line after its own name, as written.
std::wstring ArgumentsAfterFirst(const wchar_t* line) {
  const wchar_t* p = line;
  bool quoted = false;
  while (*p == L' ' || *p == L'\t') ++p;
  for (; *p; ++p) {
    if (*p == L'"') quoted = !quoted;
    else if (!quoted && (*p == L' ' || *p == L'\t')) break;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_whole_install PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  std::wstring command = ArgumentsAfterFirst(::GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const double start = qrl::bench::NowMs();
  if (!::CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    std::fprintf(stderr, "cannot start %ls (error %lu)\n", argv[1], ::GetLastError());
    return 1;
  }
  ::CloseHandle(process.hThread);
  qrl::bench::PeakWorkingSet counters;
  // The wait returns as soon as the process ends: sampling adds nothing to
  // the time measured.
  while (::WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) counters.Sample(process.hProcess);
  const double wall = qrl::bench::NowMs() - start;
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hProcess);
  std::printf("wall_ms %.1f\npeak_bytes %llu\nexit %lu\nsamples %d\n", wall,
              static_cast<unsigned long long>(counters.peak), exitCode, counters.samples);
  return 0;
}
