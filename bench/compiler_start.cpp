// What one start of the IDE's compiler costs the configuration stage: the
// program is started ROUNDS times as the stage starts it (RunAndWaitToFile:
// hidden, in a console of its own, its output to a file) and, for
// comparison, as a plain child sharing this console. Prints, in milliseconds,
// "name median min max" lines:
//   as_stage T ...   start to end, the stage's way
//   plain T ...      start to end, in this console, its output to stderr
//
//   bench_compiler_start.exe ROUNDS LOGPREFIX PROGRAM [ARGUMENTS...]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "components/lib_functions.h"

namespace {

using qrl::bench::NowMs;

bool RunPlain(const std::wstring& commandLine) {
  // Its output goes to this program's error stream, so that the figures
  // alone are printed.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  std::wstring line = commandLine;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    return false;
  ::CloseHandle(info.hThread);
  ::WaitForSingleObject(info.hProcess, INFINITE);
  ::CloseHandle(info.hProcess);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_compiler_start ROUNDS LOGPREFIX PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const int rounds = qrl::bench::CountArgument(argv[1]);
  const std::wstring log = argv[2];
  std::wstring command = L"\"" + std::wstring(argv[3]) + L"\"";
  for (int i = 4; i < argc; ++i) command += L" \"" + std::wstring(argv[i]) + L"\"";

  std::vector<double> asStage, plain;
  for (int i = 0; i < rounds; ++i) {
    double start = NowMs();
    // A log of its own each round, as the stage writes one per package.
    if (qrl::RunAndWaitToFile(command, SW_HIDE, log + std::to_wstring(i), nullptr) < 0) {
      std::fprintf(stderr, "cannot start the program the stage's way\n");
      return 1;
    }
    asStage.push_back(NowMs() - start);
    start = NowMs();
    if (!RunPlain(command)) {
      std::fprintf(stderr, "cannot start the program\n");
      return 1;
    }
    plain.push_back(NowMs() - start);
  }
  qrl::bench::PrintSeries("as_stage", asStage);
  qrl::bench::PrintSeries("plain", plain);
  return 0;
}
