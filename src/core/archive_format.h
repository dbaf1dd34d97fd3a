// The payload appended to the setup executable and the archive comps.pkg.
//
// Payload, located from the end of a file of size S (integers little-endian):
//   [S-8-D-A, A bytes) archive   [S-8-D, D bytes) descriptor
//   [S-8, 4 bytes) A (uint32)    [S-4, 4 bytes) D (uint32)
// Archive: records, each  name length n (1 byte) | data size (uint32) |
//   name (n bytes, ANSI) | data; the last record ends at the end.
//
// Parsing only: no file is opened or written here, so the setup, qrlpack and
// the fuzz targets share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

constexpr std::uint64_t kPayloadTrailerSize = 8;
constexpr std::uint64_t kMaxPayloadPartSize = 0x7FFFFFFFu;  // each size < 2^31

// Where the archive and the descriptor lie in a file.
struct PayloadLayout {
  std::uint64_t archiveOffset = 0;
  std::uint32_t archiveSize = 0;
  std::uint64_t descriptorOffset = 0;
  std::uint32_t descriptorSize = 0;
};

// Reads the 8-byte trailer (the last 8 bytes of a file of `fileSize` bytes).
// Refuses: a file shorter than the trailer; A or D of 0; A or D of 2^31 or
// more; A + D + 8 beyond the file. On refusal returns nothing and, when
// `error` is given, sets a message in English for tools and logs.
std::optional<PayloadLayout> ParsePayloadTrailer(std::uint64_t fileSize,
                                                 const unsigned char trailer[8],
                                                 std::string* error = nullptr);

// Encodes a trailer for qrlpack.
void EncodePayloadTrailer(std::uint32_t archiveSize, std::uint32_t descriptorSize,
                          unsigned char out[8]);

// Why a record name is refused; kOk when it is a plain file name.
enum class NameCheck {
  kOk,
  kEmpty,
  kTooLong,            // more than 255 bytes in the ANSI code page
  kSeparator,          // '\' or '/'
  kDriveOrColon,       // ':' anywhere (drive letters, alternate streams)
  kDotName,            // "." or ".."
  kTrailingDotOrSpace,
  kControlCharacter,   // code below 32, or 127
  kReservedCharacter,  // < > " | ? *
  kDeviceName,         // CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$ (any
                       // case, with or without extension)
  kNotRepresentable,   // a character the ANSI code page cannot hold (qrlpack)
};
NameCheck CheckRecordName(std::wstring_view name);
// A short English description of a refusal, for tools.
const char* DescribeNameCheck(NameCheck check);

// The fixed part of a record: the 5 bytes before its name.
struct RecordHeader {
  std::uint8_t nameLength = 0;
  std::uint32_t dataSize = 0;
};
RecordHeader DecodeRecordHeader(const unsigned char bytes[5]);
void EncodeRecordHeader(const RecordHeader& header, unsigned char out[5]);

// Walks an archive of known size record by record without holding its data:
// the caller reads the header and name bytes it is asked for and copies or
// skips the data. Every step checks that the record stays inside the archive.
class ArchiveWalker {
 public:
  explicit ArchiveWalker(std::uint64_t archiveSize) : size_(archiveSize) {}

  // True while another record starts before the end of the archive.
  bool HasMore() const { return pos_ < size_; }
  std::uint64_t Position() const { return pos_; }

  enum class Step { kOk, kTruncated, kDataTooLarge, kEmptyName };
  // Accepts the 5 header bytes of the record at Position(). kTruncated when the
  // header, the name or the data would run past the end of the archive (check
  // HeaderFits() before reading the header); kDataTooLarge when the data size
  // is 2^31 or more; kEmptyName for a name length of 0, which no writer makes:
  // such an archive is refused as a whole rather than guessed at.
  Step BeginRecord(const unsigned char header[5], RecordHeader* out);
  // True when the 5 header bytes of the next record lie inside the archive.
  bool HeaderFits() const { return size_ - pos_ >= 5; }
  // Offsets of the current record's name and data, valid after kOk.
  std::uint64_t NameOffset() const { return pos_ + 5; }
  std::uint64_t DataOffset() const { return pos_ + 5 + current_.nameLength; }
  // Called after the name and the data were consumed: moves to the next record.
  void EndRecord();

 private:
  std::uint64_t size_;
  std::uint64_t pos_ = 0;
  RecordHeader current_{};
};

const char* DescribeStep(ArchiveWalker::Step step);

// One record of an archive held in memory, with its name checked.
struct ArchiveEntry {
  std::wstring name;
  std::uint64_t offset = 0;      // of the record's header
  std::uint64_t dataOffset = 0;  // of its data
  std::uint32_t dataSize = 0;
};

// Indexes a whole archive held in memory: every record must fit and every
// name must pass CheckRecordName. Returns nothing (and an English message in
// `error`) at the first problem.
std::optional<std::vector<ArchiveEntry>> IndexArchive(std::string_view archive,
                                                      std::string* error = nullptr);

}  // namespace qrl
