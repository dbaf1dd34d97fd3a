#include "ui/system_exports.h"

#include <atomic>

#include "core/tick_count.h"

namespace qrl::ui {

namespace {

using TickCount64Fn = ULONGLONG(WINAPI*)();

// Constant-initialized, so usable before any constructor of the program has
// run: the thread library asks for the time from its first lock on.
std::atomic<TickCount64Fn> systemTickCount64{nullptr};
std::atomic<bool> tickCount64LookedUp{false};
// The last count made by the fallback, by any thread: each reading carries it.
std::atomic<ULONGLONG> lastTickCount{0};

ULONGLONG WINAPI TickCount64Import() { return TickCount64(); }

}  // namespace

FARPROC SystemExport(const wchar_t* module, const char* name) {
  HMODULE loaded = ::GetModuleHandleW(module);
  return loaded ? ::GetProcAddress(loaded, name) : nullptr;
}

ULONGLONG TickCount64() {
  if (!tickCount64LookedUp.load(std::memory_order_acquire)) {
    systemTickCount64.store(SystemFunction<TickCount64Fn>(L"kernel32.dll", "GetTickCount64"));
    tickCount64LookedUp.store(true, std::memory_order_release);
  }
  if (const TickCount64Fn system = systemTickCount64.load()) return system();
  ULONGLONG previous = lastTickCount.load();
  for (;;) {
    const ULONGLONG now = ExtendTickCount(previous, ::GetTickCount());
    if (now == previous || lastTickCount.compare_exchange_weak(previous, now)) return now;
  }
}

LONG DeleteRegistryKey(HKEY parent, const wchar_t* name, REGSAM view) {
  using DeleteKeyExFn = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);
  static const auto deleteKeyEx = SystemFunction<DeleteKeyExFn>(L"advapi32.dll", "RegDeleteKeyExW");
  if (deleteKeyEx) return deleteKeyEx(parent, name, view, 0);
  return ::RegDeleteKeyW(parent, name);
}

}  // namespace qrl::ui

// The thread library (winpthreads, which the C++ runtime's locks use) calls
// GetTickCount64 through its import: defined here, that import is this
// function instead of kernel32's, which Windows XP lacks. This file is
// always linked in (the framework's registry and delay use it), ahead of
// the thread library and kernel32's import library.
#if defined(__i386__)
#define QRL_TICK_COUNT_IMPORT "__imp__GetTickCount64@0"
#else
#define QRL_TICK_COUNT_IMPORT "__imp_GetTickCount64"
#endif
extern "C" {
extern ULONGLONG(WINAPI* const qrlTickCount64Import)() __asm__(QRL_TICK_COUNT_IMPORT);
ULONGLONG(WINAPI* const qrlTickCount64Import)() = &qrl::ui::TickCount64Import;
}
