/*
 * Checks how the output folders for compiled packages are worked out for each IDE version.
 * OutputDirPlanFor names the registry key, the macro and the place the macro's value comes from;
 * ResolveOutputDirs takes the values read and replaces the macro in them, with the installation
 * folder as fallback. PickLibraryValue chooses among several values, and IsPackageOutput tells the
 * library's own files from others by name. The tests pass registry values in as plain text.
 */
#include "core/output_dirs.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace qrl {
namespace {

TEST(OutputDirs, PlanPerVersion) {
  struct Case {
    int version;
    OutputDirRoutine routine;
    const wchar_t* key;
    const wchar_t* macro;
    RegistryRoot sourceRoot;
    const wchar_t* sourceKey;
    const wchar_t* sourceValue;
    const wchar_t* suffix;
  };
  const wchar_t* shell = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  // For 12 and later versions listed, the macro stands for the Common Documents folder plus a
  // suffix with the BDS number, 6.0 for 12 and 7.0 for 14; version 11 reads its folder directly
  // and has no suffix.
  const Case cases[] = {
      {5, OutputDirRoutine::Delphi, L"SOFTWARE\\Borland\\Delphi\\5.0", L"$(DELPHI)",
       RegistryRoot::CurrentUser, L"", L"", L""},
      {7, OutputDirRoutine::Delphi, L"SOFTWARE\\Borland\\Delphi\\7.0", L"$(DELPHI)",
       RegistryRoot::CurrentUser, L"", L"", L""},
      {9, OutputDirRoutine::Bds, L"SOFTWARE\\Borland\\BDS\\3.0", L"$(BDSPROJECTSDIR)",
       RegistryRoot::CurrentUser, L"Environment", L"PATH", L""},
      {10, OutputDirRoutine::Bds, L"SOFTWARE\\Borland\\BDS\\4.0", L"$(BDSPROJECTSDIR)",
       RegistryRoot::CurrentUser, L"Environment", L"PATH", L""},
      {11, OutputDirRoutine::CodeGear, L"SOFTWARE\\Borland\\BDS\\5.0", L"$(BDSCOMMONDIR)",
       RegistryRoot::LocalMachine,
       L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", L"BDSCOMMONDIR", L""},
      {12, OutputDirRoutine::CodeGear, L"SOFTWARE\\CodeGear\\BDS\\6.0", L"$(BDSCOMMONDIR)",
       RegistryRoot::LocalMachine, shell, L"Common Documents", L"RAD Studio\\6.0"},
      {14, OutputDirRoutine::CodeGear, L"SOFTWARE\\CodeGear\\BDS\\7.0", L"$(BDSCOMMONDIR)",
       RegistryRoot::LocalMachine, shell, L"Common Documents", L"RAD Studio\\7.0"},
      {15, OutputDirRoutine::Embarcadero, L"SOFTWARE\\Embarcadero\\BDS\\8.0", L"$(BDSCOMMONDIR)",
       RegistryRoot::LocalMachine, shell, L"Common Documents", L"RAD Studio\\8.0"},
      {16, OutputDirRoutine::Embarcadero, L"SOFTWARE\\Embarcadero\\BDS\\9.0", L"$(BDSCOMMONDIR)",
       RegistryRoot::LocalMachine, shell, L"Common Documents", L"RAD Studio\\9.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const OutputDirPlan plan = OutputDirPlanFor(c.version);
    EXPECT_EQ(plan.routine, c.routine);
    EXPECT_EQ(plan.ideKey, c.key);
    EXPECT_EQ(plan.macro, c.macro);
    EXPECT_EQ(plan.usesIdeRootDir, c.routine == OutputDirRoutine::Delphi);
    // The Delphi routine fills the macro with the IDE's root folder, so the source columns of
    // versions 5 and 7 are not compared.
    if (!plan.usesIdeRootDir) {
      EXPECT_EQ(plan.macroSource.root, c.sourceRoot);
      EXPECT_EQ(plan.macroSource.key, c.sourceKey);
      EXPECT_EQ(plan.macroSource.value, c.sourceValue);
    }
    EXPECT_EQ(plan.commonDirSuffix, c.suffix);
    // The flag goes with PATH as the source: for version 9, C:\Docs\BDS\Bpl must lose its \Bpl
    // before it fills $(BDSPROJECTSDIR)\Bpl, or the result would end in \Bpl\Bpl.
    EXPECT_EQ(plan.removeBpl, c.routine == OutputDirRoutine::Bds);
    // The order is part of the check: version 16 has the plain Library key first, and
    // PickLibraryValue lets an earlier value win.
    const std::vector<std::wstring> library =
        c.version == 16 ? std::vector<std::wstring>{L"Library", L"Library\\Win32"}
                        : std::vector<std::wstring>{L"Library"};
    EXPECT_EQ(plan.librarySubkeys, library);
  }
  // 8 and 13 are gaps between supported versions, not ends of the range; without a routine there
  // are no library keys either.
  for (int v : {3, 4, 8, 13, 0}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(OutputDirPlanFor(v).routine, OutputDirRoutine::None);
    EXPECT_TRUE(OutputDirPlanFor(v).librarySubkeys.empty());
  }
}

TEST(OutputDirs, ResolvedFoldersPerVersion) {
  struct Case {
    int version;
    const wchar_t* dpl;
    const wchar_t* dcp;
    const wchar_t* source;  // the macro source value as read
    const wchar_t* wantDpl;
    const wchar_t* wantDcp;
  };
  const Case cases[] = {
      {7, L"$(DELPHI)\\Projects\\Bpl", L"$(DELPHI)\\Projects\\Bpl", L"", L"C:\\D7\\Projects\\Bpl",
       L"C:\\D7\\Projects\\Bpl"},
      // Missing values fall back to the installation folder, each on its own.
      {7, L"", L"$(DELPHI)\\Dcp", L"", L"C:\\Lib", L"C:\\D7\\Dcp"},
      {6, L"$(DELPHI)\\Bpl", L"", L"", L"C:\\D7\\Bpl", L"C:\\Lib"},
      // Only the first occurrence is replaced, letter case counting.
      {5, L"$(DELPHI)\\x\\$(DELPHI)", L"$(delphi)\\x", L"", L"C:\\D7\\x\\$(DELPHI)",
       L"$(delphi)\\x"},
      {9, L"$(BDSPROJECTSDIR)\\Bpl", L"$(BDSPROJECTSDIR)\\Bpl", L"C:\\Docs\\BDS\\Bpl",
       L"C:\\Docs\\BDS\\Bpl", L"C:\\Docs\\BDS\\Bpl"},
      // An empty PATH leaves the rest of the value.
      {10, L"$(BDSPROJECTSDIR)\\Bpl", L"$(BDSPROJECTSDIR)\\Bpl", L"", L"\\Bpl", L"\\Bpl"},
      // Only the first "\Bpl" of PATH goes, and only with its letter case.
      {10, L"$(BDSPROJECTSDIR)\\Bpl", L"x", L"C:\\P\\Bpl;C:\\Q\\Bpl", L"C:\\P;C:\\Q\\Bpl\\Bpl",
       L"x"},
      {10, L"$(BDSPROJECTSDIR)", L"", L"C:\\P\\bpl", L"C:\\P\\bpl", L"C:\\Lib"},
      {11, L"$(BDSCOMMONDIR)\\Bpl", L"$(BDSCOMMONDIR)\\Dcp", L"C:\\Common\\RAD",
       L"C:\\Common\\RAD\\Bpl", L"C:\\Common\\RAD\\Dcp"},
      {12, L"$(BDSCOMMONDIR)\\Bpl", L"$(BDSCOMMONDIR)\\Dcp", L"C:\\Users\\Public\\Documents",
       L"C:\\Users\\Public\\Documents\\RAD Studio\\6.0\\Bpl",
       L"C:\\Users\\Public\\Documents\\RAD Studio\\6.0\\Dcp"},
      {14, L"$(BDSCOMMONDIR)\\Bpl", L"$(BDSCOMMONDIR)\\Dcp", L"C:\\Pub\\",
       L"C:\\Pub\\RAD Studio\\7.0\\Bpl", L"C:\\Pub\\RAD Studio\\7.0\\Dcp"},
      {15, L"$(BDSCOMMONDIR)\\Bpl", L"", L"C:\\Pub", L"C:\\Pub\\RAD Studio\\8.0\\Bpl", L"C:\\Lib"},
      {16, L"$(BDSCOMMONDIR)\\Bpl", L"D:\\Fixed", L"C:\\Pub", L"C:\\Pub\\RAD Studio\\9.0\\Bpl",
       L"D:\\Fixed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << testing::PrintToString(std::wstring(c.dpl)));
    const OutputDirs dirs = ResolveOutputDirs(c.version, c.dpl, c.dcp, L"C:\\D7", c.source, L"C:\\Lib");
    EXPECT_EQ(dirs.dplOutputDir, c.wantDpl);
    EXPECT_EQ(dirs.dcpOutputDir, c.wantDcp);
  }
}

// The fallback C:\Lib must not step in here, though it does for an empty value in a version that
// has a routine.
TEST(OutputDirs, VersionsWithoutRoutineKeepBothFoldersEmpty) {
  for (int v : {3, 4}) {
    const OutputDirs dirs = ResolveOutputDirs(v, L"$(DELPHI)\\Bpl", L"x", L"C:\\D", L"", L"C:\\Lib");
    EXPECT_EQ(dirs.dplOutputDir, L"");
    EXPECT_EQ(dirs.dcpOutputDir, L"");
  }
}

// An empty text counts as a missing value and is passed over; an empty list gives an empty text.
TEST(OutputDirs, LibraryValueComesFromTheFirstKeyThatHasIt) {
  EXPECT_EQ(PickLibraryValue({L"A", L"B"}), L"A");
  EXPECT_EQ(PickLibraryValue({L"", L"B"}), L"B");
  EXPECT_EQ(PickLibraryValue({L"", L""}), L"");
  EXPECT_EQ(PickLibraryValue({}), L"");
}

// The replacement is made once. Repeating it until no macro is left would never end when the new
// text contains the macro itself.
TEST(OutputDirs, AMacroReplacedByItselfLeavesTheValue) {
  EXPECT_EQ(ResolveOutputValue(L"$(DELPHI)\\Bpl", L"$(DELPHI)", L"$(DELPHI)"), L"$(DELPHI)\\Bpl");
  EXPECT_EQ(ResolveOutputValue(L"C:\\Bpl", L"$(DELPHI)", L"C:\\D"), L"C:\\Bpl");
}

// The whole name must match, letter case aside: QRLLib or QRLDsg, the version, a 0 and a known
// extension. For 16 that means QRLLib160, so neither QRLLib1600 nor XQRLLib160 belongs to it.
TEST(OutputDirs, OnlyThePackagesOwnFilesInTheSharedFolders) {
  const struct {
    int version;
    const wchar_t* name;
    bool own;
  } cases[] = {
      {7, L"QRLLib70.bpl", true},      {7, L"QRLDsg70.bpl", true},
      {7, L"qrllib70.DCP", true},      {16, L"QRLLib160.dcp", true},
      {16, L"QRLDsg160.map", true},    {16, L"QRLLib160.drc", true},
      {16, L"QRLLib160.rsm", true},    {16, L"QRLLib160.bpi", true},
      {16, L"QRLLib160.lib", true},    {3, L"QRLLib30.dpl", true},
      // Another build's packages, and other versions' of the library.
      {7, L"OutraBiblioteca.bpl", false}, {7, L"QRLLib60.bpl", false},
      {16, L"QRLLib1600.bpl", false},  {16, L"XQRLLib160.bpl", false},
      // Other kinds of file of the same name, or none at all.
      {7, L"QRLLib70.dpk", false},     {7, L"QRLLib70.bpl.bak", false},
      {7, L"QRLLib70", false},         {7, L"QRLLib70.", false},
      {7, L".bpl", false},
  };
  for (const auto& c : cases) {
    // Copying unit by unit into a narrow string works because the names in the table are ASCII.
    SCOPED_TRACE(testing::Message() << c.version << " " << std::string(c.name, c.name + std::wcslen(c.name)));
    EXPECT_EQ(IsPackageOutput(c.version, c.name), c.own);
  }
}

}  // namespace
}  // namespace qrl
