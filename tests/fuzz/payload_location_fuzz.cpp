// Fuzz target for finding the payload in a setup file that may be signed:
// any bytes as the whole file. Every read asked for lies inside the file; an
// accepted region ends inside it, and a signed one before a certificate table
// that ends at most 7 bytes before the file's end; an accepted layout fills
// the region up to its end, or up to zeros (at most 7, signed files only)
// right before the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/payload_location.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const qrl::ReadBytesAt read = [&](std::uint64_t offset, unsigned char* out, std::size_t count) {
    if (offset > size || count > size - offset) std::abort();
    std::memcpy(out, data + offset, count);
    return true;
  };
  std::string error;
  qrl::SecurityDirectory dir;
  const qrl::ImageCheck check = qrl::ReadSecurityDirectory(size, read, &dir, &error);
  if (check == qrl::ImageCheck::kDamaged && error.empty()) std::abort();
  if (check != qrl::ImageCheck::kImage && (dir.offset != 0 || dir.size != 0)) std::abort();

  error.clear();
  const auto region = qrl::FindPayloadRegion(size, read, &error);
  if (!region) {
    if (error.empty()) std::abort();
  } else if (region->isSigned) {
    const std::uint64_t tableEnd = std::uint64_t{dir.offset} + dir.size;
    if (region->end != dir.offset || region->end == 0 || dir.size == 0 || tableEnd > size ||
        size - tableEnd > qrl::kMaxBytesAfterCertificates)
      std::abort();
  } else if (region->end != size) {
    std::abort();
  }

  qrl::PayloadRegion found;
  error.clear();
  const auto layout = qrl::LocatePayload(size, read, &found, &error);
  if (!layout) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Zeros a signer padded with lie between the trailer and the table.
  if (found.padding > qrl::kMaxPaddingBeforeCertificates || (found.padding > 0 && !found.isSigned))
    std::abort();
  for (std::uint64_t i = 0; i < found.padding; ++i)
    if (data[found.end + i] != 0) std::abort();
  if (!region || found.end + found.padding != region->end || layout->archiveSize == 0 ||
      layout->descriptorSize == 0 ||
      layout->archiveOffset + layout->archiveSize != layout->descriptorOffset ||
      layout->descriptorOffset + layout->descriptorSize + qrl::kPayloadTrailerSize != found.end)
    std::abort();
  return 0;
}
