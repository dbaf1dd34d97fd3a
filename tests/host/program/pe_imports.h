// The import table of a Windows program image (PE32 or PE32+), read from its
// bytes: which DLLs it names and which of their functions, as Windows' loader
// reads them before any of the program's code runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrl::test {

struct PeImport {
  std::string dll;       // as the table spells it
  std::string function;  // "#N" for an import by ordinal
};

struct PeImage {
  std::uint16_t machine = 0;          // 0x14C i386, 0x8664 x86-64
  bool pe32plus = false;
  std::uint16_t subsystemMajor = 0, subsystemMinor = 0;
  std::vector<PeImport> imports;      // in table order
  bool delayImports = false;          // a delay-load table is there
};

// Nothing when the bytes are no well-formed image; `error` then says why.
std::optional<PeImage> ReadPeImage(const std::string& bytes, std::string& error);

}  // namespace qrl::test
