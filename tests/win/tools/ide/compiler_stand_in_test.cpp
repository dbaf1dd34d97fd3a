// The dcc32.exe stand-in: compiles a package whose units exist, fails like a
// compiler for a missing unit or on request, and honours -LE/-LN.
#include <gtest/gtest.h>

#include "core/text_functions.h"
#include "dcc32/package_compiler.h"
#include "win/support/ide_test_support.h"

namespace qrl::test {
namespace {

TEST(CompilerConfig, OutputSwitches) {
  struct Case {
    std::vector<std::wstring> lines;
    const wchar_t* packageDir;
    const wchar_t* symbolDir;
  };
  const Case cases[] = {
      {{L"-$D-", L"-LE\"C:\\Out Bpl\"", L"-LN\"C:\\Dcp\""}, L"C:\\Out Bpl", L"C:\\Dcp"},
      {{L"-LEC:\\Bpl", L"  -ln C:\\Dcp  "}, L"C:\\Bpl", L"C:\\Dcp"},  // quotes optional
      {{L"-LE\"%s\"", L"-LN\"%s\""}, L"", L""},                       // never filled
      {{L"-U\"C:\\Lib\"", L"-LE\"\""}, L"", L""},
      {{}, L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    const auto dirs = ide::ReadCompilerConfig(c.lines);
    EXPECT_EQ(dirs.packageDir, c.packageDir);
    EXPECT_EQ(dirs.symbolDir, c.symbolDir);
  }
}

TEST(CompilerConfig, ContainedUnitsAndTheFilesTheyNeed) {
  const auto units = ide::ContainedUnits({L"package QRLLib140;", L"contains",
                                          L"  XA in 'XA.pas',", L"  XB IN 'Sub\\Other.pas',",
                                          L"  XC, XD;", L"end."});
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[0].unit, L"XA");
  EXPECT_EQ(units[0].candidates, std::vector<std::wstring>{L"XA.pas"});
  EXPECT_EQ(units[1].unit, L"XB");
  EXPECT_EQ(units[1].candidates, std::vector<std::wstring>{L"Sub\\Other.pas"});
  EXPECT_EQ(units[3].unit, L"XD");
  EXPECT_EQ(units[3].candidates, (std::vector<std::wstring>{L"XD.pas", L"XD.dcu"}));
  EXPECT_EQ(ide::CompiledPackageExtension(L"QRLLib30"), L"dpl");
  EXPECT_EQ(ide::CompiledPackageExtension(L"QRLLib130"), L"bpl");  // not version 3
  EXPECT_EQ(ide::CompiledPackageExtension(L"QRLLib140"), L"bpl");
}

// A package folder with two units, a configuration and a compiler copied to
// a folder whose path holds blanks.
class CompilerStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder(ide_ / L"Program Files\\Delphi X\\bin"));
    ASSERT_TRUE(CopyFileW(JoinPath(IdeToolsFolder(), L"dcc32.exe").c_str(), Compiler().c_str(),
                          FALSE));
    MakeFolder(lib_ / L"Out Bpl");
    MakeFolder(lib_ / L"Dcp");
    WriteBytes(lib_ / L"XA.pas", "unit XA;\r\ninterface\r\nimplementation\r\nend.\r\n");
    WriteBytes(lib_ / L"XB.dcu", "compiled");
  }

  std::wstring Compiler() const { return ide_ / L"Program Files\\Delphi X\\bin\\dcc32.exe"; }

  void WritePackage(const std::string& name, const std::string& contains) {
    WriteBytes(lib_ / (Utf(name) + L".dpk"),
              "package " + name + ";\r\n\r\n{$R *.RES}\r\n\r\nrequires\r\n  rtl;\r\n\r\ncontains\r\n" +
                  contains + "\r\nend.\r\n");
  }

  static std::wstring Utf(const std::string& s) { return std::wstring(s.begin(), s.end()); }

  RunResult Compile(const std::wstring& package, const std::vector<std::wstring>& env = {}) {
    return RunProgram(L"\"" + Compiler() + L"\" " + package, lib_.path(), env);
  }

  ScratchFolder ide_{L"qrl ide"};
  ScratchFolder lib_{L"qrl lib"};
};

TEST_F(CompilerStandIn, WritesPackageAndSymbolFileWhereTheConfigurationSays) {
  WritePackage("QRLLib140", "  XA in 'XA.pas',\r\n  XB;");
  WriteBytes(lib_ / L"QRLLib140.cfg",
            "-$D-\r\n-LE\"" + std::string("Out Bpl") + "\"\r\n-LN" + "Dcp" + "\r\n");
  const RunResult r = Compile(L"QRLLib140.dpk");
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_NE(r.output.find("written"), std::string::npos) << r.output;
  EXPECT_TRUE(FileExists(lib_ / L"Out Bpl\\QRLLib140.bpl"));
  EXPECT_TRUE(FileExists(lib_ / L"Dcp\\QRLLib140.dcp"));
  EXPECT_FALSE(FileExists(lib_ / L"QRLLib140.bpl"));
  EXPECT_NE(ReadBytes(lib_ / L"Out Bpl\\QRLLib140.bpl").find("unit XB"), std::string::npos);
}

// The package is dated as the system dates it, as the real compiler's is:
// an old package dated a day ahead is replaced by one dated now, earlier. On
// request it is dated at the same-tick instant instead.
TEST_F(CompilerStandIn, PackageKeepsTheRealTimeUnlessTheSameTickIsRequested) {
  WritePackage("QRLLib140", "  XA;");
  const std::wstring bpl = lib_ / L"QRLLib140.bpl";
  const auto writeTime = [](const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  };
  const auto setWriteTime = [](const std::wstring& path, ULONGLONG time) {
    HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    const FILETIME t{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    EXPECT_TRUE(SetFileTime(f, nullptr, nullptr, &t));
    CloseHandle(f);
  };
  constexpr ULONGLONG kDay = 24ULL * 3600 * 10000000;
  ASSERT_EQ(Compile(L"QRLLib140.dpk").exitCode, 0u);
  const ULONGLONG ahead = writeTime(bpl) + kDay;
  setWriteTime(bpl, ahead);
  ASSERT_EQ(Compile(L"QRLLib140.dpk").exitCode, 0u);
  EXPECT_LT(writeTime(bpl), ahead) << "the compiler moved the date instead of keeping the system's";

  // Within the same tick: the new package carries the fixed instant that the
  // tests give the package it replaces, whatever was there before.
  setWriteTime(bpl, writeTime(bpl) - kDay);
  WriteBytes(bpl, "an older compilation");
  const RunResult r = Compile(L"QRLLib140.dpk", {L"QRL_DCC32_SAME_TICK=1"});
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_EQ(writeTime(bpl), ide::kSameTickInstant);
  EXPECT_NE(ReadBytes(bpl).find("requires rtl"), std::string::npos) << "the package was written anew";
  // The same request by a file beside the compiler, as the end-to-end runs
  // make it; a package missing before gets the instant too.
  WriteBytes(JoinPath(ide_ / L"Program Files\\Delphi X\\bin", L"dcc32.sametick"), "");
  DeleteFileW(bpl.c_str());
  ASSERT_EQ(Compile(L"QRLLib140.dpk").exitCode, 0u);
  EXPECT_EQ(writeTime(bpl), ide::kSameTickInstant);
  EXPECT_NE(ReadBytes(bpl).find("requires rtl"), std::string::npos);
}

TEST_F(CompilerStandIn, UnfilledOrMissingConfigurationWritesIntoTheCurrentFolder) {
  WritePackage("QRLLib30", "  XA,\r\n  XB;");
  WriteBytes(lib_ / L"QRLLib30.cfg", "-LE\"%s\"\r\n-LN\"%s\"\r\n");
  RunResult r = Compile(L"QRLLib30.dpk");
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_TRUE(FileExists(lib_ / L"QRLLib30.dpl"));  // version 3 packages are .dpl
  EXPECT_TRUE(FileExists(lib_ / L"QRLLib30.dcp"));

  WritePackage("QRLDsg70", "  XA;");
  r = Compile(L"QRLDsg70.dpk");
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_TRUE(FileExists(lib_ / L"QRLDsg70.bpl"));
}

TEST_F(CompilerStandIn, MissingUnitFailsNamingItAndWritesNothing) {
  struct Case {
    const char* contains;
    const char* unit;
  };
  const Case cases[] = {
      {"  XA,\r\n  XMissing;", "XMissing"},
      {"  XA in 'Elsewhere.pas';", "XA"},  // the named file counts, not XA.pas
      {"  XB in 'XB.pas';", "XB"},         // a .dcu does not stand in for a named source
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contains);
    WritePackage("QRLLib140", c.contains);
    const RunResult r = Compile(L"QRLLib140.dpk");
    EXPECT_NE(r.exitCode, 0u);
    EXPECT_NE(r.output.find(std::string("'") + c.unit + ".dcu'"), std::string::npos) << r.output;
    EXPECT_FALSE(FileExists(lib_ / L"QRLLib140.bpl"));
    EXPECT_FALSE(FileExists(lib_ / L"QRLLib140.dcp"));
  }
}

TEST_F(CompilerStandIn, MissingOutputFolderOrSourceFails) {
  WritePackage("QRLLib70", "  XA;");
  WriteBytes(lib_ / L"QRLLib70.cfg", "-LE\"No Such Folder\"\r\n");
  RunResult r = Compile(L"QRLLib70.dpk");
  EXPECT_NE(r.exitCode, 0u);
  EXPECT_FALSE(FileExists(lib_ / L"QRLLib70.dcp"));
  r = Compile(L"QRLLib90.dpk");
  EXPECT_NE(r.exitCode, 0u);
  EXPECT_NE(r.output.find("QRLLib90.dpk"), std::string::npos) << r.output;
}

TEST_F(CompilerStandIn, CanBeToldToFail) {
  WritePackage("QRLLib140", "  XA;");
  RunResult r = Compile(L"QRLLib140.dpk", {L"QRL_DCC32_FAIL=1"});
  EXPECT_NE(r.exitCode, 0u);
  EXPECT_FALSE(FileExists(lib_ / L"QRLLib140.bpl"));

  WriteBytes(ide_ / L"Program Files\\Delphi X\\bin\\dcc32.fail", "");
  r = Compile(L"QRLLib140.dpk");
  EXPECT_NE(r.exitCode, 0u);
  EXPECT_FALSE(FileExists(lib_ / L"QRLLib140.bpl"));

  DeleteFileW((ide_ / L"Program Files\\Delphi X\\bin\\dcc32.fail").c_str());
  r = Compile(L"QRLLib140.dpk", {L"QRL_DCC32_FAIL=0"});
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_TRUE(FileExists(lib_ / L"QRLLib140.bpl"));
}

// Under the 64-bit compiler's name: the folders of its command line win over
// the package's configuration (which holds the 32-bit ones), the units go
// into the -N0 folder, and its requests go by its own name.
TEST_F(CompilerStandIn, AsDcc64TheCommandLinesFoldersAndItsOwnRequests) {
  const std::wstring bin = ide_ / L"Program Files\\Delphi X\\bin";
  const std::wstring dcc64 = JoinPath(bin, L"dcc64.exe");
  ASSERT_TRUE(CopyFileW(Compiler().c_str(), dcc64.c_str(), FALSE));
  for (const wchar_t* folder : {L"Bpl64", L"Dcp 64", L"Units64"}) MakeFolder(lib_ / folder);
  WritePackage("QRLLib160", "  XA in 'XA.pas',\r\n  XB;");
  WriteBytes(lib_ / L"QRLLib160.cfg", "-LE\"Out Bpl\"\r\n-LN\"Dcp\"\r\n");
  const std::wstring line = L"\"" + dcc64 + L"\" -LE\"" + (lib_ / L"Bpl64") + L"\" -LN\"Dcp 64\" -N0\"" +
                            (lib_ / L"Units64") + L"\" -NSSystem;Vcl QRLLib160.dpk";
  RunResult r = RunProgram(line, lib_.path(), {L"QRL_DCC32_FAIL=1"});
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_TRUE(FileExists(lib_ / L"Bpl64\\QRLLib160.bpl"));
  EXPECT_TRUE(FileExists(lib_ / L"Dcp 64\\QRLLib160.dcp"));
  EXPECT_TRUE(FileExists(lib_ / L"Units64\\XA.dcu"));
  EXPECT_TRUE(FileExists(lib_ / L"Units64\\XB.dcu"));
  EXPECT_FALSE(FileExists(lib_ / L"Out Bpl\\QRLLib160.bpl"));
  EXPECT_FALSE(FileExists(lib_ / L"XA.dcu"));

  r = RunProgram(line, lib_.path(), {L"QRL_DCC64_FAIL=1"});
  EXPECT_NE(r.exitCode, 0u);
  WriteBytes(JoinPath(bin, L"dcc64.fail"), "");
  r = RunProgram(line, lib_.path());
  EXPECT_NE(r.exitCode, 0u);
  EXPECT_EQ(Compile(L"QRLLib160.dpk").exitCode, 0u) << "dcc64.fail told dcc32 to fail";
  // A unit folder that does not exist fails as an output folder does.
  DeleteFileW(JoinPath(bin, L"dcc64.fail").c_str());
  r = RunProgram(L"\"" + dcc64 + L"\" -N0\"No Such Folder\" QRLLib160.dpk", lib_.path());
  EXPECT_NE(r.exitCode, 0u);
}

}  // namespace
}  // namespace qrl::test
