// Files are replaced whole or not at all; what exists, folder trees, the
// current folder and whole-file reading, with the system's error and path
// kept in every failure.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/safe_temp_name.h"
#include "ui/file_io.h"
#include "ui/write_faults.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::FileNames;
using ui::CopyFileSafely;
using ui::WriteFileSafely;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// More than one copy block, not a multiple of it, every byte value.
std::string LargeContent() {
  // That makes 614417 bytes. The i / 251 term shifts the pattern as it goes on: byte 0 is 0 but
  // byte 256 is 1, so content displaced by 65536 bytes, for instance, no longer matches.
  std::string bytes(600 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST(SafeFile, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  ScratchFolder dir;
  // The old text is longer than the new one, so writing over it in place without cutting the file
  // would leave a tail that the comparison shows.
  ASSERT_TRUE(WriteBytes(dir / L"a.dpk", "an old and rather longer text"));
  ASSERT_TRUE(WriteFileSafely(dir / L"a.dpk", "new"));
  EXPECT_EQ(ReadBytes(dir / L"a.dpk"), "new");
  // Empty content is a valid save: it makes an empty file, here under a name that did not exist
  // before.
  ASSERT_TRUE(WriteFileSafely(dir / L"b.cfg", ""));
  EXPECT_EQ(ReadBytes(dir / L"b.cfg"), "");
  // FileNames gives the names in capitals, so the expected set is written that way; a temporary
  // file left behind would be an extra entry.
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::wstring>{L"A.DPK", L"B.CFG"}));
}

// The bytes go to a temporary file beside the target whose name is as long
// as the installation folder's check counts with, whatever the process and
// the attempt.
TEST(SafeFile, TemporaryNameHasTheLengthTheFolderCheckCountsWith) {
  ScratchFolder dir;
  // The hook holds its own share of the list, so the list lives as long as the hook may be called.
  auto seen = std::make_shared<std::vector<std::wstring>>();
  // The hook that was set before is kept and put back after the saves, so later tests do not write
  // into this list.
  const ui::WriteFaultHook previous =
      ui::SetWriteFaultHook([seen](ui::WriteKind kind, const std::wstring& path) -> DWORD {
        // Only the writing of data is recorded, once for each save; returning 0 lets every write
        // go ahead.
        if (kind == ui::WriteKind::FileData) seen->push_back(path);
        return 0;
      });
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(WriteFileSafely(dir / L"a.dpk", "text " + std::to_string(i)));
  ui::SetWriteFaultHook(previous);
  ASSERT_EQ(seen->size(), 3u);
  for (const std::wstring& path : *seen) {
    SCOPED_TRACE(TextToUtf8(path));
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    EXPECT_EQ(name.size(), kSafeTempNameLength);
    EXPECT_EQ(name.rfind(L"~qrl", 0), 0u);
  }
  EXPECT_EQ(ReadBytes(dir / L"a.dpk"), "text 2");
}

TEST(SafeFile, CopyStreamsLargeFilesExactly) {
  ScratchFolder dir;
  const std::string content = LargeContent();
  ASSERT_TRUE(WriteBytes(dir / L"src.bin", content));
  ASSERT_TRUE(WriteBytes(dir / L"dst.bin", "old"));
  ASSERT_TRUE(CopyFileSafely(dir / L"src.bin", dir / L"dst.bin"));
  // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 600 KB.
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
  // The share mode of 0 keeps everyone else from opening, replacing or deleting the target until
  // the handle is closed.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The results are kept and checked only after the handle is closed, since reading the target
  // back would also fail while it is held.
  const bool copied = CopyFileSafely(dir / L"src.pas", dir / L"dst.pas");
  const bool written = WriteFileSafely(dir / L"dst.pas", "new");
  ::CloseHandle(held);
  EXPECT_FALSE(copied);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(dir / L"dst.pas"), "old unit");

  // Target folder missing.
  EXPECT_FALSE(WriteFileSafely(dir / L"no such folder\\x.pas", "x"));
  // One listing at the end covers all the failures above: each must have removed whatever
  // temporary file it made.
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::wstring>{L"DST.PAS", L"SRC.PAS"}));
}

TEST(SafeFile, TargetsInTheWayAreReplacedOnlyWhenTheyAreWritableFiles) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteBytes(dir / L"Grid.pas", "old grid"));
  ASSERT_TRUE(WriteBytes(dir / L"locked.pas", "old locked"));
  // The read-only attribute still allows reading, so the old content can be compared while the
  // file is locked. It is cleared again at the end of the test.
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
  // GRID.PAS appears once although it was saved under two spellings. Folder.pas is still there but
  // not in the set, because FileNames lists files only.
  EXPECT_EQ(FileNames(dir.path()), (std::set<std::wstring>{L"GRID.PAS", L"LOCKED.PAS", L"NEW.PAS"}))
      << "no temporary file is left behind";
}

TEST(FileSystem, FilesAndFoldersAreToldApart) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteBytes(dir / L"Unit.pas", "unit"));
  ASSERT_TRUE(::CreateDirectoryW((dir / L"Sub.pas").c_str(), nullptr));
  // The folder carries a .pas ending, so the answer cannot come from the name. A missing file, a
  // file below a missing folder and an empty path are neither file nor folder.
  const struct {
    std::wstring path;
    bool file, folder;
  } cases[] = {
      {dir / L"Unit.pas", true, false}, {dir / L"UNIT.PAS", true, false}, {dir / L"Sub.pas", false, true},
      {dir.path(), false, true},        {dir / L"missing", false, false}, {dir / L"missing\\x.pas", false, false},
      {L"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.path));
    EXPECT_EQ(ui::FileExists(c.path), c.file);
    EXPECT_EQ(ui::FolderExists(c.path), c.folder);
  }
}

TEST(FileSystem, SizesStampsAndDigestsAreAFilesOnly) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteBytes(dir / L"Unit.pas", "abc"));
  ASSERT_TRUE(::CreateDirectoryW((dir / L"Sub").c_str(), nullptr));
  EXPECT_EQ(ui::FileSizeOf(dir / L"Unit.pas"), std::optional<std::uint64_t>(3));
  EXPECT_EQ(ui::FileDigest(dir / L"Unit.pas"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(ui::FileStampOf(dir / L"Unit.pas"), kNoFile);
  // A folder and a missing path give the same answers. The size is absent rather than 0, which
  // keeps them distinct from an empty file.
  for (const std::wstring& other : {dir / L"Sub", dir / L"missing"}) {
    SCOPED_TRACE(TextToUtf8(other));
    EXPECT_FALSE(ui::FileSizeOf(other).has_value());
    EXPECT_EQ(ui::FileDigest(other), "");
    EXPECT_EQ(ui::FileStampOf(other), kNoFile);
  }
}

TEST(FileSystem, DeletingAFileHeldOpenWaitsAndThenGivesTheSystemsCode) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteBytes(dir / L"held.log", "x"));
  // Without FILE_SHARE_DELETE in the share mode, Windows refuses the deletion with a sharing
  // violation for as long as this handle is open.
  HANDLE held = ::CreateFileW((dir / L"held.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  unsigned long error = 0;
  EXPECT_FALSE(ui::DeleteFileWhenFree(dir / L"held.log", &error));
  EXPECT_EQ(error, static_cast<unsigned long>(ERROR_SHARING_VIOLATION));
  ::CloseHandle(held);
  EXPECT_TRUE(ui::DeleteFileWhenFree(dir / L"held.log"));
  EXPECT_FALSE(ui::FileExists(dir / L"held.log"));
  // A file that is already gone counts as a failure, not as success, and its code replaces the
  // sharing violation still held in error.
  EXPECT_FALSE(ui::DeleteFileWhenFree(dir / L"held.log", &error));
  EXPECT_EQ(error, static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
}

TEST(FileSystem, MissingFoldersAreListedOutermostFirst) {
  ScratchFolder dir;
  // A trailing backslash adds no level, and a doubled one adds no empty level but stays in the
  // path returned. A relative path gives an empty list. The cases share one folder, so listing
  // must create nothing: the third still finds a missing.
  const struct {
    std::wstring folder;
    std::vector<std::wstring> missing;
  } cases[] = {
      {dir.path(), {}},
      {dir / L"a\\b\\", {dir / L"a", dir / L"a\\b"}},
      {dir / L"a\\\\b", {dir / L"a", dir / L"a\\\\b"}},
      {L"relative\\a", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.folder));
    EXPECT_EQ(ui::MissingFolders(c.folder), c.missing);
  }
}

TEST(FileSystem, FolderTreesAreMadeWithEveryMissingParent) {
  ScratchFolder dir;
  // Three levels are made in one call, with a blank in one name and a trailing backslash.
  EXPECT_TRUE(ui::CreateFolderTree(dir / L"a\\b c\\d\\"));
  EXPECT_TRUE(ui::FolderExists(dir / L"a\\b c\\d"));
  EXPECT_TRUE(ui::CreateFolderTree(dir / L"a\\b c")) << "an existing folder is fine";
  EXPECT_FALSE(ui::CreateFolderTree(L""));
  // Below a file no folder can be made.
  ASSERT_TRUE(WriteBytes(dir / L"file", "x"));
  EXPECT_FALSE(ui::CreateFolderTree(dir / L"file\\below"));
  EXPECT_FALSE(ui::FolderExists(dir / L"file\\below"));
}

TEST(FileSystem, TheCurrentFolderComesBackWhenTheScopeEndsEvenByAnError) {
  ScratchFolder dir;
  ASSERT_TRUE(ui::CreateFolderTree(dir / L"inside"));
  wchar_t before[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, before), 0u);
  // GetCurrentDirectoryW returns the length without the terminator, and the string is built only
  // after the call has filled the buffer.
  const auto current = [] {
    wchar_t now[MAX_PATH];
    return std::wstring(now, ::GetCurrentDirectoryW(MAX_PATH, now));
  };
  try {
    ui::CurrentFolderGuard guard;
    // If this assertion returns early, the guard's destructor still runs, so the tests that follow
    // do not start in the scratch folder.
    ASSERT_TRUE(guard.Enter(dir / L"inside"));
    EXPECT_EQ(::lstrcmpiW(current().c_str(), (dir / L"inside").c_str()), 0) << TextToUtf8(current());
    // Unwinding destroys the guard before the handler is entered, so the folder is already back
    // when it is compared below.
    throw std::runtime_error("compiler could not start");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(current(), before);
  {
    ui::CurrentFolderGuard guard;
    EXPECT_FALSE(guard.Enter(dir / L"missing"));
    // The code is read straight after Enter, before current() makes another system call that could
    // change it.
    EXPECT_NE(::GetLastError(), DWORD{ERROR_SUCCESS}) << "the system's error is left for the caller";
    EXPECT_EQ(current(), before);
  }
  // A guard whose Enter failed must leave the folder alone when it ends, too.
  EXPECT_EQ(current(), before);
}

TEST(FileSystem, ReadingRefusesMissingAndOversizedFilesWithTheirPathAndCode) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteBytes(dir / L"Instalar.inf", "[SETUP]\r\nVersion=7\r\n"));
  EXPECT_EQ(ui::ReadFileBytes(dir / L"Instalar.inf"), "[SETUP]\r\nVersion=7\r\n");
  // The file has 20 bytes, 9 in the first line and 11 in the second with their CR LF. The limit is
  // inclusive: 20 reads it whole, and 19 in the cases below is refused.
  EXPECT_EQ(ui::ReadFileBytes(dir / L"Instalar.inf", 20), "[SETUP]\r\nVersion=7\r\n") << "a file of the limit";
  const struct {
    std::wstring path;
    std::size_t limit;
    unsigned long code;
  } cases[] = {
      {dir / L"Instalar.inf", 19, ERROR_FILE_TOO_LARGE},
      {dir / L"missing.inf", ui::kMaxReadSize, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.path));
    try {
      ui::ReadFileBytes(c.path, c.limit);
      // Reached only when nothing was thrown; without it a read that wrongly succeeds would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ui::FileError& error) {
      EXPECT_EQ(error.code(), c.code);
      const std::string text = error.what();
      EXPECT_NE(text.find(TextToUtf8(c.path)), std::string::npos) << text;
      // The message must carry the code in decimal as well as the path, so a missing file ends in
      // "(error 2)".
      EXPECT_NE(text.find("(error " + std::to_string(c.code) + ")"), std::string::npos) << text;
    }
  }
}

TEST(FileSystem, FailureTextsNameThePathAndTheSystemsCodeWhenThereIsOne) {
  EXPECT_EQ(ui::DescribeFailure("cannot save", L"C:\\Destino\\QRLLib70.dpk", 5),
            "cannot save \"C:\\Destino\\QRLLib70.dpk\" (error 5)");
  // Code 0 stands for a failure without a system error, so the bracketed part is dropped. The path
  // is given in UTF-8, where the Greek letter takes the two bytes CE A9.
  EXPECT_EQ(ui::DescribeFailure("text not representable for", L"C:\\Pasta Ω\\x.cfg", 0),
            "text not representable for \"C:\\Pasta \xCE\xA9\\x.cfg\"");
}

}  // namespace
}  // namespace qrl
