/*
 * Parses and encodes the payload trailer and the archive records, and checks record names, working
 * only on bytes and sizes the caller supplies. The trailer gives two sizes, from which the offsets
 * are computed backwards from the end of the file. The archive itself is walked forwards:
 * BeginRecord checks a header against the space left, the name and data offsets then apply to that
 * record, and EndRecord moves past it. IndexArchive drives this loop over an archive in memory and
 * adds the name check.
 */
#include "core/archive_format.h"

#include "core/encoding.h"

#include <array>

namespace qrl {
namespace {

// Assembled byte by byte, so `p` needs no alignment; the record header has its size at offset 1.
// Bytes 01 02 00 00 give 0x201, or 513.
std::uint32_t ReadLe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteLe32(std::uint32_t v, unsigned char* p) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - 32 : c; }

// Windows opens these as devices whatever the folder or extension.
bool IsDeviceName(std::wstring_view name) {
  // The device part is the text before the first dot, without trailing blanks
  // ("NUL .txt" is still the device).
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  std::wstring upper;
  for (wchar_t c : base) upper.push_back(AsciiUpper(c));
  static constexpr std::array<std::wstring_view, 6> kFixed = {L"CON", L"PRN", L"AUX", L"NUL",
                                                              L"CONIN$", L"CONOUT$"};
  for (auto fixed : kFixed)
    if (upper == fixed) return true;
  // Exactly four characters are needed: "com1.txt" is reduced to "COM1" and matches, while "COM"
  // and "COM10" are ordinary names.
  if (upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT"))) {
    wchar_t d = upper[3];
    // Windows also treats the superscript digits 1, 2 and 3 as port numbers.
    return (d >= L'0' && d <= L'9') || d == L'\u00B9' || d == L'\u00B2' || d == L'\u00B3';
  }
  return false;
}

}  // namespace

std::optional<PayloadLayout> ParsePayloadTrailer(std::uint64_t fileSize,
                                                 const unsigned char trailer[8],
                                                 std::string* error) {
  if (fileSize < kPayloadTrailerSize) {
    Fail(error, "file too short to hold a payload trailer");
    return std::nullopt;
  }
  const std::uint32_t a = ReadLe32(trailer);
  const std::uint32_t d = ReadLe32(trailer + 4);
  if (a == 0 || d == 0) {
    Fail(error, a == 0 ? "payload trailer gives an empty archive" : "payload trailer gives an empty descriptor");
    return std::nullopt;
  }
  if (a > kMaxPayloadPartSize || d > kMaxPayloadPartSize) {
    Fail(error, "payload trailer gives a size of 2 GiB or more");
    return std::nullopt;
  }
  // Both sizes are below 2^31, so the sum cannot overflow 64 bits.
  if (std::uint64_t{a} + d + kPayloadTrailerSize > fileSize) {
    Fail(error, "payload trailer gives sizes beyond the start of the file");
    return std::nullopt;
  }
  PayloadLayout layout;
  layout.archiveSize = a;
  layout.descriptorSize = d;
  // Worked back from the end: with a file of 1000 bytes, an archive of 600 and a descriptor of
  // 100, the descriptor starts at 892 and the archive at 292. The sum check above keeps both
  // subtractions from wrapping.
  layout.descriptorOffset = fileSize - kPayloadTrailerSize - d;
  layout.archiveOffset = layout.descriptorOffset - a;
  return layout;
}

void EncodePayloadTrailer(std::uint32_t archiveSize, std::uint32_t descriptorSize,
                          unsigned char out[8]) {
  WriteLe32(archiveSize, out);
  WriteLe32(descriptorSize, out + 4);
}

// The first failed test decides the answer, so "C:\x" is reported for its colon, not its
// backslash. The empty test must come first because back() needs a character, and the dot names
// must precede the trailing-dot test, which would otherwise claim them.
NameCheck CheckRecordName(std::wstring_view name) {
  if (name.empty()) return NameCheck::kEmpty;
  for (wchar_t c : name) {
    if (c < 32 || c == 127) return NameCheck::kControlCharacter;
    if (c == L'\\' || c == L'/') return NameCheck::kSeparator;
    if (c == L':') return NameCheck::kDriveOrColon;
    if (c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*')
      return NameCheck::kReservedCharacter;
  }
  if (name == L"." || name == L"..") return NameCheck::kDotName;
  if (name.back() == L'.' || name.back() == L' ') return NameCheck::kTrailingDotOrSpace;
  if (IsDeviceName(name)) return NameCheck::kDeviceName;
  bool lossless = true;
  // The limit applies to the converted bytes, not to the wide characters, because the header
  // stores the name length in one byte.
  const std::string ansi = TextToAnsi(name, &lossless);
  if (!lossless) return NameCheck::kNotRepresentable;
  if (ansi.size() > 255) return NameCheck::kTooLong;
  return NameCheck::kOk;
}

const char* DescribeNameCheck(NameCheck check) {
  switch (check) {
    case NameCheck::kOk: return "a plain file name";
    case NameCheck::kEmpty: return "the name is empty";
    case NameCheck::kTooLong: return "the name is longer than 255 bytes";
    case NameCheck::kSeparator: return "the name holds a path separator";
    case NameCheck::kDriveOrColon: return "the name holds a drive or colon";
    case NameCheck::kDotName: return "the name is \".\" or \"..\"";
    case NameCheck::kTrailingDotOrSpace: return "the name ends in a dot or a space";
    case NameCheck::kControlCharacter: return "the name holds a control character";
    case NameCheck::kReservedCharacter: return "the name holds one of < > \" | ? *";
    case NameCheck::kDeviceName: return "the name is a reserved device name";
    case NameCheck::kNotRepresentable:
      return "the name holds a character outside the Windows-1252 code page";
  }
  // Reached only for a value outside the enumeration.
  return "the name is refused";
}

// Decoded field by field because the stored header is 5 packed bytes, while the structure in
// memory has padding before its 32-bit size.
RecordHeader DecodeRecordHeader(const unsigned char bytes[5]) {
  return RecordHeader{bytes[0], ReadLe32(bytes + 1)};
}

void EncodeRecordHeader(const RecordHeader& header, unsigned char out[5]) {
  out[0] = header.nameLength;
  WriteLe32(header.dataSize, out + 1);
}

// Moves nothing: the position stays at the record's header until EndRecord. On a refusal both
// `out` and the current record keep their earlier contents, so the data offset must not be used
// then.
ArchiveWalker::Step ArchiveWalker::BeginRecord(const unsigned char header[5],
                                               RecordHeader* out) {
  if (!HeaderFits()) return Step::kTruncated;
  const RecordHeader h = DecodeRecordHeader(header);
  if (h.nameLength == 0) return Step::kEmptyName;
  if (h.dataSize > kMaxPayloadPartSize) return Step::kDataTooLarge;
  // pos_ <= size_ always, so the subtraction cannot wrap.
  if (std::uint64_t{5} + h.nameLength + h.dataSize > size_ - pos_) return Step::kTruncated;
  // Stored only after every check has passed, since DataOffset and EndRecord rely on these
  // lengths.
  current_ = h;
  if (out) *out = h;
  return Step::kOk;
}

// Needs a preceding kOk, which guarantees that the new position is at most the archive size;
// HeaderFits subtracts on that basis. A record at 0 with an 8-byte name and 100 bytes of data puts
// the next one at 113.
void ArchiveWalker::EndRecord() {
  pos_ += 5 + std::uint64_t{current_.nameLength} + current_.dataSize;
  current_ = RecordHeader{};
}

const char* DescribeStep(ArchiveWalker::Step step) {
  switch (step) {
    case ArchiveWalker::Step::kOk: return "record fits";
    case ArchiveWalker::Step::kTruncated: return "record runs past the end of the archive";
    case ArchiveWalker::Step::kDataTooLarge: return "record data size of 2 GiB or more";
    case ArchiveWalker::Step::kEmptyName: return "record with an empty name";
  }
  return "bad record";
}

// All or nothing: one bad record discards the entries gathered before it. An empty archive is
// valid and gives an empty list, not a missing one.
std::optional<std::vector<ArchiveEntry>> IndexArchive(std::string_view archive,
                                                      std::string* error) {
  std::vector<ArchiveEntry> entries;
  ArchiveWalker walker(archive.size());
  while (walker.HasMore()) {
    const std::uint64_t at = walker.Position();
    const auto* bytes = reinterpret_cast<const unsigned char*>(archive.data());
    RecordHeader header;
    const auto step = walker.HeaderFits() ? walker.BeginRecord(bytes + at, &header)
                                          : ArchiveWalker::Step::kTruncated;
    if (step != ArchiveWalker::Step::kOk) {
      Fail(error, std::string(DescribeStep(step)) + " at offset " + std::to_string(at));
      return std::nullopt;
    }
    ArchiveEntry entry;
    // BeginRecord has already shown that the name lies inside the archive, so this slice is
    // complete.
    entry.name = AnsiToText(archive.substr(walker.NameOffset(), header.nameLength));
    const NameCheck check = CheckRecordName(entry.name);
    if (check != NameCheck::kOk) {
      Fail(error, std::string("record at offset ") + std::to_string(at) + ": " +
                      DescribeNameCheck(check));
      return std::nullopt;
    }
    entry.offset = at;
    // Must be read before EndRecord, which moves the position and clears the name length this
    // offset is built from.
    entry.dataOffset = walker.DataOffset();
    entry.dataSize = header.dataSize;
    entries.push_back(std::move(entry));
    walker.EndRecord();
  }
  return entries;
}

}  // namespace qrl
