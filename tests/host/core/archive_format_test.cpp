/*
 * Checks how a setup file is read from its end: an 8-byte trailer gives two sizes, these place the
 * archive and the descriptor, and the archive is then stepped through record by record. A record
 * is one byte of name length, four bytes of data size, the name and then the data, so it takes 5 +
 * name + data bytes. The tests build good input with shared fixture helpers, then spoil sizes,
 * lengths or names and expect a refusal with a message. Record names are also tested on their own,
 * with a reason expected for a refused one.
 */
#include "core/archive_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "payload_fixtures.h"

namespace qrl {
namespace {

using testing::Filler;
using testing::Record;
using testing::RecordHead;
using testing::Trailer;

// The pointer borrows the buffer of s, so the string must outlive its use; the callers below pass
// named strings, not temporaries.
const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(PayloadTrailer, SampleBuildLocatesArchiveAndDescriptor) {
  // Two little-endian 32-bit sizes: C9 90 00 00 is 0x90C9 = 37065 for the archive, 98 00 00 00 is
  // 152 for the descriptor. With the trailer itself that makes 37065 + 152 + 8 = 37225 bytes, the
  // amount added to the image size below.
  const unsigned char trailer[8] = {0xC9, 0x90, 0x00, 0x00, 0x98, 0x00, 0x00, 0x00};
  // Whatever precedes the payload (the image) does not matter.
  for (std::uint64_t image : {0ull, 1ull, 123456ull}) {
    auto layout = ParsePayloadTrailer(image + 37225, trailer);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->archiveSize, 37065u);
    EXPECT_EQ(layout->descriptorSize, 152u);
    EXPECT_EQ(layout->archiveOffset, image);
    EXPECT_EQ(layout->descriptorOffset, image + 37065);
  }
}

TEST(PayloadTrailer, EncodeDecodeRoundTrip) {
  unsigned char out[8];
  EncodePayloadTrailer(37065, 152, out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), Trailer(37065, 152));
  EncodePayloadTrailer(0x7FFFFFFF, 0x01020304, out);
  // The file is larger than 4 GiB, so the arithmetic must be 64-bit: cut to 32 bits, its size
  // would be 0x0102030C, too small to hold the archive.
  auto layout = ParsePayloadTrailer(0x100000000ull + 8 + 0x01020304, out);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->archiveSize, 0x7FFFFFFFu);
  EXPECT_EQ(layout->descriptorSize, 0x01020304u);
  EXPECT_EQ(layout->archiveOffset, 0x100000000ull - 0x7FFFFFFF);
}

// Both parts and the trailer must fit: in a 100-byte file 82 + 10 + 8 = 100 is accepted, while 83
// makes 101 and is refused.
TEST(PayloadTrailer, RefusesSizesOutsideTheFile) {
  struct Case {
    std::uint64_t fileSize;
    std::uint32_t a, d;
  } cases[] = {
      {7, 1, 1},                        // shorter than the trailer
      {100, 0, 10},                     // empty archive part
      {100, 10, 0},                     // empty descriptor part
      {100, 83, 10},                    // one byte beyond the start
      {0xFFFFFFFFFFull, 0x80000000, 1},  // 2^31: negative as signed 32-bit
      {0xFFFFFFFFFFull, 1, 0x80000000},
      {0xFFFFFFFFFFull, 0xFFFFFFFF, 0xFFFFFFFF},  // sum would overflow 32 bits
      {20, 0xFFFFFFF0, 0x20},           // wraps a 32-bit sum into range
  };
  for (const auto& c : cases) {
    const std::string t = Trailer(c.a, c.d);
    std::string error;
    EXPECT_FALSE(ParsePayloadTrailer(c.fileSize, Bytes(t), &error))
        << c.fileSize << " " << c.a << " " << c.d;
    EXPECT_FALSE(error.empty());
  }
  const std::string exact = Trailer(82, 10);
  EXPECT_TRUE(ParsePayloadTrailer(100, Bytes(exact)));  // fills the file exactly
}

TEST(ArchiveIndex, SampleBuildHasSixRecordsAtKnownOffsets) {
  const std::string archive = testing::SampleArchive();
  ASSERT_EQ(archive.size(), 37065u);
  auto entries = IndexArchive(archive);
  ASSERT_TRUE(entries);
  // An offset is the previous one plus 5, the name and the data: 0 + 5 + 12 + 3108 = 3125. The
  // last record ends at 35511 + 5 + 13 + 1536 = 37065, exactly the archive's size.
  const std::vector<std::uint64_t> offsets = {0, 3125, 16758, 34508, 34878, 35511};
  const std::vector<std::uint32_t> sizes = {3108, 13616, 17733, 352, 615, 1536};
  ASSERT_EQ(entries->size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ((*entries)[i].offset, offsets[i]);
    EXPECT_EQ((*entries)[i].dataSize, sizes[i]);
    EXPECT_EQ((*entries)[i].dataOffset, offsets[i] + 5 + (*entries)[i].name.size());
  }
  EXPECT_EQ((*entries)[0].name, L"XDemoGrd.dcr");
  EXPECT_EQ((*entries)[5].name, L"QRLLib140.res");
  EXPECT_EQ(archive.substr((*entries)[4].dataOffset, 615), Filler(615, 5));
}

TEST(ArchiveIndex, SampleSetupFileReadsBackFromItsEnd) {
  // Image, then archive, descriptor and trailer, as qrlpack lays them out.
  const std::string archive = testing::SampleArchive();
  const std::string descriptor = testing::SampleDescriptor();
  // The 4099 image bytes move the archive away from offset 0, so a position counted from the wrong
  // end would show.
  const std::string file = Filler(4099, 9) + archive + descriptor + Trailer(37065, 152);
  const std::string expectedTrailer("\xC9\x90\x00\x00\x98\x00\x00\x00", 8);
  ASSERT_EQ(file.substr(file.size() - 8), expectedTrailer);
  auto layout = ParsePayloadTrailer(file.size(), Bytes(file) + file.size() - 8);
  ASSERT_TRUE(layout);
  EXPECT_EQ(file.size() - layout->archiveOffset, 37225u);
  EXPECT_EQ(file.substr(layout->archiveOffset, layout->archiveSize), archive);
  EXPECT_EQ(file.substr(layout->descriptorOffset, layout->descriptorSize), descriptor);
  auto entries = IndexArchive(file.substr(layout->archiveOffset, layout->archiveSize));
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->size(), 6u);
}

TEST(ArchiveIndex, EmptyArchiveAndZeroSizeRecord) {
  auto none = IndexArchive("");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // A record without data is valid and still takes up its header and name: 5 + 5 + 0 = 10, where
  // the second record starts.
  auto entries = IndexArchive(Record("a.txt", "") + Record("b.txt", "xy"));
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].dataSize, 0u);
  EXPECT_EQ((*entries)[1].offset, 10u);
  EXPECT_EQ((*entries)[1].dataSize, 2u);
}

TEST(ArchiveIndex, AnsiNamesBecomeText) {
  // The bytes E7 and E3 stand for one character each, so the wide name has as many characters as
  // the stored name has bytes.
  auto entries = IndexArchive(Record("Instala\xE7\xE3o.txt", "x"));
  ASSERT_TRUE(entries);
  EXPECT_EQ((*entries)[0].name, L"Instalação.txt");
}

TEST(ArchiveIndex, TruncationAtEveryByteIsRefused) {
  // Cut a valid two-record archive at every length inside its second record:
  // inside the length byte, the size field, the name and the data.
  const std::string first = Record("one.pas", "abc");
  const std::string full = first + Record("two.pas", "defgh");
  // Starts one byte into the second record, because a cut exactly at first.size() leaves a valid
  // one-record archive. The records take 15 and 17 bytes, so the cuts run from 16 to 31.
  for (size_t cut = first.size() + 1; cut < full.size(); ++cut) {
    std::string error;
    EXPECT_FALSE(IndexArchive(full.substr(0, cut), &error)) << cut;
    EXPECT_NE(error.find("past the end"), std::string::npos) << cut << ": " << error;
  }
  EXPECT_TRUE(IndexArchive(full));
}

TEST(ArchiveIndex, RefusesBadRecords) {
  struct Case {
    const char* what;
    std::string archive;
    const char* message;
  } cases[] = {
      {"data size beyond the end", RecordHead("a.txt", 100) + "short", "past the end"},
      {"data size of 2^31", RecordHead("a.txt", 0x80000000u) + "x", "2 GiB"},
      {"data size 0xFFFFFFFF", RecordHead("a.txt", 0xFFFFFFFFu), "2 GiB"},
      // A zero name length would make the data the next record: refused.
      {"empty name", Record("", "x") + Record("b.txt", ""), "empty name"},
      {"name with a folder", Record("..\\evil.dll", "x"), "separator"},
      {"device name", Record("nul.txt", "x"), "device"},
  };
  for (const auto& c : cases) {
    // A fresh string per case, so a message left by an earlier refusal cannot satisfy the check.
    // Matching a fragment of it shows that the record was refused for the intended reason.
    std::string error;
    EXPECT_FALSE(IndexArchive(c.archive, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

// The walker gets the total size and then headers, so the caller must supply the bytes found at
// Position() and call EndRecord before the next BeginRecord. The first data starts at 5 + 5 = 10
// and ends at 15; the second record adds 5 + 6 + 0 and reaches the end at 26.
TEST(ArchiveWalker, StepsThroughHeadersWithoutData) {
  const std::string archive = Record("a.pas", "12345") + Record("bb.dfm", "");
  ArchiveWalker walker(archive.size());
  RecordHeader h;
  ASSERT_EQ(walker.BeginRecord(Bytes(archive), &h), ArchiveWalker::Step::kOk);
  EXPECT_EQ(h.nameLength, 5);
  EXPECT_EQ(h.dataSize, 5u);
  EXPECT_EQ(walker.DataOffset(), 10u);
  walker.EndRecord();
  EXPECT_EQ(walker.Position(), 15u);
  ASSERT_TRUE(walker.HasMore());
  ASSERT_EQ(walker.BeginRecord(Bytes(archive) + 15, &h), ArchiveWalker::Step::kOk);
  walker.EndRecord();
  EXPECT_FALSE(walker.HasMore());
}

TEST(RecordHeader, CodecIsLittleEndian) {
  // The name length comes first, then the size with its low byte first; four different size bytes
  // make a swapped order visible.
  unsigned char out[5];
  EncodeRecordHeader({13, 0x01020304}, out);
  const unsigned char expected[5] = {13, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(0, memcmp(out, expected, 5));
  const RecordHeader back = DecodeRecordHeader(out);
  EXPECT_EQ(back.nameLength, 13);
  EXPECT_EQ(back.dataSize, 0x01020304u);
}

// Device names are matched without regard to case on the part before the first dot, less trailing
// blanks, so "Nul.tar.gz" and "NUL .txt" are both refused. The length limit is 255 characters, the
// most a one-byte length can hold.
TEST(RecordName, HostileNamesAreRefused) {
  struct Case {
    std::wstring name;
    NameCheck expected;
  } cases[] = {
      {L"", NameCheck::kEmpty},
      {L"..\\x.dll", NameCheck::kSeparator},
      {L"a/b.pas", NameCheck::kSeparator},
      {L"\\x", NameCheck::kSeparator},
      {L"C:x.pas", NameCheck::kDriveOrColon},
      {L"file.pas:stream", NameCheck::kDriveOrColon},
      {L".", NameCheck::kDotName},
      {L"..", NameCheck::kDotName},
      {L"unit.pas.", NameCheck::kTrailingDotOrSpace},
      {L"unit.pas ", NameCheck::kTrailingDotOrSpace},
      {L"a\tb", NameCheck::kControlCharacter},
      {std::wstring(L"a\0b", 3), NameCheck::kControlCharacter},
      {L"a\x7F", NameCheck::kControlCharacter},
      {L"a<b", NameCheck::kReservedCharacter},
      {L"a>b", NameCheck::kReservedCharacter},
      {L"a\"b", NameCheck::kReservedCharacter},
      {L"a|b", NameCheck::kReservedCharacter},
      {L"a?b", NameCheck::kReservedCharacter},
      {L"*.pas", NameCheck::kReservedCharacter},
      {L"CON", NameCheck::kDeviceName},
      {L"con.txt", NameCheck::kDeviceName},
      {L"Nul.tar.gz", NameCheck::kDeviceName},
      {L"NUL .txt", NameCheck::kDeviceName},
      {L"prn", NameCheck::kDeviceName},
      {L"aux.pas", NameCheck::kDeviceName},
      {L"COM1", NameCheck::kDeviceName},
      {L"com9.dcu", NameCheck::kDeviceName},
      {L"LPT1.txt", NameCheck::kDeviceName},
      {L"lpt0", NameCheck::kDeviceName},
      {L"COM\u00B9", NameCheck::kDeviceName},
      {L"CONIN$", NameCheck::kDeviceName},
      {L"conout$.log", NameCheck::kDeviceName},
      {L"a\u0416.pas", NameCheck::kNotRepresentable},
      {std::wstring(256, L'a'), NameCheck::kTooLong},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckRecordName(c.name), c.expected)
        << std::string(c.name.begin(), c.name.end());
    EXPECT_STRNE(DescribeNameCheck(c.expected), "");
  }
}

// Near misses of the refusals above: COM10 has one digit too many, LPT has none, CONIN lacks its
// $, and CONSOLE merely begins with a device name. Dots are fine at the start or inside a name.
TEST(RecordName, PlainNamesPass) {
  for (const std::wstring& name : std::vector<std::wstring>{
           L"QRLLib140.dpk", L"XDemoGrid.pas", L"CONSOLE.pas", L"COM10", L"LPT", L"nul_x.txt",
        L"CONIN.txt", L".hidden", L"a..b", L"Instalação.txt", L"x y.pas", L"\u20ACuro",
        std::wstring(255, L'a')}) {
    EXPECT_EQ(CheckRecordName(name), NameCheck::kOk) << std::string(name.begin(), name.end());
  }
}

}  // namespace
}  // namespace qrl
