/*
 * Runs the file finder over a small tree of real files and checks which files it reports, in what
 * order, and which folders it enters. The fixture builds the tree, points the finder at it and
 * hooks its callbacks, so that entered folders are recorded and message-processing calls are
 * counted. Tests then change options, mask, limit or callbacks before calling Execute, and read
 * the results from Files. The FindFileOptions tests need no tree: they check the attribute mask,
 * the matching rule and the stored folder by tables of cases.
 */
#include "components/find_file.h"

#include "win/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace qrl {
namespace {

using testing::ScratchFolder;
using testing::WriteBytes;

// root: plain.txt, second.txt, ro.txt (read-only), hid.txt (hidden),
// sys.txt (system); sub\b.txt; sub\deep\c.txt;
// hidden\h.txt inside a hidden folder.
struct FindFileTest : ::testing::Test {
  ScratchFolder root;
  // Grows over successive searches, since only a test that clears it starts it again; the same
  // holds for the pump count.
  std::vector<std::wstring> dirs_seen;
  int pumps = 0;
  TQzFindFile finder{nullptr};

  void SetUp() override {
    ::CreateDirectoryW((root / L"sub").c_str(), nullptr);
    ::CreateDirectoryW((root / L"sub\\deep").c_str(), nullptr);
    ::CreateDirectoryW((root / L"hidden").c_str(), nullptr);
    struct File {
      const wchar_t* name;
      DWORD attributes;
    };
    const File files[] = {{L"plain.txt", FILE_ATTRIBUTE_ARCHIVE},    {L"second.txt", FILE_ATTRIBUTE_NORMAL},
                          {L"ro.txt", FILE_ATTRIBUTE_READONLY},      {L"hid.txt", FILE_ATTRIBUTE_HIDDEN},
                          {L"sys.txt", FILE_ATTRIBUTE_SYSTEM},
                          {L"sub\\b.txt", FILE_ATTRIBUTE_ARCHIVE},   {L"sub\\deep\\c.txt", FILE_ATTRIBUTE_ARCHIVE},
                          {L"hidden\\h.txt", FILE_ATTRIBUTE_ARCHIVE}};
    for (const auto& f : files) {
      ASSERT_TRUE(WriteBytes(root / f.name, "x"));
      // Attributes are set after the contents are written, because a read-only file could not be
      // opened for writing. The call replaces the whole set, so hid.txt ends up hidden without the
      // archive bit.
      ASSERT_TRUE(::SetFileAttributesW((root / f.name).c_str(), f.attributes));
    }
    ASSERT_TRUE(::SetFileAttributesW((root / L"hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
    finder.SetInitialDir(root.path());
    finder.SetFileToSearch(L"*.txt");
    finder.OnSearchDir = [this](ui::Component*, const std::wstring& d) { dirs_seen.push_back(d); };
    // Counts the calls instead of handling any messages, which lets tests check how often the
    // finder gives the application a turn.
    finder.ProcessMessages = [this] { ++pumps; };
  }
  // Results without the folder part.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    // Works with and without foIncludePath: when there is no backslash, npos + 1 wraps to 0 and
    // the whole string is kept.
    for (auto& f : finder.Files().Strings()) names.push_back(f.substr(f.find_last_of(L'\\') + 1));
    return names;
  }
  // A set, because the order in which the file system lists entries is not fixed. Order and
  // repeats are lost here, so tests that need them use Names or the count.
  std::set<std::wstring> Found() const {
    auto v = Names();
    return {v.begin(), v.end()};
  }
};

// The base 0x20A0 is archive 0x20, normal 0x80 and not-content-indexed 0x2000. Read-only adds 1,
// hidden 2 and system 4, giving 0x20A7 for all options; the path and recursion options add no
// bits.
TEST(FindFileOptions, AttributeMaskFollowsTheOptions) {
  struct Case {
    TQzFindOptions options;
    std::uint32_t mask;
  };
  const Case cases[] = {{0, 0x20A0},
                        {foIncludePath | foRecursiveDir, 0x20A0},
                        {foReadOnlyFiles, 0x20A1},
                        {foHiddenFiles, 0x20A2},
                        {foSysFiles, 0x20A4},
                        {foAllFindOptions, 0x20A7}};
  for (const auto& c : cases) EXPECT_EQ(FindAttrMask(c.options), c.mask) << int(c.options);
  TQzFindFile f(nullptr);
  EXPECT_EQ(f.GetOptions(), foAllFindOptions);
  EXPECT_EQ(f.GetMaxFiles(), 0);
}

// Exactly one separator goes, even when two are given, and a lone separator leaves an empty
// string.
TEST(FindFileOptions, InitialDirDropsOneTrailingSeparator) {
  struct Case {
    const wchar_t* in;
    const wchar_t* stored;
  };
  const Case cases[] = {{L"C:\\", L"C:"}, {L"C:\\\\", L"C:\\"}, {L"", L""}, {L"C:\\Temp", L"C:\\Temp"}, {L"\\", L""}};
  for (const auto& c : cases) {
    TQzFindFile f(nullptr);
    f.SetInitialDir(c.in);
    EXPECT_EQ(f.GetInitialDir(), c.stored) << c.in;
  }
}

// The cases follow one rule: a file matches when it has no attribute outside the mask. Archive
// with temporary is 0x120, and 0x100 is not in 0x20A7, so it fails even with all options;
// read-only with archive is 0x21 and passes. A directory's 0x10 is outside the mask too.
TEST(FindFileOptions, EntryMatchesOnlyWithinTheMask) {
  struct Case {
    std::uint32_t attributes;
    std::uint32_t mask;
    bool matches;
  };
  const std::uint32_t plain = FindAttrMask(0), all = FindAttrMask(foAllFindOptions);
  const Case cases[] = {{FILE_ATTRIBUTE_ARCHIVE, plain, true},
                        {FILE_ATTRIBUTE_NORMAL, plain, true},
                        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, plain, true},
                        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY, all, false},
                        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_COMPRESSED, all, false},
                        {FILE_ATTRIBUTE_ENCRYPTED, all, false},
                        {FILE_ATTRIBUTE_READONLY, plain, false},
                        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, all, true},
                        {FILE_ATTRIBUTE_HIDDEN, plain, false},
                        {FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN, all, true},
                        {FILE_ATTRIBUTE_DIRECTORY, all, false}};
  for (const auto& c : cases) EXPECT_EQ(FindFileMatches(c.attributes, c.mask), c.matches) << std::hex << c.attributes;
}

TEST_F(FindFileTest, AllOptionsFindEveryFileDepthFirst) {
  ASSERT_TRUE(finder.Execute());
  EXPECT_EQ(Found(), (std::set<std::wstring>{L"plain.txt", L"second.txt", L"ro.txt", L"hid.txt", L"sys.txt",
                                             L"b.txt", L"c.txt", L"h.txt"}));
  // A folder's own files come before those of its subfolders, and a subfolder
  // is finished before the next one starts.
  auto files = Names();
  // Position in the results. A missing name would give the list's size, but the comparison above
  // has already checked that the names are there.
  auto at = [&](const wchar_t* n) { return std::find(files.begin(), files.end(), n) - files.begin(); };
  for (const wchar_t* own : {L"plain.txt", L"second.txt", L"ro.txt", L"hid.txt", L"sys.txt"}) {
    EXPECT_LT(at(own), at(L"b.txt"));
    EXPECT_LT(at(own), at(L"h.txt"));
  }
  // b.txt is the only file of sub, so c.txt from sub\deep must come right behind it, whether sub
  // or the hidden folder is walked first.
  EXPECT_EQ(at(L"c.txt"), at(L"b.txt") + 1);
  EXPECT_EQ(dirs_seen.size(), 4u);
  EXPECT_EQ(dirs_seen[0], root.path());
  auto sub = std::find(dirs_seen.begin(), dirs_seen.end(), root / L"sub");
  ASSERT_NE(sub, dirs_seen.end());
  EXPECT_EQ(*(sub + 1), root / L"sub\\deep");
}

// Options govern folders as well as files. h.txt is not hidden itself, yet without foHiddenFiles
// its folder is not entered and it is not found: 3 folders instead of 4. Without foRecursiveDir
// only the root is searched.
TEST_F(FindFileTest, OptionsLeaveOutHiddenSystemAndReadOnly) {
  struct Case {
    TQzFindOptions options;
    std::set<std::wstring> files;
    size_t folders;
  };
  const Case cases[] = {
      {foRecursiveDir | foReadOnlyFiles | foSysFiles,
       {L"plain.txt", L"second.txt", L"ro.txt", L"sys.txt", L"b.txt", L"c.txt"}, 3},
      {foRecursiveDir | foHiddenFiles, {L"plain.txt", L"second.txt", L"hid.txt", L"b.txt", L"c.txt", L"h.txt"}, 4},
      {foHiddenFiles | foSysFiles | foReadOnlyFiles, {L"plain.txt", L"second.txt", L"ro.txt", L"hid.txt", L"sys.txt"}, 1},
  };
  for (const auto& c : cases) {
    // Cleared by hand for each case, while the finder empties its own results at the start of a
    // search.
    dirs_seen.clear();
    finder.SetOptions(c.options);
    EXPECT_TRUE(finder.Execute());
    EXPECT_EQ(Found(), c.files) << int(c.options);
    EXPECT_EQ(dirs_seen.size(), c.folders) << int(c.options);
  }
}

TEST_F(FindFileTest, IncludePathPrefixesTheFolder) {
  finder.SetOptions(foIncludePath | foRecursiveDir);
  ASSERT_TRUE(finder.Execute());
  auto files = finder.Files().Strings();
  EXPECT_EQ(std::set<std::wstring>(files.begin(), files.end()), (std::set<std::wstring>{root / L"plain.txt", root / L"second.txt", root / L"sub\\b.txt",
                                             root / L"sub\\deep\\c.txt"}));
}

// Ten files match but the search ends at three, before any subfolder is entered. Reaching the
// limit still counts as success, unlike an abort, which makes Execute return false.
TEST_F(FindFileTest, MaxFilesStopsBeforeTheSubfolders) {
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(WriteBytes(root / (L"ten" + std::to_wstring(i) + L".dat"), "x"));
  finder.SetFileToSearch(L"*.dat");
  finder.SetMaxFiles(3);
  ASSERT_TRUE(finder.Execute());
  EXPECT_EQ(finder.Files().Count(), 3);
  EXPECT_EQ(dirs_seen, std::vector<std::wstring>{root.path()});
}

TEST_F(FindFileTest, AbortFromOnFoundKeepsTheFirstFile) {
  int found = 0;
  finder.OnFound = [&](ui::Component* sender, const std::wstring&) {
    ++found;
    // The sender is the finder itself, so the handler can stop the search from inside the
    // callback. The file being reported stays in the results.
    static_cast<TQzFindFile*>(sender)->Abort();
  };
  EXPECT_FALSE(finder.Execute());
  EXPECT_EQ(finder.Files().Count(), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(finder.Aborted());
  EXPECT_EQ(dirs_seen.size(), 1u);
  // The next search starts afresh.
  finder.OnFound = nullptr;
  EXPECT_TRUE(finder.Execute());
  EXPECT_FALSE(finder.Aborted());
  // Eight, not nine: the file kept from the aborted search is gone before the new one adds its
  // own.
  EXPECT_EQ(finder.Files().Count(), 8);
}

TEST_F(FindFileTest, AbortWhileMessagesAreProcessed) {
  // A Cancel button's click arrives through the message pump.
  finder.ProcessMessages = [this] {
    // The first call is for the root folder and the next two for its first two entries, so at most
    // two files can have been added by the time of the abort.
    if (++pumps == 3) finder.Abort();
  };
  EXPECT_FALSE(finder.Execute());
  EXPECT_LE(finder.Files().Count(), 2);
  EXPECT_EQ(pumps, 3) << "nothing is examined after the abort";
}

TEST_F(FindFileTest, MessagesAreProcessedPerFolderAndPerEntry) {
  // Read-only, hidden and system files do not match here, yet they count as examined: all five
  // root entries get a call though only two are reported.
  finder.SetOptions(foRecursiveDir);  // plain.txt, second.txt, b.txt, c.txt match
  ASSERT_TRUE(finder.Execute());
  // 3 folders entered; entries examined: 5 in root, 1 in sub, 1 in deep.
  EXPECT_EQ(pumps, 3 + 7);
}

TEST_F(FindFileTest, EmptyMaskFindsNothingButWalksEveryFolder) {
  // Walking folders does not depend on the file mask, so all four are still reported when no file
  // name can match.
  finder.SetFileToSearch(L"");
  ASSERT_TRUE(finder.Execute());
  EXPECT_EQ(finder.Files().Count(), 0);
  EXPECT_EQ(std::set<std::wstring>(dirs_seen.begin(), dirs_seen.end()),
            (std::set<std::wstring>{root.path(), root / L"sub", root / L"sub\\deep", root / L"hidden"}));
}

TEST_F(FindFileTest, MissingFolderFindsNothing) {
  finder.SetInitialDir(root / L"nowhere");
  // A folder that does not exist is an empty search, not a failure: Execute still returns true.
  EXPECT_TRUE(finder.Execute());
  EXPECT_EQ(finder.Files().Count(), 0);
}

TEST(FindFileDrive, DriveRootIsSearchedWithOneSeparator) {
  std::wstring name = L"qrl_find_" + std::to_wstring(::GetCurrentProcessId()) + L".tst";
  ASSERT_TRUE(WriteBytes(L"C:\\" + name, "x"));
  TQzFindFile f(nullptr);
  f.ProcessMessages = [] {};
  f.SetInitialDir(L"C:\\");
  f.SetFileToSearch(name);
  // Leaving out foRecursiveDir keeps the search in the root instead of walking the whole drive.
  f.SetOptions(foIncludePath);
  // The result is saved so that the file can be deleted before anything is checked.
  bool ok = f.Execute();
  ::DeleteFileW((L"C:\\" + name).c_str());
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.Files().Strings(), std::vector<std::wstring>{L"C:\\" + name});
}

}  // namespace
}  // namespace qrl
