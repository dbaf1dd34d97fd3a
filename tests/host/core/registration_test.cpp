/*
 * Checks the text values that register the library with an IDE: the folder entry, the search path
 * it is merged into, the keys that hold that path, and the palette values. Each function takes the
 * present text and the IDE version and returns the new text, so the tests are tables of inputs and
 * expected strings. The version decides the macro, the number of keys and the form of a palette
 * name.
 */
#include "core/registration.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// In these rows versions 4 and 7 get $(DELPHI), 9 and 11 get $(BDS), and 12 and later keep the
// full path with doubled backslashes collapsed. A folder outside the root is left alone, doubled
// backslashes included. An empty root needs its own handling, since it is a prefix of every path.
TEST(Registration, LibraryEntryUsesTheIdeMacroInsideTheIdeFolder) {
  struct Case {
    int version;
    const wchar_t* installDir;
    const wchar_t* rootDir;
    const wchar_t* entry;
  };
  const Case cases[] = {
      {7, L"C:\\D7\\QRLComps", L"C:\\D7", L"$(DELPHI)\\QRLComps"},
      {7, L"C:\\D7\\QRLComps", L"C:\\D7\\", L"$(DELPHI)\\QRLComps"},
      {7, L"c:\\d7\\QRLComps", L"C:\\D7", L"$(DELPHI)\\QRLComps"},  // any letter case
      {7, L"C:\\D7Lib", L"C:\\D7", L"$(DELPHI)\\Lib"},              // a plain prefix test
      {4, L"C:\\D4\\A\\\\B", L"C:\\D4", L"$(DELPHI)\\A\\B"},        // every "\\" collapses
      {7, L"C:\\D7", L"C:\\D7", L"$(DELPHI)\\"},
      {9, L"C:\\BDS\\3.0\\QRL", L"C:\\BDS\\3.0", L"$(BDS)\\QRL"},
      {11, L"C:\\BDS\\5.0\\QRL", L"C:\\BDS\\5.0\\", L"$(BDS)\\QRL"},
      {12, L"C:\\RAD\\QRL", L"C:\\RAD", L"C:\\RAD\\QRL"},
      {14, L"C:\\RAD\\QRL", L"C:\\RAD", L"C:\\RAD\\QRL"},
      {16, L"C:\\RAD\\\\QRL", L"C:\\RAD", L"C:\\RAD\\QRL"},
      {3, L"C:\\D3\\QRL", L"C:\\D3", L"C:\\D3\\QRL"},               // version 3: as it is
      {7, L"D:\\Other\\QRL", L"C:\\D7", L"D:\\Other\\QRL"},          // outside: untouched
      {7, L"D:\\A\\\\B", L"C:\\D7", L"D:\\A\\\\B"},
      {7, L"C:\\D", L"C:\\D7", L"C:\\D"},
      {7, L"C:\\QRL", L"", L"C:\\QRL"},                             // unknown IDE folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << testing::PrintToString(std::wstring(c.installDir)));
    EXPECT_EQ(LibraryEntry(c.version, c.installDir, c.rootDir), c.entry);
  }
}

// The entry is compared with whole tokens between semicolons, so "C:\Q\Sub" does not count as
// "C:\Q". A path that already ends in ";" gets no second one.
TEST(Registration, SearchPathGetsTheEntryOnce) {
  struct Case {
    const wchar_t* current;
    const wchar_t* entry;
    const wchar_t* merged;  // nullptr: nothing to write
  };
  const Case cases[] = {
      {L"A;B", L"C:\\Q", L"A;B;C:\\Q"},
      {L"A;B;", L"C:\\Q", L"A;B;C:\\Q"},
      {L"", L"C:\\Q", L";C:\\Q"},
      {L"A;c:\\q;B", L"C:\\Q", nullptr},  // any letter case
      {L"C:\\Q", L"C:\\Q", nullptr},
      {L"A; C:\\Q", L"C:\\Q", L"A; C:\\Q;C:\\Q"},  // tokens are not trimmed
      {L"C:\\Q\\Sub;C:\\", L"C:\\Q", L"C:\\Q\\Sub;C:\\;C:\\Q"},
      {L";", L"C:\\Q", L";C:\\Q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.current)));
    const auto merged = MergeSearchPath(c.current, c.entry);
    if (c.merged) {
      ASSERT_TRUE(merged.has_value());
      EXPECT_EQ(*merged, c.merged);
    } else {
      // The message is built only when the expectation fails, that is when `merged` has a value to
      // dereference.
      EXPECT_FALSE(merged.has_value()) << testing::PrintToString(*merged);
    }
  }
}

TEST(Registration, SearchPathKeysIncludeThePlatformKeyForXE2) {
  EXPECT_EQ(SearchPathKeys(14), std::vector<std::wstring>{L"Library"});
  EXPECT_EQ(SearchPathKeys(16), (std::vector<std::wstring>{L"Library", L"Library\\Win32"}));
}

// Versions 6 and 7 write "unit.class;", the others here the class alone. The existing text is
// trimmed and closed with ";" even when nothing is added, as "TBar" on another page shows.
TEST(Registration, PaletteValues) {
  const std::vector<PaletteComponent> foo{{L"XFoo", L"TFoo", L"Add", true}};
  struct Case {
    const wchar_t* existing;
    const wchar_t* page;
    int version;
    const wchar_t* value;
  };
  const Case cases[] = {
      {L"", L"Add", 6, L"XFoo.TFoo;"},
      {L"", L"Add", 7, L"XFoo.TFoo;"},
      {L"", L"Add", 9, L"TFoo;"},
      {L"", L"Add", 5, L"TFoo;"},
      {L"  TBar  ", L"Add", 14, L"TBar;TFoo;"},
      {L"TBar;", L"Add", 14, L"TBar;TFoo;"},
      {L"TFooEx;", L"Add", 14, L"TFooEx;"},   // a name inside another counts as present
      {L"tfoo;", L"Add", 14, L"tfoo;TFoo;"},  // the name search counts letter case
      {L"", L"add", 14, L""},                 // so does the page
      {L"", L"Std", 14, L""},
      {L"TBar", L"Std", 14, L"TBar;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << testing::PrintToString(std::wstring(c.existing)));
    EXPECT_EQ(BuildPaletteValue(c.existing, c.page, c.version, foo), c.value);
  }
}

TEST(Registration, PaletteTakesCheckedComponentsOfThePageInOrder) {
  const std::vector<PaletteComponent> comps{
      {L"XGrid", L"TGrid", L"Std", true},   {L"XEdit", L"TEdit", L"Std", false},
      {L"XDb", L"TDbThing", L"DB", true},  {L"XLab", L"TLab", L"Std", true},
      {L"XLab2", L"TLab", L"Std", true},  // the same name again is not added twice
  };
  // The search for a present name uses the class without its unit: "XLab2.TLab" is not in the text
  // yet, but "TLab" is, so XLab2 is left out.
  EXPECT_EQ(BuildPaletteValue(L"", L"Std", 7, comps), L"XGrid.TGrid;XLab.TLab;");
  // "TGridEx" contains "TGrid", so the grid is skipped and only TLab is added.
  EXPECT_EQ(BuildPaletteValue(L"TGridEx;", L"Std", 14, comps), L"TGridEx;TLab;");
  EXPECT_EQ(BuildPaletteValue(L"", L"DB", 14, comps), L"TDbThing;");
  std::vector<std::wstring> names;
  // The order of PaletteSuffixes is part of what is checked.
  for (const auto* s : PaletteSuffixes) names.push_back(PaletteValueName(s));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"QRL Std", L"QRL Add", L"QRL DB", L"QRL Vis",
                                              L"QRL Ext"}));
}

}  // namespace
}  // namespace qrl
