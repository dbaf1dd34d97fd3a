/*
 * Writes text to the standard output handle when that is usable and otherwise to the parent
 * process's console, attached for just the one write.
 */
#include "ui/console_output.h"

#include <windows.h>

#include "core/encoding.h"
#include "ui/handles.h"

namespace qrl::ui {

namespace {

bool WriteTo(HANDLE out, std::wstring_view text) {
  DWORD mode = 0;
  // The call succeeds only on a console handle, so its result, not the mode, separates consoles
  // from files and pipes.
  if (::GetConsoleMode(out, &mode)) {
    DWORD written = 0;
    return ::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
  }
  const std::string bytes = TextToUtf8(text);
  DWORD written = 0;
  return ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace

bool WriteToConsole(std::wstring_view text) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE && ::GetFileType(out) != FILE_TYPE_UNKNOWN) return WriteTo(out, text);
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  UniqueFile console(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
  // Must run before FreeConsole, while the console is still attached.
  const bool ok = console && WriteTo(console.get(), text);
  ::FreeConsole();
  return ok;
}

}  // namespace qrl::ui
