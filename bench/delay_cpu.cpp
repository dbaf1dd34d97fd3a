// Processor time spent in Delay: wall time against the process's user and
// kernel time over one Delay(1500).
// Prints "wall_ms W cpu_ms C".
#include <windows.h>

#include <cstdio>

#include "components/delay.h"
#include "ui/application.h"

namespace {

double CpuMilliseconds() {
  FILETIME created, ended, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return double(ticks(kernel) + ticks(user)) / 10000.0;
}

}  // namespace

int wmain() {
  // The application (and its hidden window) made before the measured part.
  qrl::ui::GetApplication().Handle();
  qrl::Delay(50);
  const double cpuBefore = CpuMilliseconds();
  const ULONGLONG wallBefore = ::GetTickCount64();
  qrl::Delay(1500);
  const ULONGLONG wallAfter = ::GetTickCount64();
  const double cpuAfter = CpuMilliseconds();
  std::printf("wall_ms %llu cpu_ms %.1f\n", wallAfter - wallBefore, cpuAfter - cpuBefore);
  return 0;
}
