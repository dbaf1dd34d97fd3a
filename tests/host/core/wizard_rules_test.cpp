/*
 * The decisions behind the install wizard are tested here as plain functions, without a window.
 * They cover what each page needs on arrival, when the next button is enabled, whether the setup
 * may start, which folders are accepted, and how texts and component lists are built. Most tests
 * run a table of inputs and expected answers. The component list needs two calls in order:
 * SortedComponentItems gives the shown order, then MapItemsToEntries leads back to the original
 * entries.
 */
#include "core/wizard_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qrl {
namespace {

TEST(WizardRules, PageArrivals) {
  struct Case {
    int page;
    const wchar_t* subtitle;
    // The last two say which condition the page puts on the next button: the licence accepted, or
    // at least one component checked.
    bool back, last, agreement, checkedItem;
  };
  const Case cases[] = {
      {0, L"PageWelcome", false, false, false, false},
      {1, L"PageLicense", true, false, true, false},
      {2, L"PageDestination", true, false, false, false},
      {3, L"PageComponents", true, false, false, true},
      {4, L"PageSummary", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const PageArrival a = ArriveAtPage(c.page);
    EXPECT_STREQ(a.subtitleKey, c.subtitle);
    EXPECT_EQ(a.backEnabled, c.back);
    EXPECT_EQ(a.isLast, c.last);
    EXPECT_EQ(a.requireAgreement, c.agreement);
    EXPECT_EQ(a.requireCheckedItem, c.checkedItem);
  }
}

TEST(WizardRules, NextButtonNeedsAgreementAndACheckedComponent) {
  // The second argument is the agreement and the third the checked component. Each page looks only
  // at its own condition, and the welcome and summary pages at neither.
  EXPECT_FALSE(NextEnabled(kPageLicense, false, true));
  EXPECT_TRUE(NextEnabled(kPageLicense, true, false));
  EXPECT_FALSE(NextEnabled(kPageComponents, true, false));
  EXPECT_TRUE(NextEnabled(kPageComponents, false, true));
  EXPECT_TRUE(NextEnabled(kPageWelcome, false, false));
  EXPECT_TRUE(NextEnabled(kPageSummary, false, false));
}

TEST(WizardRules, StartChecksInOrder) {
  struct Case {
    int version;
    size_t files, names;
    const wchar_t* root;
    bool package;
    StartCheck expected;
  };
  // The first failing check decides, so a row may fail several. Version 8 has no root either, yet
  // reports the descriptor, and version 12 lacks both IDE and package but reports the IDE. Zero
  // files or zero names alone are enough to call the descriptor damaged.
  const Case cases[] = {
      {14, 1, 1, L"C:\\D", true, StartCheck::Ok},
      {0, 0, 0, L"", false, StartCheck::DescriptorDamaged},  // no descriptor read
      {2, 1, 1, L"C:\\D", true, StartCheck::DescriptorDamaged},
      {17, 1, 1, L"C:\\D", true, StartCheck::DescriptorDamaged},
      {8, 1, 1, L"", true, StartCheck::DescriptorDamaged},  // no IDE has this number
      {13, 1, 1, L"C:\\D", true, StartCheck::DescriptorDamaged},
      {14, 0, 1, L"C:\\D", true, StartCheck::DescriptorDamaged},
      {14, 1, 0, L"C:\\D", true, StartCheck::DescriptorDamaged},
      {12, 1, 1, L"", false, StartCheck::IdeMissing},  // before the package check
      {3, 1, 1, L"C:\\D", false, StartCheck::PackageMissing},
      {16, 2, 2, L"C:\\D", true, StartCheck::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(CheckStart(c.version, c.files, c.names, c.root, c.package), c.expected);
  }
}

TEST(WizardRules, AcceptedInstallFolders) {
  struct Case {
    const wchar_t* path;
    bool ok;
  };
  // A path must start with a drive letter, a colon and a backslash, which rules out relative,
  // drive-relative and network paths. One trailing backslash is accepted, a doubled one is not. A
  // part ending in a dot or a space is refused because Windows drops such endings, and the folder
  // created would have another name.
  const Case cases[] = {
      {L"C:\\Vantora\\QRLComps\\D14", true},
      {L"d:\\Pasta com espaço\\Ação", true},
      {L"C:\\", true},
      {L"C:\\Lib\\", true},
      {L"", false},
      {L"C:", false},
      {L"C:Lib", false},
      {L"Lib\\D14", false},
      {L"\\Lib", false},
      {L"\\\\server\\share\\Lib", false},
      {L"1:\\Lib", false},
      {L"C:\\Lib\\a*b", false},
      {L"C:\\Lib\\a?b", false},
      {L"C:\\Lib\\a|b", false},
      {L"C:\\Lib\\a\"b", false},
      {L"C:\\Lib\\a<b>", false},
      {L"C:\\Lib/x", false},
      {L"C:\\Lib\\x:y", false},
      {L"C:\\Lib\\a\tb", false},
      {L"C:\\Lib\\\\x", false},
      {L"C:\\Lib\\..\\x", false},
      {L"C:\\Lib\\x.", false},
      {L"C:\\Lib \\x", false},
  };
  for (const Case& c : cases) {
    // The narrowed copy only labels a failure; the wide path is what gets judged.
    SCOPED_TRACE(std::string(c.path, c.path + std::wstring(c.path).size()));
    EXPECT_EQ(IsAcceptableInstallDir(c.path), c.ok);
  }
}

TEST(WizardRules, PlaceholdersFilledInOrder) {
  EXPECT_EQ(FillPlaceholders(L"Package: %s para Delphi %s.", {L"Personalizado", L"2010"}),
            L"Package: Personalizado para Delphi 2010.");
  // An argument holding %s is not filled again.
  EXPECT_EQ(FillPlaceholders(L"[%s][%s]", {L"%s", L"b"}), L"[%s][b]");
  // A mark without an argument stays as written, and a surplus argument is ignored.
  EXPECT_EQ(FillPlaceholders(L"%s and %s", {L"one"}), L"one and %s");
  EXPECT_EQ(FillPlaceholders(L"no marks", {L"x"}), L"no marks");
  EXPECT_EQ(FillPlaceholders(L"Local:\r\n%s\r\n\r\nComp:\r\n%s\r\n", {L"C:\\D", L"A;B;"}),
            L"Local:\r\nC:\\D\r\n\r\nComp:\r\nA;B;\r\n");
}

TEST(WizardRules, CheckedNamesJoined) {
  // Each name is followed by ";", the last included, so an empty result means that nothing was
  // checked.
  EXPECT_EQ(JoinCheckedNames({L"A", L"B", L"C"}, {true, false, true}), L"A;C;");
  EXPECT_EQ(JoinCheckedNames({L"A", L"B"}, {false, false}), L"");
}

TEST(WizardRules, SortedItemsMapBackToTheirEntries) {
  const std::vector<std::wstring> names = {L"QzPanel", L"QzButton", L"qzEdit", L"QzAbc"};
  const std::vector<std::wstring> items = SortedComponentItems(names);
  // Sorted without regard to case. By character codes "qzEdit" would come last, as small letters
  // follow capitals.
  EXPECT_EQ(items, (std::vector<std::wstring>{L"QzAbc", L"QzButton", L"qzEdit", L"QzPanel"}));
  // QzAbc is shown first but was entry 3, so the first number is 3. Checks made in the sorted list
  // need this to reach the right entry.
  EXPECT_EQ(MapItemsToEntries(items, names), (std::vector<int>{3, 1, 2, 0}));
}

TEST(WizardRules, RepeatedAndUnknownNames) {
  // An entry is used once: the first "A" takes entry 1 and the second takes entry 2, so equal
  // names keep separate check marks.
  EXPECT_EQ(MapItemsToEntries({L"A", L"A", L"B"}, {L"B", L"A", L"A"}), (std::vector<int>{1, 2, 0}));
  // A name without an entry gives -1, which must not be used as a position.
  EXPECT_EQ(MapItemsToEntries({L"X", L"A"}, {L"A"}), (std::vector<int>{-1, 0}));
}

TEST(WizardRules, FolderListOpensOnTheNearestExistingFolder) {
  // The drive stands without a backslash because cutting the last part of "C:\Nada" leaves "C:",
  // and that is what the search asks for.
  const std::vector<std::wstring> existing = {L"C:", L"C:\\Vantora", L"D:\\Libs"};
  std::vector<std::wstring> asked;
  auto exists = [&](const std::wstring& dir) {
    asked.push_back(dir);
    return std::find(existing.begin(), existing.end(), dir) != existing.end();
  };
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
  };
  // The last part is cut until a folder exists. "C:\Nada\Mais" becomes "C:\Nada" and then "C:",
  // while a text with no backslash left gives an empty result.
  const Case cases[] = {
      {L"C:\\Vantora\\QRLComps\\D14", L"C:\\Vantora"},
      {L"C:\\Vantora", L"C:\\Vantora"},
      {L"C:\\Nada\\Mais", L"C:"},
      {L"D:\\Libs\\QRL Antiga\\", L"D:\\Libs"},  // the empty last part is cut first
      {L"E:\\Outra", L""},
      {L"relativo", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.path));
    EXPECT_EQ(NearestExistingFolder(c.path, exists), c.folder);
  }
  // The loop above also recorded its questions, so they are dropped before the order is checked.
  asked.clear();
  NearestExistingFolder(L"C:\\Vantora\\QRLComps\\D14", exists);
  // The full path is asked first and the search stops at the first hit, so "C:" is not asked.
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"C:\\Vantora\\QRLComps\\D14", L"C:\\Vantora\\QRLComps",
                                               L"C:\\Vantora"}));
}

}  // namespace
}  // namespace qrl
