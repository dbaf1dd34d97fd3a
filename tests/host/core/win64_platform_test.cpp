/*
 * Covers the rules for building 64-bit packages: which version has the platform, where its output
 * goes, and the command line that starts the compiler. The functions take plain values and return
 * strings or flags, so neither registry nor disk is needed. The folders expected from
 * ResolveWin64OutputDirs and Win64UnitFolder are of the kind that Compiler64CommandLine then
 * receives.
 */
#include "core/win64_platform.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

TEST(Win64Platform, OnlyXe2WithItsCompiler) {
  // 15 is the nearest version below the single accepted one. Even 16 does not compile when its
  // compiler is absent.
  for (const int version : {3, 7, 14, 15, 16}) {
    SCOPED_TRACE(version);
    EXPECT_EQ(HasWin64Platform(version), version == 16);
    EXPECT_EQ(CompilesForWin64(version, true), version == 16);
    EXPECT_FALSE(CompilesForWin64(version, false));
  }
}

TEST(Win64Platform, OutputFoldersFromTheWin64KeyOrTheIdesDefaults) {
  const std::wstring docs = L"C:\\Users\\Public\\Documents";
  // Each folder falls back on its own: an empty text takes the default although the other one is
  // set. $(BDSCOMMONDIR) stands for the RAD Studio\9.0 folder under the documents folder.
  const struct {
    const char* what;
    const wchar_t* dpl;
    const wchar_t* dcp;
    const wchar_t* expectedDpl;
    const wchar_t* expectedDcp;
  } cases[] = {
      {"absent: the IDE's defaults", L"", L"", L"C:\\Users\\Public\\Documents\\RAD Studio\\9.0\\Bpl\\Win64",
       L"C:\\Users\\Public\\Documents\\RAD Studio\\9.0\\Dcp\\Win64"},
      {"the user's own, with the macro", L"$(BDSCOMMONDIR)\\Pacotes64", L"",
       L"C:\\Users\\Public\\Documents\\RAD Studio\\9.0\\Pacotes64",
       L"C:\\Users\\Public\\Documents\\RAD Studio\\9.0\\Dcp\\Win64"},
      {"plain folders", L"D:\\Bpl64", L"D:\\Dcp64", L"D:\\Bpl64", L"D:\\Dcp64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OutputDirs dirs = ResolveWin64OutputDirs(16, c.dpl, c.dcp, docs);
    EXPECT_EQ(dirs.dplOutputDir, c.expectedDpl);
    EXPECT_EQ(dirs.dcpOutputDir, c.expectedDcp);
  }
  // No platform, no folders.
  const OutputDirs none = ResolveWin64OutputDirs(15, L"D:\\Bpl64", L"", docs);
  EXPECT_TRUE(none.dplOutputDir.empty() && none.dcpOutputDir.empty());
}

TEST(Win64Platform, UnitsInASubfolderOfTheirOwnAndTheLogBesideThe32BitOne) {
  EXPECT_EQ(Win64UnitFolder(L"C:\\QRL"), L"C:\\QRL\\Win64");
  // A drive's root already ends with a backslash, and a second one must not be added.
  EXPECT_EQ(Win64UnitFolder(L"D:\\"), L"D:\\Win64");
  EXPECT_EQ(Compiler64LogFile(16), L"QRLLib160.Win64.log");
}

TEST(Win64Platform, EveryFolderAsAnExplicitSwitch) {
  // The tail shared by both command lines, with its leading space, so the two differ only in
  // program and folders.
  const std::wstring scopes =
      L" -NSSystem;Xml;Data;Datasnap;Web;Soap;Winapi;System.Win;Data.Win;Vcl;Vcl.Imaging;Vcl.Touch;Vcl.Samples;"
      L"Vcl.Shell QRLLib160.dpk";
  // True marks a path in short form: it goes unquoted and without its ".exe". The folders are
  // quoted either way.
  EXPECT_EQ(Compiler64CommandLine(L"C:\\PROGRA~1\\EMBARC~1\\bin\\dcc64.exe", true, 16,
                                  {L"C:\\Docs\\Bpl\\Win64", L"C:\\Docs\\Dcp\\Win64"}, L"C:\\QRL\\Win64"),
            L"C:\\PROGRA~1\\EMBARC~1\\bin\\dcc64 -LE\"C:\\Docs\\Bpl\\Win64\" -LN\"C:\\Docs\\Dcp\\Win64\" "
            L"-N0\"C:\\QRL\\Win64\"" + scopes);
  // No short form: the program quoted whole; a root's backslash cannot
  // escape the closing quote.
  EXPECT_EQ(Compiler64CommandLine(L"C:\\Program Files\\RAD\\bin\\dcc64.exe", false, 16, {L"D:\\", L"E:\\Dcp 64"},
                                  L"C:\\Meus Componentes\\Win64"),
            L"\"C:\\Program Files\\RAD\\bin\\dcc64.exe\" -LE\"D:\\.\" -LN\"E:\\Dcp 64\" "
            L"-N0\"C:\\Meus Componentes\\Win64\"" + scopes);
}

}  // namespace
}  // namespace qrl
