// The setup descriptor Instalar.inf: what the setup installs and for which
// IDE version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// How many entries each list value names as written, before Count cuts or
// pads the lists.
struct DescriptorListSizes {
  int files = 0;
  int names = 0;
  int palettes = 0;
};

struct SetupDescriptor {
  std::uint8_t ideVersion = 0;  // low 8 bits of [SETUP] Version
  std::wstring packageName;     // [SETUP] Package, for the welcome text
  int count = 0;                // [COMPONENTS] Count as written
  bool hasSources = false;      // [COMPONENTS] Source
  // Entry i of each list describes component i; all three hold the same
  // number of entries: Count when it is positive (see kMinDescriptorListCap),
  // none otherwise.
  std::vector<std::wstring> unitFiles;       // Files
  std::vector<std::wstring> componentNames;  // Names
  std::vector<std::wstring> paletteNames;    // Palletes
  DescriptorListSizes written;  // what the three values name
};

// A descriptor larger than this is no INI text a vendor wrote: the setup and
// qrlpack refuse it whole rather than read gigabytes into memory.
constexpr std::size_t kMaxDescriptorBytes = 16u << 20;

// Count entries are read into each list, but a Count past every token of
// the three values only adds empty entries; those are cut at the larger of
// this floor and the most tokens a value holds, so that no token is lost and
// a hostile Count cannot exhaust memory.
constexpr int kMinDescriptorListCap = 2048;

// A value naming more entries than this is no library's: the descriptor is
// read with empty lists, and so is damaged, rather than cut short or left to
// fill a 32-bit setup's memory with millions of entries.
constexpr int kMaxDescriptorListEntries = 65536;

// Entries 1..count of a ";"-terminated list, each GetToken(value, ';', i);
// the caller bounds count.
std::vector<std::wstring> ReadDescriptorList(std::wstring_view value, int count);

// How many entries a list value names: its ";"-terminated tokens, and the
// text after the last ";" when there is any ("A;B;" and "A;B" both name 2).
int DescriptorListEntries(std::wstring_view value);

// Reads the descriptor from its bytes: ANSI code page, or UTF-16LE / UTF-8
// after a byte-order mark.
SetupDescriptor ReadSetupDescriptor(std::string_view bytes);
SetupDescriptor ReadSetupDescriptorText(std::wstring_view text);

// The setup refuses to go on with a damaged descriptor: an IDE version
// outside 3..16, or no unit files, or no component names.
bool IsDescriptorDamaged(const SetupDescriptor& descriptor);

}  // namespace qrl
