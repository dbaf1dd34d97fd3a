/*
 * Converts between text and the raw bytes of a registry string, low byte first; TextOf refuses
 * whatever is not in the form StringData writes for plain text.
 */
#include "core/registry_data.h"

namespace qrl {

RegData StringData(std::wstring_view text, std::uint32_t type) {
  RegData data;
  data.type = type;
  data.bytes.reserve((text.size() + 1) * 2);
  for (const wchar_t c : text) {
    data.bytes += static_cast<char>(c & 0xFF);
    data.bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  data.bytes.append(2, '\0');
  return data;
}

std::optional<std::wstring> TextOf(const RegData& data) {
  if (data.type != kRegSz && data.type != kRegExpandSz) return std::nullopt;
  const std::string& b = data.bytes;
  // The shortest accepted data is the two-byte terminator alone, which gives an empty text.
  if (b.size() < 2 || b.size() % 2 || b[b.size() - 1] != 0 || b[b.size() - 2] != 0) return std::nullopt;
  std::wstring text;
  for (std::size_t i = 0; i + 2 < b.size(); i += 2) {
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the upper
    // half.
    const wchar_t c = static_cast<wchar_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8));
    if (c == 0) return std::nullopt;  // a NUL inside: not one plain text
    text += c;
  }
  return text;
}

}  // namespace qrl
