/*
 * Checks the table that ties an IDE version number to its registry key, display name and package
 * file names. Numbers without a row give empty text for the key and the display name, while the
 * default folder is built from the number alone. The package paths then combine the package names
 * with a folder that depends on the version.
 */
#include "core/ide_versions.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

struct VersionCase {
  int version;
  const wchar_t* key;
  const wchar_t* display;
  IdeKeyFamily family;
};

TEST(IdeVersions, EveryRowGivesItsKeyAndDisplayName) {
  const VersionCase cases[] = {
      {3, L"SOFTWARE\\Borland\\Delphi\\3.0", L"3", IdeKeyFamily::BorlandDelphi},
      {4, L"SOFTWARE\\Borland\\Delphi\\4.0", L"4", IdeKeyFamily::BorlandDelphi},
      {5, L"SOFTWARE\\Borland\\Delphi\\5.0", L"5", IdeKeyFamily::BorlandDelphi},
      {6, L"SOFTWARE\\Borland\\Delphi\\6.0", L"6", IdeKeyFamily::BorlandDelphi},
      {7, L"SOFTWARE\\Borland\\Delphi\\7.0", L"7", IdeKeyFamily::BorlandDelphi},
      {9, L"SOFTWARE\\Borland\\BDS\\3.0", L"2005", IdeKeyFamily::BorlandBds},
      {10, L"SOFTWARE\\Borland\\BDS\\4.0", L"2006", IdeKeyFamily::BorlandBds},
      {11, L"SOFTWARE\\Borland\\BDS\\5.0", L"2007", IdeKeyFamily::BorlandBds},
      {12, L"SOFTWARE\\CodeGear\\BDS\\6.0", L"2009", IdeKeyFamily::CodeGearBds},
      {14, L"SOFTWARE\\CodeGear\\BDS\\7.0", L"2010", IdeKeyFamily::CodeGearBds},
      {15, L"SOFTWARE\\Embarcadero\\BDS\\8.0", L"XE", IdeKeyFamily::EmbarcaderoBds},
      {16, L"SOFTWARE\\Embarcadero\\BDS\\9.0", L"XE2", IdeKeyFamily::EmbarcaderoBds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Must be fatal: the family check below dereferences the row that FindIdeVersionRow returns.
    ASSERT_TRUE(HasRow(c.version));
    EXPECT_EQ(IdeKeyPath(c.version), c.key);
    EXPECT_EQ(IdeDisplayName(c.version), c.display);
    EXPECT_EQ(FindIdeVersionRow(c.version)->family, c.family);
  }
}

TEST(IdeVersions, ValuesWithoutRowHaveNoKeyButADefaultFolder) {
  // 8 and 13 are gaps inside the table, so a plain range check from 3 to 16 would wrongly accept
  // them.
  for (int v : {0, 1, 2, 8, 13, 17, 255, -1}) {
    SCOPED_TRACE(v);
    EXPECT_FALSE(HasRow(v));
    EXPECT_EQ(IdeKeyPath(v), L"");
    EXPECT_EQ(IdeDisplayName(v), L"");
  }
  EXPECT_EQ(DefaultInstallDir(8), L"C:\\Vantora\\QRLComps\\D8");
  EXPECT_EQ(DefaultInstallDir(13), L"C:\\Vantora\\QRLComps\\D13");
  EXPECT_EQ(DefaultInstallDir(14), L"C:\\Vantora\\QRLComps\\D14");
}

TEST(IdeVersions, PackageNamesAndPerVersionNames) {
  EXPECT_EQ(RuntimePackageName(7), L"QRLLib70");
  EXPECT_EQ(RuntimePackageName(14), L"QRLLib140");
  EXPECT_EQ(DesignPackageName(16), L"QRLDsg160");
  // Version 3 is the only row with its own extension and its own value name; the loop covers the
  // other eleven rows.
  EXPECT_EQ(PackageExtensions(3), L"dpl");
  EXPECT_EQ(SearchPathNames(3), L"SearchPath");
  for (int v : {4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(PackageExtensions(v), L"bpl");
    EXPECT_EQ(SearchPathNames(v), L"Search Path");
  }
}

TEST(IdeVersions, CompiledPackagePathsByVersion) {
  struct Case {
    int version;
    const wchar_t* runtime;
    const wchar_t* design;
  };
  const std::wstring out = L"C:\\Out\\Bpl";
  const std::wstring install = L"C:\\Lib";
  const Case cases[] = {
      {3, L"C:\\Lib\\QRLLib30.dpl", L"C:\\Lib\\QRLDsg30.dpl"},
      {4, L"C:\\Lib\\QRLLib40.bpl", L"C:\\Lib\\QRLDsg40.bpl"},
      {7, L"C:\\Out\\Bpl\\QRLLib70.bpl", L"C:\\Out\\Bpl\\QRLDsg70.bpl"},
      {14, L"C:\\Out\\Bpl\\QRLLib140.bpl", L"C:\\Out\\Bpl\\QRLDsg140.bpl"},
      {16, L"C:\\Out\\Bpl\\QRLLib160.bpl", L"C:\\Out\\Bpl\\QRLDsg160.bpl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Versions 3 and 4 take the package from the install folder and ignore the output folder,
    // while 7, 14 and 16 do the reverse. The design path is derived from the runtime path, so it
    // lands in the same folder without being told which one applied.
    const std::wstring runtime = RuntimePackagePath(c.version, out, install);
    EXPECT_EQ(runtime, c.runtime);
    EXPECT_EQ(DesignPackagePath(c.version, runtime), c.design);
  }
  // A version without a row gives an empty path, not a folder with nothing behind it.
  EXPECT_EQ(RuntimePackagePath(8, out, install), L"");
}

TEST(IdeVersions, DesignPathReplacesOnlyTheFirstPackageNameWithItsCase) {
  // A folder that itself is named like the package keeps its name.
  EXPECT_EQ(DesignPackagePath(7, L"C:\\QRLLib70.bpl\\QRLLib70.bpl"),
            L"C:\\QRLDsg70.bpl\\QRLLib70.bpl");
  EXPECT_EQ(DesignPackagePath(7, L"C:\\qrllib70.x\\QRLLib70.bpl"), L"C:\\qrllib70.x\\QRLDsg70.bpl");
}

}  // namespace
}  // namespace qrl
