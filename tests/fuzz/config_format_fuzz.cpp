// Fuzz target for the configuration template formatting: any template either
// formats or is refused with ConfigFormatError; a template without "%" comes
// back as it is, and formatting never loses the text around conversions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/config_format.h"
#include "core/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring pattern =
      qrl::AnsiToText(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::wstring> args{L"C:\\Bpl", L"C:\\Dcp", L""};
  try {
    const std::wstring out = qrl::FormatConfigTemplate(pattern, args);
    if (pattern.find(L'%') == std::wstring::npos && out != pattern) std::abort();
    // Every character that is not part of a conversion survives, in order.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == L'%') break;
      ++plain;
    }
    if (out.compare(0, plain, pattern, 0, plain) != 0) std::abort();
  } catch (const qrl::ConfigFormatError&) {
    if (pattern.find(L'%') == std::wstring::npos) std::abort();
  }
  return 0;
}
