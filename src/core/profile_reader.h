// Reads INI text the way the Windows profile functions do, so that a
// descriptor gives the same values here, in qrlpack and in the setup.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// Values are read whole, however long: the system functions cut them at the
// caller's buffer, and a list of components cut short would install the
// wrong files.
class ProfileReader {
 public:
  explicit ProfileReader(std::wstring_view text);

  // The value of `key` in `section` (names without regard to case; the first
  // section of that name and the first key in it count), blanks around it
  // removed, one pair of enclosing quotes removed. Nothing when the section
  // or key is missing.
  std::optional<std::wstring> Find(std::wstring_view section, std::wstring_view key) const;
  std::wstring ReadString(std::wstring_view section, std::wstring_view key,
                          std::wstring_view fallback = {}) const;
  // Decimal, or hexadecimal after "$" or "0x"; missing or not a number gives
  // `fallback`.
  int ReadInteger(std::wstring_view section, std::wstring_view key, int fallback = 0) const;
  bool ReadBool(std::wstring_view section, std::wstring_view key, bool fallback = false) const;

 private:
  struct Entry {
    size_t section;  // index into sections_
    std::wstring key;
    std::wstring value;
  };
  std::vector<std::wstring> sections_;
  std::vector<Entry> entries_;
};

// Integer text as the descriptor reads it: optional sign, then decimal
// digits, or "$"/"0x"/"0X" and hexadecimal digits (up to 32 bits, taken as a
// signed value). Nothing for anything else, trailing characters included.
std::optional<int> ParseProfileInteger(std::wstring_view text);

}  // namespace qrl
