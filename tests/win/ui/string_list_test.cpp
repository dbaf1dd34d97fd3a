/*
 * Checks a list of strings in memory and its loading from and saving to text files. The first
 * tests cover splitting and joining text, sorted order, lookup, name=value lines and change
 * notices. The file tests work on raw bytes in a scratch folder, so encodings and line ends are
 * compared exactly as they lie on disk. Counting the folder's entries then shows whether a save
 * left something behind.
 */
#include "ui/file_io.h"
#include "ui/string_list.h"

#include "win/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace qrl::ui {
namespace {

using ::qrl::testing::EntryCount;
using ::qrl::testing::ReadBytes;
using ::qrl::testing::ScratchFolder;
using ::qrl::testing::WriteBytes;

TEST(StringList, TextSplitsAtEveryLineEndAndJoinsWithCrLf) {
  StringList list;
  list.SetText(L"a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(list.Strings(), (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"", L"e"}));
  // Joining puts a line end after the last line too, so the text is not returned as it was given.
  // In return, a single final line end, as in the last case here, adds no empty line.
  EXPECT_EQ(list.GetText(), L"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
  list.SetText(L"");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetText(), L"");
  list.SetText(L"only\r\n");
  EXPECT_EQ(list.Count(), 1);
}

TEST(StringList, SortedListKeepsCaseInsensitiveOrder) {
  StringList list;
  list.SetSorted(true);
  for (const wchar_t* s : {L"delta", L"Bravo", L"alpha", L"Charlie", L"ALPHA"}) list.Add(s);
  // alpha and ALPHA compare as equal, yet both are kept by default, with the later one placed
  // after the earlier.
  EXPECT_EQ(list.Strings(), (std::vector<std::wstring>{L"alpha", L"ALPHA", L"Bravo", L"Charlie", L"delta"}));
  // Putting or inserting at a chosen index could break the order, so a sorted list refuses both.
  EXPECT_THROW(list.Put(0, L"zulu"), std::logic_error);
  EXPECT_THROW(list.Insert(0, L"zulu"), std::logic_error);

  list.SetDuplicates(Duplicates::Ignore);
  // Ignore returns the index of the entry already there, Bravo at 2, and adds nothing.
  EXPECT_EQ(list.Add(L"bravo"), 2);
  EXPECT_EQ(list.Count(), 5);
  list.SetDuplicates(Duplicates::Error);
  EXPECT_THROW(list.Add(L"CHARLIE"), std::invalid_argument);
  EXPECT_EQ(list.Count(), 5);
}

TEST(StringList, IndexOfIgnoresCaseAndKeepsObjects) {
  StringList list;
  int a = 1, b = 2;
  list.Add(L"Ação", &a);
  list.Add(L"Files", &b);
  EXPECT_EQ(list.IndexOf(L"AÇÃO"), 0);
  EXPECT_EQ(list.IndexOf(L"files"), 1);
  // The whole string has to match; a prefix is not enough.
  EXPECT_EQ(list.IndexOf(L"file"), -1);
  EXPECT_EQ(list.GetItemObject(1), &b);
  EXPECT_EQ(list.IndexOfObject(&a), 0);
  list.Exchange(0, 1);
  // An exchange moves each object along with its string.
  EXPECT_EQ(list.GetItemObject(0), &b);
  EXPECT_THROW(list.Get(2), std::out_of_range);
  EXPECT_THROW(list.Delete(-1), std::out_of_range);
}

TEST(StringList, NamesAndValues) {
  StringList list;
  list.Add(L"Version=7");
  list.Add(L"Name=QRL=Lib");
  // The name ends at the first equals sign; later ones belong to the value.
  EXPECT_EQ(list.GetValue(L"name"), L"QRL=Lib");
  EXPECT_EQ(list.GetName(0), L"Version");
  list.SetValue(L"VERSION", L"9");
  // The line is rewritten with the name as the caller spelled it, but stays in its place.
  EXPECT_EQ(list.Get(0), L"VERSION=9");
  list.SetValue(L"Name", L"");
  // Setting an empty value removes the line, so a name with an empty value can't be stored this
  // way.
  EXPECT_EQ(list.Count(), 1);
  list.SetValue(L"New", L"x");
  EXPECT_EQ(list.Get(1), L"New=x");
}

TEST(StringList, OnChangeFiresOncePerOperation) {
  StringList list;
  int changes = 0;
  list.SetOnChange([&] { ++changes; });
  list.SetText(L"a\r\nb\r\nc");
  list.Add(L"d");
  list.Delete(0);
  // Setting three lines at once counts as one change, then one for Add and one for Delete.
  EXPECT_EQ(changes, 3);
}

TEST(StringList, LoadDetectsByteOrderMarks) {
  ScratchFolder dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::wstring> lines;
  };
  // The UTF-16 samples contain zero bytes, so their lengths are given: 2 for the mark plus 5 units
  // of 2 bytes makes 12. The ansi case has no mark and expects a system code page such as
  // Windows-1252, where byte 0x80 is the euro sign.
  const Case cases[] = {
      {"utf-8", "\xEF\xBB\xBF" "a\xC3\xA7\xC3\xA3o\r\nb", {L"a\u00E7\u00E3o", L"b"}},
      {"utf-16le", std::string("\xFF\xFE" "a\0\xE7\0\r\0\n\0b\0", 12), {L"a\u00E7", L"b"}},
      {"utf-16be", std::string("\xFE\xFF\0a\0\xE7\0\n\0b", 10), {L"a\u00E7", L"b"}},
      {"ansi", "a\xE7\xE3o\r\n\x80", {L"a\u00E7\u00E3o", L"\u20AC"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    std::wstring path = dir / L"in.txt";
    WriteBytes(path, c.bytes);
    StringList list;
    // Loading must replace the old contents, even when the file is empty.
    list.Add(L"stale");
    list.LoadFromFile(path);
    EXPECT_EQ(list.Strings(), c.lines) << c.what;
  }
  StringList list;
  EXPECT_THROW(list.LoadFromFile(dir / L"missing.txt"), FileError);
}

TEST(StringList, SaveWritesAnsiWithCrLfAndLeavesNoTemporaryFile) {
  ScratchFolder dir;
  std::wstring path = dir / L"out.cfg";
  // A longer old file would leave its tail behind if the save merely overwrote the start.
  WriteBytes(path, "old content that is longer than the new one");
  StringList list;
  list.Add(L"a\u00E7\u00E3o");
  list.Add(L"x\u20AC");
  list.SaveToFile(path);
  EXPECT_EQ(ReadBytes(path), "a\xE7\xE3o\r\nx\x80\r\n");
  EXPECT_EQ(EntryCount(dir.path()), 1);

  StringList back;
  // The saved file has no byte order mark, so it is read back as ANSI and must give the same
  // lines.
  back.LoadFromFile(path);
  EXPECT_EQ(back.Strings(), list.Strings());
}

TEST(StringList, FailedSaveKeepsTheOldFileWhole) {
  ScratchFolder dir;
  StringList list;
  list.Add(L"new");

  std::wstring readonly = dir / L"readonly.txt";
  WriteBytes(readonly, "old\r\n");
  ASSERT_TRUE(::SetFileAttributesW(readonly.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(list.SaveToFile(readonly), FileError);
  EXPECT_EQ(ReadBytes(readonly), "old\r\n");

  std::wstring locked = dir / L"locked.txt";
  WriteBytes(locked, "old\r\n");
  // Share mode 0 keeps others from opening the file while this handle lives. That includes the
  // test itself, so the contents are checked after the handle is closed.
  HANDLE h = ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_THROW(list.SaveToFile(locked), FileError);
  ::CloseHandle(h);
  EXPECT_EQ(ReadBytes(locked), "old\r\n");

  // The two entries are readonly.txt and locked.txt.
  EXPECT_EQ(EntryCount(dir.path()), 2) << "no temporary file may stay behind";
  EXPECT_THROW(list.SaveToFile(dir / L"no\\such\\folder.txt"), FileError);
}

}  // namespace
}  // namespace qrl::ui
