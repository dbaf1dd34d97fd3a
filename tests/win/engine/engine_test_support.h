// Fixtures of the engine tests: archives in the comps.pkg record format (and
// the files of a folder, from scratch_folder.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/encoding.h"
#include "win/support/scratch_folder.h"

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

using testing::FileNames;

}  // namespace qrl::engine_test
