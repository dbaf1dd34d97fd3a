/*
 * Runs ExtractPackage on small archives built in memory and checks its result, its count and what
 * is then on disk. The fixture gives each test a scratch folder with the archive at its top and
 * the target folder `out` beside it, so a file that escapes the target shows up in the listing of
 * the parent. Together the tests pin down one contract: records are handled in order, the first
 * bad one ends the run with false, and the files before it stay and are counted.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "host/core/payload_fixtures.h"
#include "session/cab_files.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::Filler;
using testing::ReadBytes;
using testing::Record;
using testing::RecordHead;
using testing::ScratchFolder;
using testing::WriteBytes;

// Names of the entries of a folder (files and folders), sorted.
std::vector<std::wstring> Entries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  // A folder that cannot be listed gives the same empty result as an empty one, so an empty list
  // alone does not prove that the folder exists.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  // The expected lists are compared element by element and must be written in this order.
  std::sort(names.begin(), names.end());
  return names;
}

class ExtractPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = scratch_ / L"out";
    ASSERT_TRUE(::CreateDirectoryW(target_.c_str(), nullptr));
  }
  // Writes `archive` over the previous comps.pkg, so one test can call this repeatedly. The count
  // starts at -7, a value no extraction gives, so a call that leaves it unset is noticed.
  bool Extract(const std::string& archive, int& count) {
    EXPECT_TRUE(WriteBytes(scratch_ / L"comps.pkg", archive));
    count = -7;
    return ExtractPackage(scratch_ / L"comps.pkg", target_, count);
  }

  ScratchFolder scratch_;
  std::wstring target_;
};

TEST_F(ExtractPackageTest, EmptyArchiveGivesTrueAndNoFiles) {
  int count;
  EXPECT_TRUE(Extract("", count));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(Entries(target_).empty());
}

TEST_F(ExtractPackageTest, WritesEveryRecordExactly) {
  // Larger than one copy block and not a multiple of it, an empty file, an
  // ANSI name, a name already present with longer contents, and a name that
  // a later record replaces.
  const std::string big = Filler(600001, 1);
  ASSERT_TRUE(WriteBytes(target_ + L"\\keep.txt", std::string(100, 'K')));
  const std::string archive = Record("big.bin", big) + Record("empty.dat", "") +
                              Record("a\xE7\xE3o.txt", "acao") + Record("keep.txt", "new") +
                              Record("twice.txt", "first version") + Record("TWICE.txt", "second");
  int count;
  ASSERT_TRUE(Extract(archive, count));
  // Counts records, not files: twice.txt is written two times, so six records leave five files.
  // The last two names differ only in case and mean the same file on Windows.
  EXPECT_EQ(count, 6);
  bool ok = false;
  EXPECT_EQ(ReadBytes(target_ + L"\\big.bin", &ok), big);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ReadBytes(target_ + L"\\empty.dat", &ok), "");
  EXPECT_TRUE(ok) << "a record of size 0 makes an empty file";
  EXPECT_EQ(ReadBytes(target_ + L"\\a\u00E7\u00E3o.txt"), "acao");
  EXPECT_EQ(ReadBytes(target_ + L"\\keep.txt"), "new");
  EXPECT_EQ(ReadBytes(target_ + L"\\twice.txt"), "second");
  EXPECT_EQ(Entries(target_).size(), 5u) << "no temporary file is left behind";
}

TEST_F(ExtractPackageTest, RecordRunningPastTheEndKeepsAndCountsEarlierFiles) {
  const std::string good = Record("first.txt", "one") + Record("second.txt", Filler(300000, 2));
  // Each tail is bad in its own way after two good records. The strings with zero bytes need their
  // explicit length: without the 5, the last would end at its first byte and leave only "abc".
  struct Case {
    const char* what;
    std::string tail;
  } cases[] = {
      {"data size beyond the end", RecordHead("third.txt", 10) + "short"},
      {"data size of 2^31 or more", RecordHead("third.txt", 0x80000000u) + "x"},
      {"name cut", RecordHead("third.txt", 0).substr(0, 8)},
      {"header cut", std::string("\x09\x01\x00", 3)},
      {"name length 0", std::string("\x00\x03\x00\x00\x00", 5) + "abc"},
  };
  // The target is not emptied between cases, so a third.txt or temporary file left by one case
  // also fails the listings after it.
  for (const auto& c : cases) {
    int count;
    EXPECT_FALSE(Extract(good + c.tail, count)) << c.what;
    EXPECT_EQ(count, 2) << c.what;
    EXPECT_EQ(ReadBytes(target_ + L"\\first.txt"), "one") << c.what;
    EXPECT_EQ(ReadBytes(target_ + L"\\second.txt"), Filler(300000, 2)) << c.what;
    EXPECT_EQ(Entries(target_), (std::vector<std::wstring>{L"first.txt", L"second.txt"})) << c.what;
  }
}

TEST_F(ExtractPackageTest, HostileNamesAreRefusedBeforeAnythingIsWritten) {
  // The subfolder must exist, or the names with "sub" would fail merely for want of a folder.
  ASSERT_TRUE(::CreateDirectoryW((target_ + L"\\sub").c_str(), nullptr));
  const char* names[] = {"..\\evil.txt", "../evil.txt", "sub\\evil.txt", "sub/evil.txt",
                         "C:evil.txt",   "evil.txt:ads", "..",          ".",
                         "CON",          "nul.txt",      "com1",        "CONIN$",
                         "evil.",        "evil ",        "ev\x01il",    "ev?il", "ev*il"};
  for (const char* name : names) {
    int count;
    EXPECT_FALSE(Extract(Record("ok.txt", "fine") + Record(name, "evil"), count)) << name;
    // ok.txt comes first and is counted; the refusal concerns only the record with the bad name.
    EXPECT_EQ(count, 1) << name;
    EXPECT_EQ(Entries(target_), (std::vector<std::wstring>{L"ok.txt", L"sub"})) << name;
    EXPECT_TRUE(Entries(target_ + L"\\sub").empty()) << name;
    EXPECT_EQ(Entries(scratch_.path()), (std::vector<std::wstring>{L"comps.pkg", L"out"})) << name;
  }
}

TEST_F(ExtractPackageTest, MissingArchiveOrFolderFails) {
  int count = 5;
  EXPECT_FALSE(ExtractPackage(scratch_ / L"missing.pkg", target_, count));
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(WriteBytes(scratch_ / L"comps.pkg", Record("a.txt", "a")));
  // Set again to a nonzero value, so that the 0 below must come from this second call.
  count = 5;
  EXPECT_FALSE(ExtractPackage(scratch_ / L"comps.pkg", scratch_ / L"no folder", count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(testing::FolderExists(scratch_ / L"no folder"));
}

TEST_F(ExtractPackageTest, FileThatCannotBeReplacedFailsAndKeepsItsContents) {
  // A file held open without sharing cannot be replaced.
  const std::wstring held = target_ + L"\\held.txt";
  ASSERT_TRUE(WriteBytes(held, "old"));
  HANDLE lock = ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  int count;
  // Kept in a variable so the handle is closed before the checks: opened with share mode 0, it
  // would also keep ReadBytes from opening the file.
  const bool result = Extract(Record("a.txt", "a") + Record("held.txt", "new") + Record("b.txt", "b"), count);
  ::CloseHandle(lock);
  EXPECT_FALSE(result);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ReadBytes(held), "old");
  // b.txt is absent because extraction stops at the held file instead of skipping it.
  EXPECT_EQ(Entries(target_), (std::vector<std::wstring>{L"a.txt", L"held.txt"}));
}

}  // namespace
}  // namespace qrl
