// The setup descriptor Instalar.inf: what the setup installs and for which
// IDE version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

struct SetupDescriptor {
  std::uint8_t ideVersion = 0;  // low 8 bits of [SETUP] Version
  std::wstring packageName;     // [SETUP] Package, for the welcome text
  int count = 0;                // [COMPONENTS] Count as written
  bool hasSources = false;      // [COMPONENTS] Source
  // Entry i of each list describes component i; all three hold the same
  // number of entries: Count when it is positive, none otherwise.
  std::vector<std::wstring> unitFiles;       // Files
  std::vector<std::wstring> componentNames;  // Names
  std::vector<std::wstring> paletteNames;    // Palletes
};

// A list never holds more entries than this. A value is read up to 2047
// characters, so it has at most 2048 tokens and every entry beyond them is
// empty: a larger Count only adds empty entries, and is cut here so that a
// hostile Count cannot exhaust memory.
constexpr int kMaxDescriptorListEntries = 2048;

// Entries 1..count of a ";"-terminated list, each GetToken(value, ';', i).
std::vector<std::wstring> ReadDescriptorList(std::wstring_view value, int count);

// Reads the descriptor from its bytes: ANSI code page, or UTF-16LE / UTF-8
// after a byte-order mark.
SetupDescriptor ReadSetupDescriptor(std::string_view bytes);
SetupDescriptor ReadSetupDescriptorText(std::wstring_view text);

// The setup refuses to go on with a damaged descriptor: an IDE version
// outside 3..16, or no unit files, or no component names.
bool IsDescriptorDamaged(const SetupDescriptor& descriptor);

}  // namespace qrl
