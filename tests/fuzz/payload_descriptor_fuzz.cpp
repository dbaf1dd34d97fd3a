// Fuzz target for the payload trailer and the setup descriptor: any bytes as
// the end of a setup file. An accepted trailer must place both parts inside
// the file; any descriptor must give three lists of one length that follows
// Count, and values no longer than a profile buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/archive_format.h"
#include "core/descriptor.h"
#include "core/profile_reader.h"

namespace {

void CheckDescriptor(std::string_view bytes) {
  const qrl::SetupDescriptor d = qrl::ReadSetupDescriptor(bytes);
  const size_t expected =
      d.count <= 0 ? 0 : static_cast<size_t>(std::min(d.count, qrl::kMaxDescriptorListEntries));
  if (d.unitFiles.size() != expected || d.componentNames.size() != expected ||
      d.paletteNames.size() != expected)
    std::abort();
  for (const auto* list : {&d.unitFiles, &d.componentNames, &d.paletteNames})
    for (const auto& entry : *list)
      if (entry.find(L';') != std::wstring::npos || entry.size() > qrl::ProfileReader::kMaxValueLength)
        std::abort();
  if (d.packageName.size() > qrl::ProfileReader::kMaxValueLength) std::abort();
  const bool damaged = d.ideVersion < 3 || d.ideVersion > 16 || expected == 0;
  if (qrl::IsDescriptorDamaged(d) != damaged) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  // The whole input as a descriptor.
  CheckDescriptor(file);
  if (size < 8) {
    unsigned char zero[8] = {};
    if (qrl::ParsePayloadTrailer(size, zero)) std::abort();
    return 0;
  }
  // The input as a setup file: its trailer must place both parts inside it.
  std::string error;
  const auto layout = qrl::ParsePayloadTrailer(size, data + size - 8, &error);
  if (!layout) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (layout->archiveSize == 0 || layout->descriptorSize == 0 ||
      layout->archiveOffset + layout->archiveSize != layout->descriptorOffset ||
      layout->descriptorOffset + layout->descriptorSize + 8 != size)
    std::abort();
  CheckDescriptor(file.substr(layout->descriptorOffset, layout->descriptorSize));
  qrl::IndexArchive(file.substr(layout->archiveOffset, layout->archiveSize));
  return 0;
}
