// Fuzz target for the archive record walker: any bytes as an archive. An
// accepted archive must be exactly the concatenation of its records, each
// inside the archive and with a plain file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/archive_format.h"
#include "core/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view archive(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto entries = qrl::IndexArchive(archive, &error);
  if (!entries) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Rebuild the archive from the entries: it must give back every byte.
  std::string rebuilt;
  for (const auto& e : *entries) {
    if (e.offset != rebuilt.size()) std::abort();
    if (qrl::CheckRecordName(e.name) != qrl::NameCheck::kOk) std::abort();
    const std::string name = qrl::TextToAnsi(e.name);
    if (name.empty() || name.size() > 255) std::abort();
    unsigned char header[5];
    qrl::EncodeRecordHeader({static_cast<std::uint8_t>(name.size()), e.dataSize}, header);
    rebuilt.append(reinterpret_cast<const char*>(header), 5);
    rebuilt.append(name);
    if (e.dataOffset != rebuilt.size() || e.dataOffset + e.dataSize > size) std::abort();
    rebuilt.append(archive.substr(e.dataOffset, e.dataSize));
  }
  if (rebuilt != archive) std::abort();
  return 0;
}
