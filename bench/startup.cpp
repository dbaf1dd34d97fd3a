// Start-up seen from outside: starts the setup, polls until its wizard window
// (a visible top-level window of that process with the wizard's caption) is
// shown, and ends it. The same is timed for a bare program that only shows a
// window (this program started with "window"), which is what starting any
// program costs here, and for the same after loading the system DLLs the
// setup imports ("window-dlls"). Prints, in milliseconds, "name median min
// max" for:
//   host_visible       the setup's first window (the off-screen host form)
//   wizard_visible     the wizard
//   bare_visible       the bare program's window
//   bare_dlls_visible  the bare program's window, the setup's DLLs loaded
//   own_share          the setup's own share of each round: wizard_visible
//                      minus the host form's 500 ms timer minus that round's
//                      bare_visible
// The ended setup's work folder is removed after each round.
//
//   bench_startup.exe ROUNDS SETUP.exe WIZARD_CAPTION
//   bench_startup.exe window|window-dlls      (the bare program)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using qrl::bench::NowMs;

LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(window, message, w, l);
}

// The bare program: one visible window, then its message loop until ended.
int RunBareWindow(bool loadDlls) {
  if (loadDlls) {
    for (const wchar_t* dll : {L"advapi32.dll", L"comctl32.dll", L"msimg32.dll", L"shell32.dll"})
      if (!::LoadLibraryW(dll)) return 1;
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BareProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"QrlBenchBare";
  ::RegisterClassExW(&wc);
  HWND window = ::CreateWindowExW(0, L"QrlBenchBare", L"bare", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                  nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) return 1;
  ::ShowWindow(window, SW_SHOW);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
  return 0;
}

bool Visible(DWORD process, const std::wstring* caption) {
  return qrl::bench::VisibleWindowOf(process, caption) != nullptr;
}

std::wstring TempFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
  return std::wstring(buffer, n);
}

std::set<std::wstring> WorkFolders() {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((TempFolder() + L"qrl*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) names.insert(found.cFileName);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

void RemoveFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
  }
  ::RemoveDirectoryW(folder.c_str());
}

struct Times {
  double first = -1;   // first visible window of the process
  double wanted = -1;  // the window with the caption
};

// Starts `program`, polls every millisecond, ends it. False on a time-out.
bool TimeStart(const std::wstring& program, const std::wstring& arguments, const std::wstring* caption,
               Times& times) {
  PROCESS_INFORMATION process{};
  const double start = NowMs();
  if (!qrl::bench::StartProgram(program, arguments, process)) {
    std::fprintf(stderr, "cannot start the program (error %lu)\n", ::GetLastError());
    return false;
  }
  bool ok = false;
  while (NowMs() - start < 30000 && ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    if (times.first < 0 && Visible(process.dwProcessId, nullptr)) times.first = NowMs() - start;
    if (Visible(process.dwProcessId, caption)) {
      times.wanted = NowMs() - start;
      if (times.first < 0) times.first = times.wanted;
      ok = true;
      break;
    }
    ::Sleep(1);
  }
  ::TerminateProcess(process.hProcess, 0);
  ::WaitForSingleObject(process.hProcess, 10000);
  ::CloseHandle(process.hProcess);
  if (!ok) std::fprintf(stderr, "no window within 30 s\n");
  return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wstring(argv[1]) == L"window") return RunBareWindow(false);
  if (argc == 2 && std::wstring(argv[1]) == L"window-dlls") return RunBareWindow(true);
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_startup ROUNDS SETUP.exe WIZARD_CAPTION\n");
    return 2;
  }
  const int rounds = qrl::bench::CountArgument(argv[1]);
  const std::wstring setup = argv[2], caption = argv[3];
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);

  // The host form's timer: laid down, not the program's own time.
  constexpr double kHostTimerMs = 500;
  std::vector<double> host, wizard, bare, bareDlls, own;
  // One unmeasured start of each first: the first start after a build loads
  // the program from disk.
  for (int round = -1; round < rounds; ++round) {
    const std::set<std::wstring> before = WorkFolders();
    Times setupTimes, bareTimes, bareDllsTimes;
    const bool setupOk = TimeStart(setup, L"", &caption, setupTimes);
    for (const auto& name : WorkFolders())
      if (!before.count(name)) RemoveFolder(TempFolder() + name);
    if (!setupOk) return 1;
    if (!TimeStart(self, L" window", nullptr, bareTimes)) return 1;
    if (!TimeStart(self, L" window-dlls", nullptr, bareDllsTimes)) return 1;
    if (round < 0) continue;
    host.push_back(setupTimes.first);
    wizard.push_back(setupTimes.wanted);
    bare.push_back(bareTimes.wanted);
    bareDlls.push_back(bareDllsTimes.wanted);
    own.push_back(setupTimes.wanted - kHostTimerMs - bareTimes.wanted);
  }
  qrl::bench::PrintSeries("host_visible", host);
  qrl::bench::PrintSeries("wizard_visible", wizard);
  qrl::bench::PrintSeries("bare_visible", bare);
  qrl::bench::PrintSeries("bare_dlls_visible", bareDlls);
  qrl::bench::PrintSeries("own_share", own);
  return 0;
}
