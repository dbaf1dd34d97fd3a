// Files are replaced whole or not at all.
#include <gtest/gtest.h>

#include "ui/file_io.h"
#include "engine_test_support.h"

namespace qrl {
namespace {

using engine_test::FileNames;
using ui::CopyFileSafely;
using ui::WriteFileSafely;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// More than one copy block, not a multiple of it, every byte value.
std::string LargeContent() {
  std::string bytes(600 * 1024 + 17, '\0');
  // The i / 251 term shifts the pattern every 251 bytes, so the 64 KiB blocks differ and one that
  // is lost, repeated or swapped shows up: byte 0 is 0, while byte 65536 is 261 & 0xFF = 5.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST(SafeFile, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  ScratchFolder dir;
  // The old text is longer than the new one, so writing over it without truncation would leave a
  // tail and fail the comparison.
  ASSERT_TRUE(WriteBytes(dir / L"a.dpk", "an old and rather longer text"));
  ASSERT_TRUE(WriteFileSafely(dir / L"a.dpk", "new"));
  EXPECT_EQ(ReadBytes(dir / L"a.dpk"), "new");
  ASSERT_TRUE(WriteFileSafely(dir / L"b.cfg", ""));
  EXPECT_EQ(ReadBytes(dir / L"b.cfg"), "");
  // The exact set shows both that the empty b.cfg was created and that nothing else stayed in the
  // folder. The names are in upper case because FileNames returns them so.
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::wstring>{L"A.DPK", L"B.CFG"}));
}

TEST(SafeFile, CopyStreamsLargeFilesExactly) {
  ScratchFolder dir;
  const std::string content = LargeContent();
  ASSERT_TRUE(WriteBytes(dir / L"src.bin", content));
  ASSERT_TRUE(WriteBytes(dir / L"dst.bin", "old"));
  ASSERT_TRUE(CopyFileSafely(dir / L"src.bin", dir / L"dst.bin"));
  // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of about 600 KiB.
  EXPECT_TRUE(ReadBytes(dir / L"dst.bin") == content);
}

TEST(SafeFile, FailuresLeaveTheOldFileWholeAndNoTemporaryFile) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteBytes(dir / L"dst.pas", "old unit"));
  ASSERT_TRUE(WriteBytes(dir / L"src.pas", LargeContent()));

  // Missing source.
  EXPECT_FALSE(CopyFileSafely(dir / L"missing.pas", dir / L"dst.pas"));
  EXPECT_EQ(ReadBytes(dir / L"dst.pas"), "old unit");

  // Target held open without sharing by another program.
  HANDLE held = ::CreateFileW((dir / L"dst.pas").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Share mode 0 makes other opens of dst.pas fail while the handle lives. Both results are stored
  // and checked after CloseHandle, because reading the file back needs it released too.
  const bool copied = CopyFileSafely(dir / L"src.pas", dir / L"dst.pas");
  const bool written = WriteFileSafely(dir / L"dst.pas", "new");
  ::CloseHandle(held);
  EXPECT_FALSE(copied);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(dir / L"dst.pas"), "old unit");

  // Target folder missing.
  EXPECT_FALSE(WriteFileSafely(dir / L"no such folder\\x.pas", "x"));
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::wstring>{L"DST.PAS", L"SRC.PAS"}));
}

TEST(SafeFile, TargetsInTheWayAreReplacedOnlyWhenTheyAreWritableFiles) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteBytes(dir / L"Grid.pas", "old grid"));
  ASSERT_TRUE(WriteBytes(dir / L"locked.pas", "old locked"));
  // The attribute has to be cleared again before the folder is cleaned up, since Windows refuses
  // to delete a read-only file.
  ASSERT_TRUE(::SetFileAttributesW((dir / L"locked.pas").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(::CreateDirectoryW((dir / L"Folder.pas").c_str(), nullptr));

  EXPECT_TRUE(WriteFileSafely(dir / L"new.pas", "new unit"));
  EXPECT_EQ(ReadBytes(dir / L"new.pas"), "new unit");
  // The same name in other letter case is the same file.
  EXPECT_TRUE(WriteFileSafely(dir / L"GRID.PAS", "new grid"));
  EXPECT_EQ(ReadBytes(dir / L"Grid.pas"), "new grid");
  EXPECT_FALSE(WriteFileSafely(dir / L"locked.pas", "new locked"));
  EXPECT_EQ(ReadBytes(dir / L"locked.pas"), "old locked");
  EXPECT_FALSE(WriteFileSafely(dir / L"Folder.pas", "not a folder"));
  EXPECT_EQ(::GetFileAttributesW((dir / L"Folder.pas").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            DWORD{FILE_ATTRIBUTE_DIRECTORY});

  ::SetFileAttributesW((dir / L"locked.pas").c_str(), FILE_ATTRIBUTE_NORMAL);
  // Folder.pas is not in the set because FileNames skips directories, and upper-casing accepts
  // either spelling of Grid.pas.
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::wstring>{L"GRID.PAS", L"LOCKED.PAS", L"NEW.PAS"}))
      << "no temporary file is left behind";
}

}  // namespace
}  // namespace qrl
