// Registry data as the registry holds it: a value's type and its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qrl {

struct RegData {
  std::uint32_t type = 0;
  std::string bytes;
  bool operator==(const RegData&) const = default;
};
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegDword = 4;

// A string value as the registry stores it: UTF-16LE and one terminating NUL.
RegData StringData(std::wstring_view text, std::uint32_t type = kRegSz);
// The text of string data (REG_SZ or REG_EXPAND_SZ) whose bytes are exactly
// UTF-16LE code units and one terminating NUL; nothing for anything else.
std::optional<std::wstring> TextOf(const RegData& data);

}  // namespace qrl
