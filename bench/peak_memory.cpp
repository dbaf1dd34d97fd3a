// Starts a program, waits for it and prints its peak working set. Under Wine
// the counters of another process cannot be read once it has ended, so they
// are sampled while it runs; the peak is a high-water mark, so the last
// sample before the end holds it.
//
//   bench_peak_memory.exe PROGRAM.exe
// Prints "peak_bytes N exit C samples S".
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_peak_memory PROGRAM.exe\n");
    return 2;
  }
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::fprintf(stderr, "cannot start the program (error %lu)\n", ::GetLastError());
    return 1;
  }
  ::CloseHandle(process.hThread);
  SIZE_T peak = 0;
  int samples = 0;
  auto sample = [&] {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (::GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
      peak = std::max(peak, counters.PeakWorkingSetSize);
      ++samples;
    }
  };
  // 20 ms between samples: cheap for a loaded machine, fine enough for a
  // high-water mark.
  while (::WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT) sample();
  sample();
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hProcess);
  std::printf("peak_bytes %llu exit %lu samples %d\n", static_cast<unsigned long long>(peak),
              exitCode, samples);
  return samples > 0 ? 0 : 1;
}
