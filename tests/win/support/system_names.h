// A path's long and 8.3 forms as the system gives them, for tests that
// compare the program's handling of both; empty when the system has none.
#pragma once

#include <windows.h>

#include <string>

namespace qrl::testing {

inline std::wstring SystemLongName(const std::wstring& path) {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = ::GetLongPathNameW(path.c_str(), buffer, MAX_PATH + 1);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(buffer, length);
}

inline std::wstring SystemShortName(const std::wstring& path) {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = ::GetShortPathNameW(path.c_str(), buffer, MAX_PATH + 1);
  return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(buffer, length);
}

}  // namespace qrl::testing
