// Fixtures of the engine tests: archives in the comps.pkg record format and
// the files of a folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/encoding.h"
#include "support/scratch_folder.h"

namespace qrl::engine_test {

using ArchiveFile = std::pair<std::wstring, std::string>;

// Records: name length (1 byte), data size (uint32 LE), ANSI name, data.
inline std::string ArchiveBytes(const std::vector<ArchiveFile>& files) {
  std::string out;
  for (const auto& [name, data] : files) {
    const std::string ansi = TextToAnsi(name);
    out.push_back(static_cast<char>(ansi.size()));
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((size >> shift) & 0xFF));
    out += ansi;
    out += data;
  }
  return out;
}

// The plain file names of a folder, upper-cased for comparison.
inline std::set<std::wstring> FileNames(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring name = found.cFileName;
    for (auto& c : name) c = static_cast<wchar_t>(::towupper(c));
    names.insert(name);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

}  // namespace qrl::engine_test
