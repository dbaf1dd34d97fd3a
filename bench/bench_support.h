// What the benchmark programs share: the clock, the process's processor time,
// the rounds argument, the "name median min max" line, starting a program,
// sampling its peak working set and looking for its windows. Each program keeps only its own measurement.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qrl::bench {

// Milliseconds on the high-resolution counter.
inline double NowMs() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

// This process's processor time (user and kernel) in milliseconds. Under Wine
// it advances in ticks of 10 ms: read it over a whole series.
inline double CpuMs() {
  FILETIME created, ended, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return double(ticks(kernel) + ticks(user)) / 10000.0;
}

// A count of rounds or repeats from the command line: at least one.
inline int CountArgument(const wchar_t* text) { return std::max(1, _wtoi(text)); }

// Prints "name median min max" with `decimals` digits, or "name n/a" for an
// empty series.
inline void PrintSeries(const char* name, std::vector<double> values, int decimals = 1) {
  if (values.empty()) {
    std::printf("%s n/a\n", name);
    return;
  }
  std::sort(values.begin(), values.end());
  std::printf("%s %.*f %.*f %.*f\n", name, decimals, values[values.size() / 2], decimals, values.front(),
              decimals, values.back());
}

// Starts `program` (quoted) followed by `arguments`, which begin with a blank
// when present. The thread handle is closed; the caller owns info.hProcess.
inline bool StartProgram(const std::wstring& program, const std::wstring& arguments, PROCESS_INFORMATION& info) {
  std::wstring command = L"\"" + program + L"\"" + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  info = PROCESS_INFORMATION{};
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
    return false;
  ::CloseHandle(info.hThread);
  return true;
}

// The peak working set of another process, read while it runs: under Wine an
// ended process's counters cannot be read, and the peak is a high-water
// mark, so the last sample holds all but the last moments. Link psapi.
struct PeakWorkingSet {
  SIZE_T peak = 0;
  int samples = 0;
  void Sample(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (::GetProcessMemoryInfo(process, &counters, sizeof counters)) {
      peak = std::max(peak, counters.PeakWorkingSetSize);
      ++samples;
    }
  }
};

struct WindowSearch {
  DWORD process;
  const std::wstring* caption;  // null: any visible window of the process
  HWND found;
};

inline BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != search->process || !::IsWindowVisible(window)) return TRUE;
  if (search->caption) {
    wchar_t text[512];
    const int n = ::GetWindowTextW(window, text, 512);
    if (*search->caption != std::wstring(text, n > 0 ? n : 0)) return TRUE;
  }
  search->found = window;
  return FALSE;
}

// A visible top-level window of `process` (with `caption` when given), or null.
inline HWND VisibleWindowOf(DWORD process, const std::wstring* caption = nullptr) {
  WindowSearch search{process, caption, nullptr};
  ::EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace qrl::bench
