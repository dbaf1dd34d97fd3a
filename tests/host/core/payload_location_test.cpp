/*
 * Checks how the end of a payload is found in a file and where its archive and descriptor lie, on
 * files built in memory. Such a file is an image, filler, records, a descriptor, an 8-byte trailer
 * with both sizes and, when signed, a certificate table. FindPayloadRegion goes through the image
 * headers to the security directory and gives the payload's end; LocatePayload works back from
 * there by the trailer. The refusal tests start from a well-formed file and change its headers,
 * its trailer or the reader.
 */
#include "core/payload_location.h"

#include <gtest/gtest.h>

#include <cstring>

#include "payload_fixtures.h"

namespace qrl {
namespace {

using testing::CertificateTable;
using testing::Filler;
using testing::MinimalImage;
using testing::Record;
using testing::SetSecurityDirectory;
using testing::Signed;
using testing::Trailer;

// The reader refers to `file` and holds no copy, so the string must outlive it.
ReadBytesAt From(const std::string& file) { return testing::BytesOf(file); }

std::optional<PayloadRegion> Region(const std::string& file, std::string* error = nullptr) {
  return FindPayloadRegion(file.size(), From(file), error);
}

// An archive, a descriptor and their trailer: 46 bytes.
const std::string kPayload = Record("a.pas", "unit a;") + "[SETUP]\r\nVersion=14\r\n" + Trailer(17, 21);

// A file without a usable security directory counts as whole: its region ends at the file size and
// it is not signed. These are answers, not errors, even where the MZ header leads nowhere.
TEST(PayloadRegion, UnsignedFilesEndAtTheirLastByte) {
  std::string dosOnly = MinimalImage();
  // Offset 64 is where e_lfanew points, so the MZ header still holds but no PE signature is found.
  dosOnly.replace(64, 4, "NE\0\0", 4);
  std::string farHeader = MinimalImage();
  // This is the top byte of the little-endian e_lfanew: 0x40 becomes 0x7F000040.
  farHeader[0x3F] = 0x7F;  // e_lfanew past the file
  std::string fewDirectories = MinimalImage();
  // Four directories are numbers 0 to 3, so the 12 and 34 written to slot 4 must be ignored.
  fewDirectories[64 + 24 + 108] = 4;  // no security directory; its slot holds garbage
  SetSecurityDirectory(fewDirectories, 12, 34);
  std::string shortOptional = MinimalImage(false);
  // The optional header's size drops from 224 to 128, just where entry 4 starts in PE32. The
  // directory count still says 16, so the count alone must not decide.
  shortOptional[64 + 4 + 16] = static_cast<char>(96 + 4 * 8);  // ends before entry 4
  SetSecurityDirectory(shortOptional, 12, 34);
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"no image at all", Filler(300, 1) + kPayload},
      {"shorter than a DOS header", "MZ" + kPayload},
      {"MZ without a PE header", dosOnly + kPayload},
      {"e_lfanew past the file", farHeader + kPayload},
      {"PE32+ without a signature", MinimalImage(true) + kPayload},
      {"PE32 without a signature", MinimalImage(false) + kPayload},
      {"four data directories", fewDirectories + kPayload},
      {"optional header without entry 4", shortOptional + kPayload},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto region = Region(c.file);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->end, c.file.size());
    EXPECT_FALSE(region->isSigned);
  }
}

// Both layouts are tried because entry 4 lies 144 bytes into a PE32+ optional header but 128 bytes
// into a PE32 one.
TEST(PayloadRegion, SignedFilesEndWhereTheCertificateTableBegins) {
  for (bool pe32Plus : {true, false}) {
    SCOPED_TRACE(pe32Plus ? "PE32+" : "PE32");
    // 512 + 2 + 46 = 560 bytes, a multiple of 8, so the table can follow at once.
    const std::string unsignedFile = MinimalImage(pe32Plus) + Filler(2, 2) + kPayload;
    ASSERT_EQ(unsignedFile.size() % 8, 0u);
    for (std::uint32_t table : {8u, 1512u}) {
      const auto region = Region(Signed(unsignedFile, table));
      ASSERT_TRUE(region);
      EXPECT_EQ(region->end, unsignedFile.size());
      EXPECT_TRUE(region->isSigned);
    }
    // Padding left after a table whose size was not rounded up: up to 7 bytes.
    std::string padded = Signed(unsignedFile, 64);
    // 57 is the smallest size that rounds up to the 64 bytes present. A size of 56 leaves 8 bytes
    // over and is refused in the next test.
    SetSecurityDirectory(padded, static_cast<std::uint32_t>(unsignedFile.size()), 57);
    const auto region = Region(padded);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->end, unsignedFile.size());
  }
}

TEST(PayloadRegion, RefusesTablesThatAreNotAtTheEndOfTheFile) {
  const std::string unsignedFile = MinimalImage() + Filler(2, 2) + kPayload;
  const auto start = static_cast<std::uint32_t>(unsignedFile.size());
  const std::string good = Signed(unsignedFile, 64);
  // `start` is 560 and `size` 624. The wrapping row adds up to 2^32 + 8, which 32-bit arithmetic
  // would take for 8, inside the file. The last row, offset 0 with size 624, ends exactly at the
  // end of the file, so only a look at the offset itself can refuse it.
  const auto size = static_cast<std::uint32_t>(good.size());
  const struct {
    const char* what;
    std::uint32_t offset, size;
    const char* message;
  } cases[] = {
      {"offset past the file", size + 8, 64, "past the end"},
      {"offset at the end of the file", size, 64, "past the end"},
      {"size past the file", start, 72, "past the end"},
      {"offset and size wrapping 32 bits", start, 0xFFFFFFFFu - start + 9, "past the end"},
      {"largest offset and size", 0xFFFFFFFFu, 0xFFFFFFFFu, "past the end"},
      {"pointing into the payload", start - 20, 16, "does not end at the end"},
      {"pointing into the image", 128, 64, "does not end at the end"},
      {"ending 8 bytes before the end", start, 56, "does not end at the end"},
      {"zero size with a non-zero offset", start, 0, "empty"},
      {"zero offset with a non-zero size", 0, size, "offset 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = good;
    SetSecurityDirectory(file, c.offset, c.size);
    std::string error;
    EXPECT_FALSE(Region(file, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A bad table must stop LocatePayload too; it may not fall back to reading the file as
    // unsigned.
    EXPECT_FALSE(LocatePayload(file.size(), From(file)));
  }
}

// Once the PE signature is there the file counts as an image, so headers that make no sense or
// break off are errors and no longer mean "unsigned".
TEST(PayloadRegion, RefusesImagesWhoseHeadersAreDamaged) {
  std::string unknownMagic = MinimalImage();
  unknownMagic[64 + 24] = 0x07;  // 0x207: neither PE32 nor PE32+
  // 74 bytes hold the signature and 6 of the 20 bytes of the file header.
  const std::string cutInFileHeader = MinimalImage().substr(0, 64 + 10);
  // 228 bytes still include the directory count at 196, but entry 4 would start at 64 + 24 + 144 =
  // 232.
  const std::string cutBeforeEntry = MinimalImage().substr(0, 64 + 24 + 140);
  for (const auto& [what, file] : {std::pair<const char*, std::string>{"unknown magic", unknownMagic + kPayload},
                                   {"cut in the file header", cutInFileHeader},
                                   {"cut before the security entry", cutBeforeEntry}}) {
    SCOPED_TRACE(what);
    std::string error;
    EXPECT_FALSE(Region(file, &error));
    EXPECT_NE(error.find("image"), std::string::npos) << error;
  }
}

TEST(LocatePayload, FindsTheTrailerBeforeTheTable) {
  const std::string archive = Record("a.pas", "unit a;") + Record("QRLLib140.dpk", "package");
  const std::string descriptor = "[SETUP]\r\nVersion=14\r\n";
  std::string unsignedFile = MinimalImage() + archive + descriptor +
                             Trailer(archive.size(), descriptor.size());
  // The zeros go in front of the archive, so the trailer stays the last 8 bytes of the unsigned
  // file as well. Here 583 bytes get one zero and become 584.
  unsignedFile.insert(512, (8 - unsignedFile.size() % 8) % 8, '\0');
  for (const std::string& file : {unsignedFile, Signed(unsignedFile, 1512)}) {
    SCOPED_TRACE(file.size());
    PayloadRegion region;
    const auto layout = LocatePayload(file.size(), From(file), &region);
    ASSERT_TRUE(layout);
    EXPECT_EQ(region.isSigned, file.size() != unsignedFile.size());
    EXPECT_EQ(file.substr(layout->archiveOffset, layout->archiveSize), archive);
    EXPECT_EQ(file.substr(layout->descriptorOffset, layout->descriptorSize), descriptor);
  }
}

// A file signed by a tool that pads it with zeros to a multiple of 8 before
// its certificate table: the image, filler that leaves the payload `padding`
// bytes short of the boundary, the payload, the zeros and a table.
std::string SignedWithPadding(const std::string& payload, std::size_t padding,
                              const std::string& zeros = {}) {
  // The filler is sized for `padding`, so a non-empty `zeros` must have just that length or the
  // table starts off the boundary. For a payload of 364 bytes and 3 zeros, 512 + 364 + 3 = 879
  // leaves 7 over, so the filler is 1 + 8 = 9 bytes and the table starts at 888.
  std::string file = MinimalImage();
  file += Filler((8 - (file.size() + payload.size() + padding) % 8) % 8 + 8, 3);
  file += payload;
  file += zeros.empty() ? std::string(padding, '\0') : zeros;
  return Signed(file, 64);
}

TEST(LocatePayload, ZerosBetweenTheTrailerAndTheTableAreSkipped) {
  // Descriptors of 21 bytes and of 512: with the latter (a multiple of 256),
  // the 8 bytes before a table after one zero give sizes that fit the file
  // too, and only the records tell the two readings apart.
  const std::string archive = Record("a.pas", Filler(300, 1)) + Record("QRLLib140.dpk", "package");
  for (const std::string& descriptor : {std::string("[SETUP]\r\nVersion=14\r\n"),
                                        "[SETUP]\r\nVersion=14\r\n" + std::string(491, ' ')}) {
    // With sizes 335 and 512 the trailer is 4F 01 00 00 00 02 00 00. After one zero, the 8 bytes
    // before the table are 01 00 00 00 02 00 00 00, or sizes 1 and 2; an archive of one byte
    // cannot hold a record, which rules that reading out.
    const std::string payload = archive + descriptor + Trailer(archive.size(), descriptor.size());
    for (std::size_t padding = 0; padding <= 7; ++padding) {
      SCOPED_TRACE(std::to_string(descriptor.size()) + " bytes, " + std::to_string(padding) + " zeros");
      const std::string file = SignedWithPadding(payload, padding);
      PayloadRegion region;
      std::string error;
      const auto layout = LocatePayload(file.size(), From(file), &region, &error);
      ASSERT_TRUE(layout) << error;
      EXPECT_TRUE(region.isSigned);
      EXPECT_EQ(region.padding, padding);
      // The region ends with the trailer; the zeros are counted apart and reach up to the 64-byte
      // table.
      EXPECT_EQ(region.end + region.padding, file.size() - 64);
      EXPECT_EQ(file.substr(layout->archiveOffset, layout->archiveSize), archive);
      EXPECT_EQ(file.substr(layout->descriptorOffset, layout->descriptorSize), descriptor);
    }
  }
}

TEST(LocatePayload, PaddingIsTakenOnlyWhenItIsZerosBehindAWholeConsistentTrailer) {
  const std::string archive = Record("a.pas", Filler(300, 1)) + Record("QRLLib140.dpk", "package");
  const std::string descriptor = "[SETUP]\r\nVersion=14\r\n";
  const auto a = static_cast<std::uint32_t>(archive.size());
  const auto d = static_cast<std::uint32_t>(descriptor.size());
  // The "one long" row moves a byte from the descriptor to the archive: the sum and the archive's
  // start stay right, and only a walk through the records finds the stray byte. Record("", "x")
  // takes 6 bytes, hence a + 6, so there the sizes agree and the empty name is the sole fault.
  const struct {
    const char* what;
    std::string payload;
    std::size_t padding;
    std::string zeros;
  } cases[] = {
      {"a non-zero byte as the padding", archive + descriptor + Trailer(a, d), 1, "\x01"},
      {"a non-zero byte last", archive + descriptor + Trailer(a, d), 3, std::string("\0\0\x01", 3)},
      {"a non-zero byte first", archive + descriptor + Trailer(a, d), 3, std::string("\x01\0\0", 3)},
      {"a non-zero byte among seven", archive + descriptor + Trailer(a, d), 7,
       std::string("\0\0\0\x02\0\0\0", 7)},
      {"sizes beyond the file", archive + descriptor + Trailer(a + 100000, d), 2, ""},
      {"an empty archive", archive + descriptor + Trailer(0, d), 4, ""},
      {"an archive size one short", archive + descriptor + Trailer(a - 1, d), 5, ""},
      {"an archive size one long", archive + descriptor + Trailer(a + 1, d - 1), 6, ""},
      {"records that do not fill the archive", archive + "\x01" + descriptor + Trailer(a + 1, d), 7, ""},
      {"a record with an empty name", Record("", "x") + archive + descriptor + Trailer(a + 6, d), 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = SignedWithPadding(c.payload, c.padding, c.zeros);
    std::string error;
    EXPECT_FALSE(LocatePayload(file.size(), From(file), nullptr, &error));
    EXPECT_NE(error.find("payload trailer"), std::string::npos) << error;
  }
}

// Zeros count as padding only in front of a certificate table. Here the last 8 bytes read as sizes
// 5376 and 0, more than the 561 bytes of the file.
TEST(LocatePayload, UnsignedFilesNeverSkipZeros) {
  const std::string archive = Record("a.pas", "unit a;");
  const std::string descriptor = "[SETUP]\r\nVersion=14\r\n";
  const std::string file =
      MinimalImage() + archive + descriptor + Trailer(archive.size(), descriptor.size()) + std::string(3, '\0');
  EXPECT_FALSE(LocatePayload(file.size(), From(file)));
}

TEST(LocatePayload, ATableReachingIntoThePayloadCutsItsTrailerOff) {
  // The table starts inside the archive and runs to the end: the bytes before
  // it are no trailer of a payload that fits.
  const std::string file = MinimalImage() + kPayload;
  std::string cut = file + CertificateTable(64);
  // Offset 524 and size 98 end exactly at the file's 622 bytes, so the region is accepted and only
  // the trailer fails. The 8 bytes before 524 hold "a.pas" and "un", which read as sizes far
  // beyond the file.
  SetSecurityDirectory(cut, 512 + 12, static_cast<std::uint32_t>(cut.size() - 512 - 12));
  std::string error;
  EXPECT_TRUE(FindPayloadRegion(cut.size(), From(cut)));
  EXPECT_FALSE(LocatePayload(cut.size(), From(cut), nullptr, &error));
  EXPECT_NE(error.find("payload trailer"), std::string::npos) << error;
}

TEST(LocatePayload, ReadFailuresAreRefusals) {
  const std::string file = Signed(MinimalImage() + kPayload + std::string(7, '\0'), 64);
  // Every read after the headers fails: the trailer cannot be read.
  const ReadBytesAt failing = [&file](std::uint64_t offset, unsigned char* out, std::size_t size) {
    // The limit lies inside the file, so the copy below needs no check against the file size.
    if (offset + size > 512) return false;
    std::memcpy(out, file.data() + offset, size);
    return true;
  };
  std::string error;
  EXPECT_FALSE(LocatePayload(file.size(), failing, nullptr, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qrl
