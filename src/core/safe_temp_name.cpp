/*
 * Packs process and counter into 32 bits and spells them as a fixed-length file name.
 */
#include "core/safe_temp_name.h"

namespace qrl {

std::wstring SafeTempName(std::uint32_t unique) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring name = L"~qrl";
  for (int shift = 28; shift >= 0; shift -= 4) name += kDigits[(unique >> shift) & 0xF];
  name += L".tmp";
  return name;
}

std::uint32_t SafeTempUnique(std::uint32_t processId, std::uint32_t counter) {
  // Process 0x1234 with counter 1 gives 0x12340001.
  return (processId << 16) ^ (processId >> 16) ^ (counter & 0xFFFF);
}

}  // namespace qrl
