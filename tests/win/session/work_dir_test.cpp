/*
 * CreateWorkDir is run with the process's TMP variable pointed at a scratch folder, so the
 * numbered folders it makes can be predicted and compared. It has to take the lowest free number,
 * also when several threads call it at once. DeleteFiles is then checked on folders filled by
 * hand: it removes matching files, leaves folders alone and stops at the first file it cannot
 * delete. That last check relies on EnumerationOrder listing the files in the order the deletion
 * meets them.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "session/work_dir.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::FileExists;
using testing::FolderExists;
using testing::ScratchFolder;
using testing::WriteBytes;

// Points the temporary folder of this process at another folder for one test.
class TempFolderOverride {
 public:
  // The variable belongs to the whole process, so the object has to outlive the calls it is meant
  // for, those on other threads included. An environment value holds at most 32,767 characters, so
  // the buffer takes any with its terminator.
  explicit TempFolderOverride(const std::wstring& folder) {
    wchar_t buffer[32768];
    DWORD length = ::GetEnvironmentVariableW(L"TMP", buffer, 32768);
    had_ = length > 0;
    if (had_) saved_.assign(buffer, length);
    ::SetEnvironmentVariableW(L"TMP", folder.c_str());
  }
  // A null value removes the variable, which puts back the state of a process that had none.
  ~TempFolderOverride() { ::SetEnvironmentVariableW(L"TMP", had_ ? saved_.c_str() : nullptr); }

 private:
  bool had_ = false;
  std::wstring saved_;
};

// Gaps are filled: with 0 and 2 taken the answer is 1, not 3. With folder 1 and a file named qrl0
// it is 2, since a file blocks its number too.
TEST(CreateWorkDir, TakesTheFirstFreeNumber) {
  struct Case {
    std::vector<int> folders;
    std::vector<int> files;  // a file of the name also takes the number
    std::wstring expected;
  } cases[] = {
      {{}, {}, L"qrl0"},
      {{0, 1, 2, 3, 4}, {}, L"qrl5"},
      {{0, 2}, {}, L"qrl1"},
      {{1}, {0}, L"qrl2"},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    // Declared after `scratch` and so destroyed before it: TMP is restored first and never names a
    // folder whose owner is gone.
    TempFolderOverride temp(scratch.path() + L"\\");
    for (int n : c.folders) ASSERT_TRUE(::CreateDirectoryW((scratch / (L"qrl" + std::to_wstring(n))).c_str(), nullptr));
    for (int n : c.files) ASSERT_TRUE(WriteBytes(scratch / (L"qrl" + std::to_wstring(n)), "x"));
    const std::wstring made = CreateWorkDir();
    EXPECT_EQ(made, scratch / c.expected);
    EXPECT_TRUE(FolderExists(made)) << made;
  }
}

// Two levels are missing here, so making only the last folder of the path would not be enough.
TEST(CreateWorkDir, CreatesMissingParents) {
  ScratchFolder scratch;
  TempFolderOverride temp(scratch / L"not yet\\made\\");
  const std::wstring made = CreateWorkDir();
  EXPECT_EQ(made, scratch / L"not yet\\made\\qrl0");
  EXPECT_TRUE(FolderExists(made));
}

TEST(CreateWorkDir, FailsWhenTheFolderCannotBeMade) {
  ScratchFolder scratch;
  // A file where the temporary folder should be.
  ASSERT_TRUE(WriteBytes(scratch / L"blocked", "x"));
  // Below a file no number can succeed, so the call has to give up instead of trying one number
  // after another.
  TempFolderOverride temp(scratch / L"blocked\\");
  EXPECT_EQ(CreateWorkDir(), L"");
}

TEST(CreateWorkDir, CallsAtTheSameTimeNeverShareAFolder) {
  ScratchFolder scratch;
  TempFolderOverride temp(scratch.path() + L"\\");
  constexpr int kThreads = 6, kEach = 8;
  // Sized before the threads start, so each writes only to its own list and no lock is needed. `t`
  // is captured by value because the loop goes on changing it.
  std::vector<std::vector<std::wstring>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int i = 0; i < kEach; ++i) made[t].push_back(CreateWorkDir());
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::wstring> distinct;
  for (const auto& list : made) {
    for (const auto& folder : list) {
      EXPECT_FALSE(folder.empty());
      distinct.insert(folder);
    }
  }
  // 6 threads with 8 calls each make 48 folders; a folder given out twice would leave fewer in the
  // set.
  EXPECT_EQ(distinct.size(), size_t{kThreads * kEach});
  // And together they filled the numbers from 0 without a gap.
  for (int n = 0; n < kThreads * kEach; ++n) {
    EXPECT_EQ(distinct.count(scratch / (L"qrl" + std::to_wstring(n))), 1u) << n;
  }
}

// The files of a folder in the order the system enumerates them.
std::vector<std::wstring> EnumerationOrder(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // Leaving out directories also drops the "." and ".." entries.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

// On Windows the mask *.* matches names without a dot as well, so it stands for every file.
TEST(DeleteFiles, EmptyOrMissingFolderGivesTrue) {
  ScratchFolder scratch;
  EXPECT_TRUE(DeleteFiles(scratch.path(), L"*.*"));
  EXPECT_TRUE(DeleteFiles(scratch / L"missing", L"*.*"));
  EXPECT_TRUE(FolderExists(scratch.path()));
}

TEST(DeleteFiles, DeletesMatchingFilesOfEveryKindButNoFolders) {
  // The folder is given with and without a closing backslash, and both have to work.
  for (const std::wstring path_suffix : {L"", L"\\"}) {
    ScratchFolder scratch;
    ASSERT_TRUE(WriteBytes(scratch / L"comps.pkg", "a"));
    ASSERT_TRUE(WriteBytes(scratch / L"instalar.inf", "b"));
    ASSERT_TRUE(WriteBytes(scratch / L"hidden.pkg", "c"));
    ASSERT_TRUE(::SetFileAttributesW((scratch / L"hidden.pkg").c_str(),
                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    // A folder whose own name fits the mask, holding a file that fits it too: neither may be
    // touched.
    ASSERT_TRUE(::CreateDirectoryW((scratch / L"sub.pkg").c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(scratch / L"sub.pkg\\inner.pkg", "d"));

    EXPECT_TRUE(DeleteFiles(scratch.path() + path_suffix, L"*.pkg"));
    EXPECT_FALSE(FileExists(scratch / L"comps.pkg"));
    EXPECT_FALSE(FileExists(scratch / L"hidden.pkg"));
    EXPECT_TRUE(FileExists(scratch / L"instalar.inf")) << "mask not honoured";
    EXPECT_TRUE(FileExists(scratch / L"sub.pkg\\inner.pkg")) << "sub-folders are never entered";

    EXPECT_TRUE(DeleteFiles(scratch.path() + path_suffix, L"*.*"));
    // EnumerationOrder lists files only, so 0 is right although sub.pkg is still there.
    EXPECT_EQ(EnumerationOrder(scratch.path()).size(), 0u);
    EXPECT_TRUE(FolderExists(scratch / L"sub.pkg"));
  }
}

TEST(DeleteFiles, StopsAtAFileThatCannotBeDeleted) {
  ScratchFolder scratch;
  for (const wchar_t* name : {L"one.txt", L"two.txt", L"three.txt", L"four.txt"}) {
    ASSERT_TRUE(WriteBytes(scratch / name, "x"));
  }
  // Read before anything is deleted. Locking the second entry means one file goes first, then the
  // failure comes, and the last two show whether the deletion went on after it.
  const std::vector<std::wstring> order = EnumerationOrder(scratch.path());
  ASSERT_EQ(order.size(), 4u);
  // Held open without delete sharing: its deletion fails.
  HANDLE lock = ::CreateFileW((scratch / order[1]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  const bool result = DeleteFiles(scratch.path(), L"*.*");
  ::CloseHandle(lock);
  EXPECT_FALSE(result);
  EXPECT_FALSE(FileExists(scratch / order[0]));
  for (size_t i = 1; i < order.size(); ++i) EXPECT_TRUE(FileExists(scratch / order[i])) << order[i];
}

}  // namespace
}  // namespace qrl
