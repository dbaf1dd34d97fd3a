/*
 * Setup programs are put together byte by byte, or made by the packer, and handed to
 * UnpackPayloadFrom, which has to write the descriptor into a folder and tell where the archive
 * lies inside the program. The payload is the archive, the descriptor and a trailer with the sizes
 * of both, so it is found from its end; in a signed program that end lies before the certificate
 * table. ArchiveAt turns the returned location back into bytes to compare with the sample.
 * Malformed programs have to raise PayloadError and leave no descriptor behind.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "components/lib_functions.h"
#include "core/descriptor.h"
#include "core/encoding.h"
#include "host/core/payload_fixtures.h"
#include "session/cab_files.h"
#include "session/payload.h"
#include "session/work_dir.h"
#include "ui/file_io.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::Filler;
using testing::ReadBytes;
using testing::SampleArchive;
using testing::SampleDescriptor;
using testing::ScratchFolder;
using testing::Trailer;
using testing::WriteBytes;

// A program of this build, found from this test program.
std::wstring BuiltProgram(const wchar_t* fromTests) {
  // The cut keeps the last backslash, so `fromTests` is a path relative to the folder of this test
  // program.
  const std::wstring exe = ExeLongName();
  return exe.substr(0, exe.rfind(L'\\') + 1) + fromTests;
}
std::wstring SetupExe() { return BuiltProgram(QRL_SETUP_FROM_TESTS); }

// qrlpack build of `library` with `descriptor` into `setup`; its exit code.
DWORD Pack(const std::wstring& descriptor, const std::wstring& library, const std::wstring& setup) {
  // Starts at a value other than 0, so a run that never stores an exit code cannot pass for
  // success in the callers, which expect 0.
  DWORD code = 12345;
  EXPECT_NE(RunAndWait(L"\"" + BuiltProgram(QRL_QRLPACK_FROM_TESTS) + L"\" build --stub \"" + SetupExe() +
                           L"\" --descriptor \"" + descriptor + L"\" --out \"" + setup + L"\" \"" + library + L"\"",
                       SW_HIDE, &code),
            -1);
  return code;
}

// The bytes of the archive where the unpacking says it lies.
std::string ArchiveAt(const ArchiveLocation& at) {
  const std::string file = ReadBytes(at.file);
  // substr would silently shorten a range that runs past the end, so such a range, or a location
  // without a size, gives a marker text that matches no archive and shows up in the failed
  // comparison.
  if (!at.size || at.offset + *at.size > file.size()) return "<outside the file>";
  return file.substr(static_cast<std::size_t>(at.offset), static_cast<std::size_t>(*at.size));
}

// A copy of the setup program with `appended` behind its image.
std::wstring MakeSetup(const ScratchFolder& scratch, const std::string& appended) {
  // The checks here are EXPECT because ASSERT returns without a value and does not compile in a
  // function that returns one.
  bool ok = false;
  const std::string image = ReadBytes(SetupExe(), &ok);
  EXPECT_TRUE(ok) << "setup.exe not built";
  const std::wstring path = scratch / L"setup with payload.exe";
  EXPECT_TRUE(WriteBytes(path, image + appended));
  return path;
}

// The descriptor is written; the archive stays in the program, where the
// copy stage reads it.
TEST(UnpackPayload, WritesTheDescriptorAndFindsTheArchiveInPlace) {
  // The two sizes are pinned because the trailers in these tests state 37065 and 152 as literals;
  // a changed sample fails here and not as a puzzling refusal later.
  const std::string archive = SampleArchive(), descriptor = SampleDescriptor();
  ASSERT_EQ(archive.size(), 37065u);
  ASSERT_EQ(descriptor.size(), 152u);
  // Whatever lies between the image and the archive is never read; the
  // filler here even ends in something that looks like a trailer.
  for (const std::string& between : {std::string(), Filler(4097, 9) + Trailer(1, 1)}) {
    ScratchFolder scratch;
    // Measured back from the trailer, the descriptor takes 152 bytes and the archive the 37065
    // before it. The false trailer in `between` ends right where the archive starts, so a forward
    // search would stop at it.
    const std::wstring setup = MakeSetup(scratch, between + archive + descriptor + Trailer(37065, 152));
    const std::wstring work = scratch / L"work";
    ASSERT_TRUE(::CreateDirectoryW(work.c_str(), nullptr));
    // A longer file of the same name is replaced, not written into.
    ASSERT_TRUE(WriteBytes(work + L"\\instalar.inf", Filler(50000, 3)));

    ArchiveLocation at;
    ASSERT_NO_THROW(at = UnpackPayloadFrom(setup, work));
    EXPECT_EQ(at.file, setup);
    EXPECT_EQ(ArchiveAt(at), archive);
    // Read under another spelling than the one written above: Windows file names ignore case, so
    // both are the same file and the count below stays 1.
    EXPECT_EQ(ReadBytes(work + L"\\Instalar.inf"), descriptor);
    EXPECT_EQ(testing::EntryCount(work), 1) << "nothing but the descriptor";

    // The reader opens the archive inside the setup program through the location alone; no
    // separate archive file exists at this point.
    PackageReader reader;
    ASSERT_TRUE(reader.Open(at));
    EXPECT_EQ(reader.Entries().size(), 6u);
    EXPECT_EQ(ReadSetupDescriptor(ReadBytes(work + L"\\instalar.inf")).ideVersion, 14);
  }
}

// Each size has to be checked without 32-bit overflow. In the wrapping case 0xFFFFFFF0 + 0x20 is
// 0x100000010, which cut to 32 bits is only 16 and would seem to fit the 101-odd bytes of the
// file. The case 60 + 60 needs 120 bytes where only 100 precede the trailer, although either size
// alone would fit.
TEST(UnpackPayload, RefusesTrailersThatDoNotFitTheFile) {
  ScratchFolder scratch;
  const std::wstring work = scratch / L"work";
  ASSERT_TRUE(::CreateDirectoryW(work.c_str(), nullptr));
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"shorter than a trailer", "abc"},
      {"archive size 0", "x" + Trailer(0, 1)},
      {"descriptor size 0", "x" + Trailer(1, 0)},
      {"sizes larger than the file", std::string(100, 'a') + Trailer(60, 60)},
      {"size of 2^31", std::string(100, 'a') + Trailer(0x80000000u, 1)},
      {"sizes that wrap around 2^32", std::string(100, 'a') + Trailer(0xFFFFFFF0u, 0x20)},
      {"largest sizes", std::string(100, 'a') + Trailer(0xFFFFFFFFu, 0xFFFFFFFFu)},
  };
  for (const auto& c : cases) {
    const std::wstring file = scratch / L"bad.exe";
    ASSERT_TRUE(WriteBytes(file, c.file));
    try {
      UnpackPayloadFrom(file, work);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const PayloadError& error) {
      EXPECT_NE(error.Text().find(L"danificado"), std::wstring::npos) << c.what;
      EXPECT_STRNE(error.what(), "") << c.what;
    }
    // The work folder is shared by the cases, so a descriptor left by one would also fail the ones
    // after it.
    EXPECT_FALSE(testing::FileExists(work + L"\\instalar.inf")) << c.what;
  }
}

// The setup with the sample payload and a certificate table behind it, as a
// signer leaves it: the payload ends at a multiple of 8 bytes, the table
// (its size given by `size`, its bytes by `table`) runs to the end.
std::string SignedSample(const std::string& image, std::uint32_t size = 1512, std::uint32_t table = 1512) {
  const std::string payload = SampleArchive() + SampleDescriptor() + Trailer(37065, 152);
  // The filler goes between image and payload, so the trailer ends directly at the table. With a
  // remainder of 3 it is 5 zeros; with a remainder of 0 the outer % 8 turns 8 into none.
  std::string file = image + std::string((8 - (image.size() + payload.size()) % 8) % 8, '\0') + payload;
  // Taken before the table is appended: the offset is the file's length so far, which is where the
  // table begins.
  const auto offset = static_cast<std::uint32_t>(file.size());
  file += testing::CertificateTable(table);
  testing::SetSecurityDirectory(file, offset, size);
  return file;
}

TEST(UnpackPayload, ReadsASignedSetupUpToItsCertificateTable) {
  bool ok = false;
  const std::string image = ReadBytes(SetupExe(), &ok);
  ASSERT_TRUE(ok) << "setup.exe not built";
  for (const auto& [size, table] : {std::pair<std::uint32_t, std::uint32_t>{1512, 1512}, {8, 8},
                                    {1505, 1512}}) {  // 7 bytes of padding after the table
    SCOPED_TRACE(size);
    ScratchFolder scratch;
    const std::wstring setup = scratch / L"signed.exe";
    ASSERT_TRUE(WriteBytes(setup, SignedSample(image, size, table)));
    ArchiveLocation at;
    ASSERT_NO_THROW(at = UnpackPayloadFrom(setup, scratch.path()));
    EXPECT_EQ(ArchiveAt(at), SampleArchive());
    EXPECT_EQ(ReadBytes(scratch / L"instalar.inf"), SampleDescriptor());
  }
}

// Signed by a tool that pads the file with zeros up to its table, 0 to 7 of
// them after the trailer: the setup reads the payload before them. Non-zero
// bytes there are no padding.
TEST(UnpackPayload, ReadsASetupWhoseSignerPaddedItBeforeTheTable) {
  bool ok = false;
  const std::string image = ReadBytes(SetupExe(), &ok);
  ASSERT_TRUE(ok) << "setup.exe not built";
  const std::string payload = SampleArchive() + SampleDescriptor() + Trailer(37065, 152);
  // The padding counts towards the alignment, so the table starts at a multiple of 8 whatever its
  // length. If image and payload leave remainder 0 and the padding is 3 bytes, 5 bytes of 'x' go
  // before the payload. They are not zeros, so only the bytes behind the trailer can be taken for
  // padding.
  auto signedWith = [&](const std::string& padding) {
    std::string file = image + std::string((8 - (image.size() + payload.size() + padding.size()) % 8) % 8, 'x');
    file += payload + padding;
    const auto offset = static_cast<std::uint32_t>(file.size());
    file += testing::CertificateTable(1512);
    testing::SetSecurityDirectory(file, offset, 1512);
    return file;
  };
  for (std::size_t zeros = 0; zeros <= 7; ++zeros) {
    SCOPED_TRACE(zeros);
    ScratchFolder scratch;
    const std::wstring setup = scratch / L"signed.exe";
    ASSERT_TRUE(WriteBytes(setup, signedWith(std::string(zeros, '\0'))));
    ArchiveLocation at;
    ASSERT_NO_THROW(at = UnpackPayloadFrom(setup, scratch.path()));
    EXPECT_EQ(ArchiveAt(at), SampleArchive());
    EXPECT_EQ(ReadBytes(scratch / L"instalar.inf"), SampleDescriptor());
  }
  // The lengths are given because a string built from the bare literal would end at its first zero
  // byte. In the last case skipping the four zeros still leaves a 1 behind the trailer, so looking
  // at the final byte alone is not enough.
  for (const std::string& padding : {std::string("\x01", 1), std::string("\0\0\0\x01", 4),
                                     std::string("\x01\0\0\0\0", 5)}) {
    SCOPED_TRACE(padding.size());
    ScratchFolder scratch;
    const std::wstring setup = scratch / L"signed.exe";
    ASSERT_TRUE(WriteBytes(setup, signedWith(padding)));
    EXPECT_THROW(UnpackPayloadFrom(setup, scratch.path()), PayloadError);
    EXPECT_FALSE(testing::FileExists(scratch / L"instalar.inf"));
  }
}

// The table must end exactly where the file does. The wrapping case adds up to 0x100000008, which
// is 8 in 32 bits. The one that points into the payload and runs to the end has offset table -
// 2000 and size 3512, so its end is right and only its start is wrong. A size of 1520 ends 8 bytes
// too late, 1504 ends 8 too early.
TEST(UnpackPayload, RefusesCertificateTablesThatAreNotAtTheEnd) {
  bool ok = false;
  const std::string image = ReadBytes(SetupExe(), &ok);
  ASSERT_TRUE(ok) << "setup.exe not built";
  const std::string good = SignedSample(image);
  const auto size = static_cast<std::uint32_t>(good.size());
  // Where the real table starts: SignedSample appends 1512 bytes of it by default.
  const auto table = size - 1512;
  const struct {
    const char* what;
    std::uint32_t offset, size;
  } cases[] = {
      {"offset past the file", size + 64, 1512},
      {"size past the file", table, 1520},
      {"offset and size wrapping 32 bits", table, 0xFFFFFFFFu - table + 9},
      {"pointing into the payload", table - 2000, 1512},
      {"pointing into the payload, to the end", table - 2000, 3512},
      {"zero size with a non-zero offset", table, 0},
      {"zero offset with a non-zero size", 0, 1512},
      {"ending 8 bytes before the end", table, 1504},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    // Each case alters a fresh copy, so the directory entry is the only difference from a setup
    // that unpacks.
    std::string file = good;
    testing::SetSecurityDirectory(file, c.offset, c.size);
    const std::wstring setup = scratch / L"signed.exe";
    ASSERT_TRUE(WriteBytes(setup, file));
    const std::wstring work = scratch / L"work";
    ASSERT_TRUE(::CreateDirectoryW(work.c_str(), nullptr));
    try {
      UnpackPayloadFrom(setup, work);
      ADD_FAILURE() << "no error";
    } catch (const PayloadError& error) {
      EXPECT_NE(error.Text().find(L"ausente ou danificado"), std::wstring::npos);
    }
    EXPECT_FALSE(testing::FileExists(work + L"\\instalar.inf"));
  }
}

TEST(UnpackPayload, ReportsFilesThatCannotBeOpenedOrWritten) {
  ScratchFolder scratch;
  // One well-formed setup serves the whole test, so a failure below comes from the path, the
  // sharing or the target and not from the payload.
  const std::wstring setup = MakeSetup(scratch, SampleArchive() + SampleDescriptor() + Trailer(37065, 152));
  EXPECT_THROW(UnpackPayloadFrom(scratch / L"missing.exe", scratch.path()), PayloadError);
  EXPECT_THROW(UnpackPayloadFrom(setup, scratch / L"no such folder"), PayloadError);

  // A writer holds the executable: the payload could change under us.
  HANDLE writer = ::CreateFileW(setup.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // While this writer is open, another open succeeds only if it shares writing too, so the refusal
  // shows that the unpacking does not. EXPECT lets the handle be closed even on failure; left
  // open, it would make the last case fail for this reason instead of its own.
  EXPECT_THROW(UnpackPayloadFrom(setup, scratch.path()), PayloadError);
  ::CloseHandle(writer);

  // The descriptor's name is taken by a folder: it is not written, and the
  // failure says which file.
  const std::wstring work = scratch / L"work";
  ASSERT_TRUE(::CreateDirectoryW(work.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((work + L"\\instalar.inf").c_str(), nullptr));
  try {
    UnpackPayloadFrom(setup, work);
    ADD_FAILURE() << "no error";
  } catch (const PayloadError& error) {
    EXPECT_NE(error.Text().find(L"instalar.inf"), std::wstring::npos);
  }
}

TEST(UnpackPayload, ReadsASetupMadeByThePacker) {
  ScratchFolder scratch;
  const std::wstring library = scratch / L"library";
  ASSERT_TRUE(::CreateDirectoryW(library.c_str(), nullptr));
  // The data of the six files comes to 36,960 bytes, 105 fewer than the archive size expected
  // below.
  const struct {
    const wchar_t* name;
    std::string data;
  } files[] = {
      {L"XDemoGrd.dcr", Filler(3108, 1)},   {L"XDemoGrd.dfm", Filler(13616, 2)},
      {L"XDemoGrd.pas", Filler(17733, 3)},  {L"QRLLib140.cfg", Filler(352, 4)},
      {L"QRLLib140.dpk", Filler(615, 5)},   {L"QRLLib140.res", Filler(1536, 6)},
  };
  for (const auto& f : files) ASSERT_TRUE(WriteBytes(library + L"\\" + f.name, f.data));
  ASSERT_TRUE(WriteBytes(scratch / L"Instalar.inf", SampleDescriptor()));
  const std::wstring setup = scratch / L"setup-demo.exe";
  ASSERT_EQ(Pack(scratch / L"Instalar.inf", library, setup), 0u);

  // This folder is made outside `scratch`, which is why the test removes it itself at the end.
  const std::wstring work = CreateWorkDir();
  ASSERT_FALSE(work.empty());
  const ArchiveLocation at = UnpackPayloadFrom(setup, work);
  // The size is optional; an absent one compares unequal to a number, so it fails here before
  // ArchiveAt is used.
  EXPECT_EQ(at.size, 37065u);
  EXPECT_EQ(ReadBytes(work + L"\\instalar.inf"), SampleDescriptor());
  // ExtractPackage takes the path of an archive, so the bytes found in the setup are first copied
  // to a file of their own.
  const std::wstring archive = scratch / L"comps.pkg";
  ASSERT_TRUE(WriteBytes(archive, ArchiveAt(at)));
  const std::wstring out = scratch / L"out";
  ASSERT_TRUE(::CreateDirectoryW(out.c_str(), nullptr));
  int count = 0;
  EXPECT_TRUE(ExtractPackage(archive, out, count));
  EXPECT_EQ(count, 6);
  for (const auto& f : files) EXPECT_EQ(ReadBytes(out + L"\\" + f.name), f.data) << f.name;
  testing::RemoveTree(work);
}

// A library of 320 components: the Files value of 3,199 characters reaches
// the setup whole, through the packer and the setup's own readers.
TEST(UnpackPayload, ALibraryOf320ComponentsReachesTheSetupWhole) {
  ScratchFolder scratch;
  const std::wstring library = scratch / L"library";
  ASSERT_TRUE(::CreateDirectoryW(library.c_str(), nullptr));
  for (int i = 1; i <= 320; ++i)
    ASSERT_TRUE(WriteBytes(library + L"\\" + Utf8ToText(testing::NumberedName(i)) + L".pas", "unit;"));
  const std::string files = testing::NumberedList(320);
  // 320 names of nine characters and 319 separators: 2,880 + 319 = 3,199.
  ASSERT_EQ(files.size(), 3199u);
  ASSERT_TRUE(WriteBytes(library + L"\\QRLLib140.dpk", "package QRLLib140;"));
  ASSERT_TRUE(WriteBytes(scratch / L"Instalar.inf", "[SETUP]\r\nVersion=14\r\n[COMPONENTS]\r\nCount=320\r\nFiles=" +
                                                        files + "\r\nNames=" + testing::NumberedList(320, "TXUnit") +
                                                        ";\r\n"));
  const std::wstring setup = scratch / L"setup-320.exe";
  ASSERT_EQ(Pack(scratch / L"Instalar.inf", library, setup), 0u);

  const std::wstring work = scratch / L"work";
  ASSERT_TRUE(::CreateDirectoryW(work.c_str(), nullptr));
  UnpackPayloadFrom(setup, work);
  const SetupDescriptor d = ReadSetupDescriptor(ui::ReadFileBytes(work + L"\\Instalar.inf", kMaxDescriptorBytes));
  ASSERT_EQ(d.unitFiles.size(), 320u);
  // Index 204 is the 205th name. It starts at character 2,040 of the value and its last digit is
  // at 2,048, counted from 0, so a value cut to 2,048 characters would already spoil it.
  EXPECT_EQ(d.unitFiles[204], L"XUnit0205");
  EXPECT_EQ(d.unitFiles.back(), L"XUnit0320");
  // The Names value ends in a semicolon, and that must not add an empty 321st name.
  ASSERT_EQ(d.componentNames.size(), 320u);
  EXPECT_EQ(d.componentNames.back(), L"TXUnit0320");
}

}  // namespace
}  // namespace qrl
