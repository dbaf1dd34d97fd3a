/*
 * Checks the path, folder and text helpers against real files and against what the system itself
 * reports. The fixture makes one file under long-named folders and keeps the path as built, the
 * stored long name with an upper-case drive, and the short form; its tests pass in other spellings
 * and expect the stored one back. The current folder and the installed text functions belong to
 * the whole process, so a test that changes either puts it back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>

#include "components/lib_functions.h"
#include "win/support/scratch_folder.h"
#include "win/support/system_names.h"

namespace qrl {
namespace {

using testing::ScratchFolder;
using testing::SystemLongName;
using testing::SystemShortName;

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// Restores the process's current folder when a test changed it.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard() {
    wchar_t buffer[MAX_PATH + 1];
    // The call fills the buffer before assign reads it, and returns the length without the closing
    // null.
    saved_.assign(buffer, ::GetCurrentDirectoryW(MAX_PATH + 1, buffer));
  }
  ~CurrentFolderGuard() { ::SetCurrentDirectoryW(saved_.c_str()); }

 private:
  std::wstring saved_;
};

TEST(TempDir, NamesAnExistingFolderEndingInBackslash) {
  std::wstring temp = TempDir();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), L'\\');
  EXPECT_TRUE(testing::FolderExists(temp));
}

TEST(CurrentDirSlash, AddsOneBackslashOnlyWhenMissing) {
  ScratchFolder scratch;
  // Declared after the scratch folder, so destroyed before it: the process has left that folder by
  // the time the scratch object goes. Windows does not delete a folder that is a process's current
  // one.
  CurrentFolderGuard guard;
  ASSERT_TRUE(::SetCurrentDirectoryW(scratch.path().c_str()));
  EXPECT_EQ(Lower(CurrentDirSlash()), Lower(scratch.path() + L"\\"));
  // A drive's root is the case where the system's own answer already ends in a backslash.
  ASSERT_TRUE(::SetCurrentDirectoryW(L"C:\\"));
  EXPECT_EQ(CurrentDirSlash(), L"C:\\");
}

// A file under two folders with long names, one with blanks, so that each
// component has an 8.3 form different from its long name.
class LongShortNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(::CreateDirectoryW((scratch_ / L"Long Folder Name").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((scratch_ / L"Long Folder Name\\SecondLevelFolder").c_str(), nullptr));
    file_ = scratch_ / L"Long Folder Name\\SecondLevelFolder\\Mixed Case File.text";
    ASSERT_TRUE(testing::WriteBytes(file_, "x"));
    // What the file system stores, drive in upper case, as LongPathName
    // must give it back.
    expectedLong_ = SystemLongName(file_);
    // The drive letter is changed by index next, so the name must hold more than the three
    // characters of a bare root.
    ASSERT_GT(expectedLong_.size(), 3u);
    expectedLong_[0] = static_cast<wchar_t>(std::towupper(expectedLong_[0]));
    shortForm_ = SystemShortName(file_);
    ASSERT_FALSE(shortForm_.empty());
  }

  ScratchFolder scratch_;
  std::wstring file_, expectedLong_, shortForm_;
};

TEST_F(LongShortNames, LongPathNameRestoresStoredNamesFromAnyForm) {
  CurrentFolderGuard guard;
  // The relative cases below start from this folder.
  ASSERT_TRUE(::SetCurrentDirectoryW((scratch_ / L"Long Folder Name").c_str()));
  std::wstring forwardSlashes = file_;
  for (auto& c : forwardSlashes) {
    if (c == L'\\') c = L'/';
  }
  struct Case {
    const char* what;
    std::wstring given;
  } cases[] = {
      {"short form in lower case", Lower(shortForm_)},
      {"long form in lower case", Lower(file_)},
      {"relative to the current folder", L"secondlevelfolder\\mixed case file.text"},
      {"with . and .. components", L".\\SecondLevelFolder\\..\\secondlevelfolder\\mixed case file.text"},
      {"forward slashes", forwardSlashes},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LongPathName(c.given), expectedLong_) << c.what;
  }
}

TEST_F(LongShortNames, ShortPathNameHasNoBlanksAndNamesTheSameFile) {
  std::wstring shortPath = ShortPathName(Lower(file_));
  ASSERT_FALSE(shortPath.empty());
  EXPECT_EQ(shortPath.find(L' '), std::wstring::npos) << shortPath;
  // Windows marks the short names it generates with a tilde, so this needs a volume that makes 8.3
  // names.
  EXPECT_NE(shortPath.find(L'~'), std::wstring::npos) << shortPath;
  // The path went in with a lower-case drive, so the capital comes from the function.
  EXPECT_TRUE(std::iswupper(shortPath[0]));
  EXPECT_EQ(LongPathName(shortPath), expectedLong_);
}

TEST_F(LongShortNames, FoldersAndMissingFilesGiveEmpty) {
  for (const std::wstring& name : {scratch_ / L"Long Folder Name", scratch_ / L"Long Folder Name\\",
                                   scratch_ / L"no such file.txt", std::wstring()}) {
    EXPECT_EQ(LongPathName(name), L"") << name;
    EXPECT_EQ(ShortPathName(name), L"") << name;
  }
}

TEST(ExeLongName, NamesThisTestProgram) {
  std::wstring exe = ExeLongName();
  ASSERT_GT(exe.size(), 3u);
  EXPECT_TRUE(std::iswupper(exe[0]));
  EXPECT_EQ(exe.substr(1, 2), L":\\");
  EXPECT_TRUE(testing::FileExists(exe));
  // Tied to the name of the built program: renaming the test executable means changing this too.
  EXPECT_EQ(Lower(exe.substr(exe.rfind(L'\\') + 1)), L"win_components_tests.exe");
}

TEST(IifVariant, ReturnsACopyOfTheChosenValue) {
  Variant text = std::wstring(L"sim");
  Variant number = std::int64_t{42};
  EXPECT_EQ(IifVariant(true, text, number), text);
  EXPECT_EQ(IifVariant(false, text, number), number);
  // The two choices may differ in type, and an empty Variant is a value like the others.
  EXPECT_EQ(IifVariant(false, 1.5, Variant{}), Variant{});
}

TEST(UseLocaleTextFunctions, TextEqualsAndUpperTextFollowTheSystem) {
  UseLocaleTextFunctions();
  // Greek lies beyond the core's own Latin mapping: only the system's
  // functions know its cases.
  const bool greekEqual = TextEquals(L"\u03B1\u03B2\u03B3", L"\u0391\u0392\u0393");
  const std::wstring greekUpper = UpperText(L"\u03B1\u03B2\u03B3");
  const bool portugueseEqual = TextEquals(L"A\u00E7\u00E3o", L"A\u00C7\u00C3O");
  const bool different = TextEquals(L"Delphi", L"Delphi7");
  const bool empty = TextEquals(L"", L"");
  // The results are held in locals and the core functions put back first, so the last check below
  // sees the core mapping again.
  SetLocaleTextFunctions(nullptr, nullptr);
  EXPECT_TRUE(greekEqual);
  EXPECT_EQ(greekUpper, L"\u0391\u0392\u0393");
  EXPECT_TRUE(portugueseEqual);
  EXPECT_FALSE(different);
  EXPECT_TRUE(empty);
  EXPECT_FALSE(TextEquals(L"\u03B1", L"\u0391")) << "the core mapping is back";
}

}  // namespace
}  // namespace qrl
