// idewait.exe STOPFILE [READYFILE]: stands in for a running IDE. Copied
// under the IDE's program name (bds.exe, delphi32.exe) into the seeded IDE's
// bin folder, it runs as the IDE would while a setup looks for it. It writes
// READYFILE once it runs and ends when STOPFILE exists.
#include <windows.h>

namespace {

bool Exists(const wchar_t* path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3) return 2;
  if (argc == 3) {
    HANDLE ready = ::CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 1;
    ::CloseHandle(ready);
  }
  while (!Exists(argv[1])) ::Sleep(50);
  return 0;
}
