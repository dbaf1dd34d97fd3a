// The demo installation timed from outside. The setup is started, its wizard
// walked to the summary by the driver (qrldrive, a person's time: not
// counted), and from the press of "&Instalar" on every top-level window the
// setup shows is noted with the time it first became visible, up to the
// closing message, whose "&OK" is pressed; then the setup's end is awaited.
// Prints, in milliseconds:
//   wizard_visible T       process start to the wizard shown
//   shown T CAPTION        after "&Instalar": each window's first showing
//   install_to_message T   "&Instalar" to the closing message
//   ok_to_exit T           "&OK" on it to the end of the process
//   exit C                 the setup's exit code
//
// Fails when the quit question ("Encerrar Instalação") shows instead.
//
//   bench_install.exe SETUP.exe WIZARD_CAPTION MESSAGE_CAPTION DRIVER.exe SCRIPT
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

using qrl::bench::NowMs;

std::wstring TextOf(HWND window) {
  wchar_t text[512];
  const int n = ::GetWindowTextW(window, text, 512);
  return std::wstring(text, n > 0 ? n : 0);
}

struct TopLevel {
  DWORD process;
  std::vector<std::pair<HWND, std::wstring>> shown;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
  auto* top = reinterpret_cast<TopLevel*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == top->process && ::IsWindowVisible(window)) top->shown.emplace_back(window, TextOf(window));
  return TRUE;
}

std::vector<std::pair<HWND, std::wstring>> VisibleWindows(DWORD process) {
  TopLevel top{process, {}};
  ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&top));
  return top.shown;
}

struct ChildSearch {
  const std::wstring* text;
  HWND found;
};

BOOL CALLBACK FindChild(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ChildSearch*>(data);
  if (TextOf(window) != *search->text) return TRUE;
  search->found = window;
  return FALSE;
}

HWND ChildWithText(HWND parent, const std::wstring& text) {
  ChildSearch search{&text, nullptr};
  ::EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string Utf8(const std::wstring& text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Polls every millisecond until `done` holds or `limitMs` has passed.
template <class F>
bool PollUntil(double limitMs, F done) {
  const double end = NowMs() + limitMs;
  while (NowMs() < end) {
    if (done()) return true;
    ::Sleep(1);
  }
  return false;
}

int Fail(const char* why, HANDLE process) {
  std::fprintf(stderr, "%s\n", why);
  if (process) ::TerminateProcess(process, 1);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: bench_install SETUP.exe WIZARD_CAPTION MESSAGE_CAPTION DRIVER.exe SCRIPT\n");
    return 2;
  }
  const std::wstring setup = argv[1], wizardCaption = argv[2], messageCaption = argv[3];
  const std::wstring driver = argv[4], script = argv[5];

  PROCESS_INFORMATION setupProcess{};
  const double start = NowMs();
  if (!qrl::bench::StartProgram(setup, L"", setupProcess)) return Fail("cannot start the setup", nullptr);
  const DWORD id = setupProcess.dwProcessId;
  HANDLE process = setupProcess.hProcess;
  HWND wizard = nullptr;
  if (!PollUntil(30000, [&] { return (wizard = qrl::bench::VisibleWindowOf(id, &wizardCaption)) != nullptr; }))
    return Fail("the wizard did not show", process);
  std::printf("wizard_visible %.1f\n", NowMs() - start);

  // The pages: a person's part, not timed.
  PROCESS_INFORMATION driverProcess{};
  if (!qrl::bench::StartProgram(driver, L" -w \"" + wizardCaption + L"\" -t 60 script \"" + script + L"\"",
                                driverProcess))
    return Fail("cannot start the driver", process);
  ::WaitForSingleObject(driverProcess.hProcess, 120000);
  DWORD driverExit = 1;
  ::GetExitCodeProcess(driverProcess.hProcess, &driverExit);
  ::CloseHandle(driverProcess.hProcess);
  if (driverExit != 0) return Fail("the driver could not walk the wizard to its summary", process);

  HWND install = ChildWithText(wizard, L"&Instalar");
  if (!install) return Fail("no \"&Instalar\" button", process);
  const double pressed = NowMs();
  ::PostMessageW(install, BM_CLICK, 0, 0);
  std::set<std::wstring> seen;
  for (const auto& shownBefore : VisibleWindows(id)) seen.insert(shownBefore.second);
  HWND message = nullptr;
  const bool shown = PollUntil(120000, [&] {
    for (const auto& [window, text] : VisibleWindows(id)) {
      if (seen.insert(text).second) std::printf("shown %.1f %s\n", NowMs() - pressed, Utf8(text).c_str());
      if (text == messageCaption) message = window;
      if (text == L"Encerrar Instalação") {
        std::fprintf(stderr, "the quit question showed: the installation stages did not end with OK\n");
        return true;
      }
    }
    return message != nullptr || ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  });
  if (!shown || !message) return Fail("the closing message did not show", process);
  std::printf("install_to_message %.1f\n", NowMs() - pressed);

  HWND ok = nullptr;
  if (!PollUntil(10000, [&] { return (ok = ChildWithText(message, L"&OK")) != nullptr; }))
    return Fail("no \"&OK\" on the closing message", process);
  const double confirmed = NowMs();
  ::PostMessageW(ok, BM_CLICK, 0, 0);
  if (::WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) return Fail("the setup did not end", process);
  std::printf("ok_to_exit %.1f\n", NowMs() - confirmed);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process, &exitCode);
  ::CloseHandle(process);
  std::printf("exit %lu\n", exitCode);
  return 0;
}
