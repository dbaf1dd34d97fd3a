// qrllaunch PROGRAM [ARGUMENTS...]
// Starts PROGRAM with CreateProcessW as other Windows programs start a setup
// (a deployment tool, a script host, a build server's agent): its own command
// line passed on as it was written, no handles inherited, no creation flags;
// then waits for it without touching any window and ends with its exit code.
// 255 when the program could not be started or waited for.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The rest of this program's own command line after its first argument,
// exactly as written, so that the program receives the quoting it was given.
std::wstring ArgumentsAfterFirst(const wchar_t* line) {
  const wchar_t* p = line;
  auto skipBlanks = [&p] {
    while (*p == L' ' || *p == L'\t') ++p;
  };
  auto skipArgument = [&p] {
    bool quoted = false;
    for (; *p; ++p) {
      if (*p == L'"') quoted = !quoted;
      else if (!quoted && (*p == L' ' || *p == L'\t')) break;
    }
  };
  skipBlanks();
  skipArgument();  // this program
  skipBlanks();
  return p;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: qrllaunch PROGRAM [ARGUMENTS...]\n", stderr);
    return 255;
  }
  std::wstring command = ArgumentsAfterFirst(::GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    std::fprintf(stderr, "qrllaunch: cannot start %ls (error %lu)\n", argv[1], ::GetLastError());
    return 255;
  }
  ::CloseHandle(process.hThread);
  DWORD code = 255;
  if (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process.hProcess, &code)) {
    std::fprintf(stderr, "qrllaunch: cannot wait for %ls (error %lu)\n", argv[1], ::GetLastError());
    code = 255;
  }
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
