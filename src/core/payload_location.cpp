#include "core/payload_location.h"

#include <algorithm>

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

namespace {

// The trailer that ends at `end`; nothing (with the trailer's own message)
// when it cannot be read or does not fit.
std::optional<PayloadLayout> TrailerEndingAt(std::uint64_t end, const ReadBytesAt& read,
                                             std::string* error) {
  unsigned char trailer[kPayloadTrailerSize] = {};
  if (end >= kPayloadTrailerSize && !read(end - kPayloadTrailerSize, trailer, sizeof trailer))
    return Refuse(error, "cannot read the payload trailer", std::optional<PayloadLayout>{});
  // A region shorter than the trailer is refused by the trailer's own checks.
  return ParsePayloadTrailer(end, trailer, error);
}

// True when the archive's records, read header by header, end exactly at
// its end.
bool RecordsFillArchive(const PayloadLayout& layout, const ReadBytesAt& read) {
  ArchiveWalker walker(layout.archiveSize);
  while (walker.HasMore()) {
    unsigned char header[5];
    if (!walker.HeaderFits() || !read(layout.archiveOffset + walker.Position(), header, sizeof header) ||
        walker.BeginRecord(header, nullptr) != ArchiveWalker::Step::kOk)
      return false;
    walker.EndRecord();
  }
  return true;
}

// How many of the bytes right before `end` are zeros, up to the most a
// signer pads with.
std::uint64_t ZerosBefore(std::uint64_t end, const ReadBytesAt& read) {
  unsigned char bytes[kMaxPaddingBeforeCertificates] = {};
  const std::uint64_t count = std::min(end, kMaxPaddingBeforeCertificates);
  if (count == 0 || !read(end - count, bytes, count)) return 0;
  std::uint64_t zeros = 0;
  while (zeros < count && bytes[count - 1 - zeros] == 0) ++zeros;
  return zeros;
}

}  // namespace

std::optional<PayloadLayout> LocatePayload(std::uint64_t fileSize, const ReadBytesAt& read,
                                           PayloadRegion* region, std::string* error) {
  auto found = FindPayloadRegion(fileSize, read, error);
  if (!found) return std::nullopt;
  auto layout = TrailerEndingAt(found->end, read, error);
  // Zeros before the table may be the trailer's own high bytes or a signer's
  // padding. Skipping them rarely gives another trailer that fits at all;
  // when it does, the records decide, and the reading as it is wins a tie.
  const std::uint64_t zeros = found->isSigned ? ZerosBefore(found->end, read) : 0;
  bool anotherFits = false;
  for (std::uint64_t skip = 1; skip <= zeros; ++skip)
    anotherFits = anotherFits || TrailerEndingAt(found->end - skip, read, nullptr).has_value();
  if (anotherFits && !(layout && RecordsFillArchive(*layout, read))) {
    std::optional<PayloadLayout> padded;
    std::uint64_t padding = 0;
    int filled = 0;
    for (std::uint64_t skip = 1; skip <= zeros; ++skip) {
      const auto candidate = TrailerEndingAt(found->end - skip, read, nullptr);
      if (candidate && RecordsFillArchive(*candidate, read)) {
        padded = candidate;
        padding = skip;
        ++filled;
      }
    }
    // Two skips whose records both fill leave no reading to trust.
    if (filled == 1) {
      layout = padded;
      found->end -= padding;
      found->padding = padding;
    }
  }
  if (region) *region = *found;
  return layout;
}

}  // namespace qrl
