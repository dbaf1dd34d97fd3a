#include "core/payload_location.h"

namespace qrl {
namespace {

std::uint16_t Le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

template <typename T>
T Refuse(std::string* error, const char* message, T result) {
  if (error) *error = message;
  return result;
}

// Offsets of the PE headers, from the PE signature.
constexpr std::uint64_t kFileHeaderSize = 20;          // after the 4-byte signature
constexpr std::uint64_t kSizeOfOptionalHeaderAt = 16;  // within the file header
constexpr std::uint64_t kOptionalHeaderAt = 4 + kFileHeaderSize;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// Within the optional header: NumberOfRvaAndSizes, then the data directories.
constexpr std::uint64_t kPe32DirectoryCountAt = 92;
constexpr std::uint64_t kPe32PlusDirectoryCountAt = 108;
constexpr std::uint32_t kSecurityDirectoryIndex = 4;  // IMAGE_DIRECTORY_ENTRY_SECURITY
constexpr std::uint64_t kDirectoryEntrySize = 8;

}  // namespace

ImageCheck ReadSecurityDirectory(std::uint64_t fileSize, const ReadBytesAt& read,
                                 SecurityDirectory* directory, std::string* error) {
  *directory = {};
  unsigned char dos[64];
  if (fileSize < sizeof dos || !read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
    return ImageCheck::kNotImage;
  const std::uint64_t pe = Le32(dos + 0x3C);  // e_lfanew
  unsigned char head[kOptionalHeaderAt + 2];
  if (pe > fileSize || fileSize - pe < 4 || !read(pe, head, 4) || head[0] != 'P' ||
      head[1] != 'E' || head[2] != 0 || head[3] != 0)
    return ImageCheck::kNotImage;

  // From here on the file says it is an image: what cannot be read is damage.
  if (fileSize - pe < sizeof head || !read(pe, head, sizeof head))
    return Refuse(error, "the image's headers are cut short", ImageCheck::kDamaged);
  const std::uint16_t optionalSize = Le16(head + 4 + kSizeOfOptionalHeaderAt);
  const std::uint16_t magic = Le16(head + kOptionalHeaderAt);
  std::uint64_t countAt;
  if (magic == kPe32Magic) {
    countAt = kPe32DirectoryCountAt;
  } else if (magic == kPe32PlusMagic) {
    countAt = kPe32PlusDirectoryCountAt;
  } else {
    return Refuse(error, "the image's optional header is neither PE32 nor PE32+",
                  ImageCheck::kDamaged);
  }
  const std::uint64_t entryAt = countAt + 4 + kSecurityDirectoryIndex * kDirectoryEntrySize;
  // An optional header too short to hold the entry has no security directory.
  if (optionalSize < entryAt + kDirectoryEntrySize) return ImageCheck::kImage;
  const std::uint64_t optional = pe + kOptionalHeaderAt;
  if (fileSize - optional < entryAt + kDirectoryEntrySize)
    return Refuse(error, "the image's headers are cut short", ImageCheck::kDamaged);
  unsigned char count[4], entry[kDirectoryEntrySize];
  if (!read(optional + countAt, count, sizeof count) ||
      !read(optional + entryAt, entry, sizeof entry))
    return Refuse(error, "the image's headers cannot be read", ImageCheck::kDamaged);
  if (Le32(count) <= kSecurityDirectoryIndex) return ImageCheck::kImage;
  directory->offset = Le32(entry);
  directory->size = Le32(entry + 4);
  directory->entryPosition = optional + entryAt;
  return ImageCheck::kImage;
}

std::optional<PayloadRegion> FindPayloadRegion(std::uint64_t fileSize, const ReadBytesAt& read,
                                               std::string* error) {
  SecurityDirectory dir;
  const ImageCheck check = ReadSecurityDirectory(fileSize, read, &dir, error);
  if (check == ImageCheck::kDamaged) return std::nullopt;
  if (dir.offset == 0 && dir.size == 0) return PayloadRegion{fileSize, false};
  using R = std::optional<PayloadRegion>;
  if (dir.size == 0) return Refuse(error, "the security directory names an empty certificate table", R{});
  if (dir.offset == 0)
    return Refuse(error, "the security directory names a certificate table at offset 0", R{});
  // 64-bit sums: offset and size are 32-bit each.
  if (dir.offset >= fileSize || std::uint64_t{dir.offset} + dir.size > fileSize)
    return Refuse(error, "the security directory names a certificate table past the end of the file",
                  R{});
  if (fileSize - (std::uint64_t{dir.offset} + dir.size) > kMaxBytesAfterCertificates)
    return Refuse(error,
                  "the security directory names a certificate table that does not end at the end of "
                  "the file",
                  R{});
  return PayloadRegion{dir.offset, true};
}

std::optional<PayloadLayout> LocatePayload(std::uint64_t fileSize, const ReadBytesAt& read,
                                           PayloadRegion* region, std::string* error) {
  const auto found = FindPayloadRegion(fileSize, read, error);
  if (!found) return std::nullopt;
  if (region) *region = *found;
  unsigned char trailer[kPayloadTrailerSize] = {};
  if (found->end >= kPayloadTrailerSize &&
      !read(found->end - kPayloadTrailerSize, trailer, sizeof trailer))
    return Refuse(error, "cannot read the payload trailer", std::optional<PayloadLayout>{});
  // A region shorter than the trailer is refused by the trailer's own checks.
  return ParsePayloadTrailer(found->end, trailer, error);
}

}  // namespace qrl
