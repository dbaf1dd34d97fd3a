#include "components/lib_functions.h"

#include <vector>

#include "ui/file_io.h"
#include "ui/handles.h"
#include "ui/process_start.h"

namespace qrl {

namespace {

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring UpperCase(std::wstring text) {
  if (!text.empty()) ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::wstring FullPathName(const std::wstring& name) { return ui::FullPathOf(name); }

// Length of the "\\server\share" part of a UNC path, 0 when it is none.
size_t ShareLength(const std::wstring& path) {
  if (path.size() < 3 || !IsSlash(path[0]) || !IsSlash(path[1])) return 0;
  size_t serverEnd = path.find(L'\\', 2);
  if (serverEnd == std::wstring::npos || serverEnd == 2) return 0;
  size_t shareEnd = path.find(L'\\', serverEnd + 1);
  if (shareEnd == std::wstring::npos) shareEnd = path.size();
  if (shareEnd == serverEnd + 1) return 0;
  return shareEnd;
}

// The absolute form of a file name: relative names are taken from the
// current folder (or, for "C:name" and "\\name", from what only the system
// knows), "." and ".." are resolved, and every separator is a backslash.
// Resolving ".." first matters: its own look-up would find nothing and leave
// a gap in the result.
std::wstring AbsolutePath(const std::wstring& name) {
  std::wstring full = FullPathName(name);
  return full.size() > MAX_PATH ? std::wstring() : full;
}

std::intptr_t WaitAndClose(std::intptr_t started, DWORD* exitCode) {
  if (started == -1) return -1;
  ui::UniqueKernelHandle process(reinterpret_cast<HANDLE>(started));
  ::WaitForSingleObject(process.get(), INFINITE);
  if (exitCode != nullptr && !::GetExitCodeProcess(process.get(), exitCode)) *exitCode = 0;
  return started;
}

bool LocaleTextEquals(std::wstring_view a, std::wstring_view b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                          b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The comparison above holds exactly when the sort keys made with the same
// locale and flags are equal.
bool LocaleTextKey(std::wstring_view text, std::string& key) {
  if (text.empty()) return false;
  const int length = static_cast<int>(text.size());
  constexpr DWORD kFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int needed = ::LCMapStringW(LOCALE_USER_DEFAULT, kFlags, text.data(), length, nullptr, 0);
  if (needed <= 0) return false;
  key.resize(static_cast<size_t>(needed));
  // A sort key is bytes, written through the wide-character pointer.
  if (::LCMapStringW(LOCALE_USER_DEFAULT, kFlags, text.data(), length, reinterpret_cast<LPWSTR>(key.data()),
                     needed) != needed)
    return false;
  return true;
}

std::wstring LocaleUpperText(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int needed = ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), length, nullptr, 0);
  if (needed <= 0) return UpperTextLatin(text);
  std::wstring upper(static_cast<size_t>(needed), L'\0');
  if (::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), length, upper.data(), needed) != needed) {
    return UpperTextLatin(text);
  }
  return upper;
}

}  // namespace

void UseLocaleTextFunctions() { SetLocaleTextFunctions(LocaleTextEquals, LocaleUpperText, LocaleTextKey); }

std::wstring CurrentDirSlash() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = ::GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  std::wstring dir;
  if (length != 0 && length <= MAX_PATH) dir.assign(buffer, length);
  if (dir.empty() || dir.back() != L'\\') dir += L'\\';
  return dir;
}

std::wstring TempDir() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  return std::wstring(buffer, length);
}

std::wstring ConvertPathNames(const std::wstring& fileName, bool longNames) {
  if (fileName.empty()) return {};
  const std::wstring path = AbsolutePath(fileName);
  if (path.empty()) return {};
  if (!ui::FileExists(path)) return {};

  size_t rootLength = ShareLength(path);
  if (rootLength == 0) rootLength = 2;  // "C:"
  std::wstring result = UpperCase(path.substr(0, rootLength)) + L"\\";
  std::wstring search = result;
  const std::wstring rest = rootLength + 1 < path.size() ? path.substr(rootLength + 1) : std::wstring();

  size_t start = 0;
  while (true) {
    size_t end = rest.find(L'\\', start);
    const bool last = end == std::wstring::npos;
    search.append(rest, start, last ? std::wstring::npos : end - start);
    WIN32_FIND_DATAW found;
    ui::UniqueFind find(::FindFirstFileW(search.c_str(), &found));
    if (find) {
      if (!longNames && found.cAlternateFileName[0] != L'\0') {
        result += found.cAlternateFileName;
      } else {
        result += found.cFileName;
      }
    }
    if (last) break;
    result += L'\\';
    search += L'\\';
    start = end + 1;
  }
  return result;
}

std::wstring ShortPathName(const std::wstring& fileName) { return ConvertPathNames(fileName, false); }

std::wstring LongPathName(const std::wstring& fileName) { return ConvertPathNames(fileName, true); }

std::wstring ExeLongName() {
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
  return LongPathName(name);
}

Variant IifVariant(bool condition, const Variant& trueValue, const Variant& falseValue) {
  return condition ? trueValue : falseValue;
}

std::intptr_t StartProgram(const std::wstring& commandLine, int showWindow) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showWindow);
  // CreateProcessW may write into the command line.
  std::wstring line = commandLine + L" ";
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                        &info)) {
    return -1;
  }
  ::CloseHandle(info.hThread);
  return reinterpret_cast<std::intptr_t>(info.hProcess);
}

std::intptr_t RunAndWait(const std::wstring& commandLine, int showWindow, DWORD* exitCode) {
  return WaitAndClose(StartProgram(commandLine, showWindow), exitCode);
}

std::intptr_t RunAndWaitToFile(const std::wstring& commandLine, int showWindow,
                               const std::wstring& logFile, DWORD* exitCode, DWORD* logError) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  // A read-only log is refused as Windows refuses it, also where the file
  // system would let it be truncated (an administrator's run under Wine).
  const DWORD logAttributes = ::GetFileAttributesW(logFile.c_str());
  const bool readOnly = logAttributes != INVALID_FILE_ATTRIBUTES && (logAttributes & FILE_ATTRIBUTE_READONLY) &&
                        !(logAttributes & FILE_ATTRIBUTE_DIRECTORY);
  ui::UniqueFile output(readOnly ? INVALID_HANDLE_VALUE
                                 : ::CreateFileW(logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (logError) *logError = output ? 0 : readOnly ? ERROR_ACCESS_DENIED : ::GetLastError();
  if (!output) {
    if (!logError) return -1;
    output.reset(::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                               OPEN_EXISTING, 0, nullptr));
    if (!output) return -1;
  }
  ui::UniqueFile input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!input) return -1;

  STARTUPINFOW startup{};
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = static_cast<WORD>(showWindow);
  startup.hStdInput = input.get();
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  // Only the two handles above go to the child (where Windows can limit
  // it), so that no other handle of this process leaks into it.
  PROCESS_INFORMATION info{};
  if (!ui::StartInheriting(nullptr, commandLine + L" ", nullptr, {input.get(), output.get()},
                           NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE, startup, info)) {
    return -1;
  }
  ::CloseHandle(info.hThread);
  // The child holds its own copies; ours are closed before the wait so that
  // the file is not kept open longer than the program needs it.
  output.reset();
  input.reset();
  return WaitAndClose(reinterpret_cast<std::intptr_t>(info.hProcess), exitCode);
}

}  // namespace qrl
