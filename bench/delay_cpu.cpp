// Processor time spent in Delay: wall time against the process's user and
// kernel time over one Delay(1500).
// Prints "wall_ms W cpu_ms C".
#include <windows.h>

#include <cstdio>

#include "bench_support.h"
#include "components/delay.h"
#include "ui/application.h"

int wmain() {
  // The application (and its hidden window) made before the measured part.
  qrl::ui::GetApplication().Handle();
  qrl::Delay(50);
  const double cpuBefore = qrl::bench::CpuMs();
  const ULONGLONG wallBefore = ::GetTickCount64();
  qrl::Delay(1500);
  const ULONGLONG wallAfter = ::GetTickCount64();
  const double cpuAfter = qrl::bench::CpuMs();
  std::printf("wall_ms %llu cpu_ms %.1f\n", wallAfter - wallBefore, cpuAfter - cpuBefore);
  return 0;
}
