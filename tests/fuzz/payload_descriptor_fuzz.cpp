// Fuzz target for the payload trailer and the setup descriptor: any bytes as
// the end of a setup file. An accepted trailer must place both parts inside
// the file; any descriptor must give three lists of one length that follows
// Count (cut only past every token), and values no longer than the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/archive_format.h"
#include "core/descriptor.h"

namespace {

void CheckDescriptor(std::string_view bytes) {
  const qrl::SetupDescriptor d = qrl::ReadSetupDescriptor(bytes);
  // Count decides, cut only where every value has run out of tokens; a value
  // naming too many entries leaves the lists empty.
  int tokens = qrl::kMinDescriptorListCap;
  bool tooMany = false;
  for (const int written : {d.written.files, d.written.names, d.written.palettes}) {
    if (written < 0 || static_cast<size_t>(written) > bytes.size()) std::abort();
    tokens = std::max(tokens, written + 1);
    tooMany = tooMany || written > qrl::kMaxDescriptorListEntries;
  }
  const size_t expected = d.count <= 0 || tooMany ? 0 : static_cast<size_t>(d.count);
  const size_t size = d.unitFiles.size();
  if (size > expected || (size < expected && size < static_cast<size_t>(qrl::kMinDescriptorListCap)) ||
      size > static_cast<size_t>(tokens) || d.componentNames.size() != size || d.paletteNames.size() != size)
    std::abort();
  for (const auto* list : {&d.unitFiles, &d.componentNames, &d.paletteNames})
    for (const auto& entry : *list)
      if (entry.find(L';') != std::wstring::npos || entry.size() > bytes.size()) std::abort();
  if (d.packageName.size() > bytes.size()) std::abort();
  const bool damaged = d.ideVersion < 3 || d.ideVersion > 16 || size == 0;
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
