// Whole installations into the substitute IDE at the action level: copy,
// package sources, output folders, compiler configurations, compilation and
// registration, checked on disk and in the registry (read back by qrlide).
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "components/reg_manager.h"
#include "core/compile_command.h"
#include "core/config_format.h"
#include "core/ide_versions.h"
#include "core/package_source.h"
#include "core/registration.h"
#include "core/text_functions.h"
#include "core/win64_platform.h"
#include "dcc32/package_compiler.h"
#include "engine/configuration_stage.h"
#include "engine/copy_stage.h"
#include "ui/file_io.h"
#include "ui/log_file.h"
#include "win/engine/engine_test_support.h"
#include "win/support/ide_test_support.h"
#include "win/engine/installation_fixture.h"
#include "win/support/install_helpers.h"
#include "win/support/scoped_environment.h"

namespace qrl {
namespace {

using engine_test::ArchiveBytes;
using testing::Crlf;
using testing::FileExists;
using testing::ReadBytes;
using testing::ScopedEnvironment;
using testing::ScratchFolder;
using testing::WriteBytes;

using install_test::DateBack;
using install_test::FilesIn;
using install_test::SetWriteTime;
using install_test::DumpRegistry;
using install_test::Installation;
using install_test::Narrow;
using install_test::Registry;
using install_test::RunInstallation;
using install_test::RunResult;
using install_test::WaitUntilWritable;

std::string ExpectedRuntimePackage(int v) {
  const std::string lib = Narrow(RuntimePackageName(v));
  const bool in = v > 3;
  return Crlf({("package " + lib + ";").c_str(), "", "{$R *.res}", "{$R 'XCmpCol.dcr'}",
               "{$R 'XGrid.dcr'}", "{$IMPLICITBUILD OFF}", "", "requires", "  rtl,", "  vcl;", "",
               "contains", in ? "  XGrid in 'XGrid.pas'," : "  XGrid,",
               in ? "  XCmpCol in 'XCmpCol.pas';" : "  XCmpCol;", "", "end."});
}

std::string ExpectedDesignPackage(int v) {
  return Crlf({("package " + Narrow(DesignPackageName(v)) + ";").c_str(), "", "{$DESIGNONLY}", "",
               "requires", "  designide,", ("  " + Narrow(RuntimePackageName(v)) + ";").c_str(),
               "", "contains", v > 3 ? "  XCmpDsg in 'XCmpDsg.pas';" : "  XCmpDsg;", "",
               "end."});
}

TEST_P(Installation, InstallsIntoTheSubstituteIde) {
  const std::wstring expectedDpl = Seed(v_ == 16 ? L" --search-path A;B" : L"");
  const RunResult r = RunInstallation(choice_, package_);
  ASSERT_EQ(r.copy, CopyOutcome::Ok);
  ASSERT_TRUE(r.runtimeWritten);
  ASSERT_TRUE(r.designWritten);

  // Files: the unchecked component's unit is not there, the design unit is.
  EXPECT_TRUE(FileExists(JoinPath(install_, L"XGrid.pas")));
  EXPECT_TRUE(FileExists(JoinPath(install_, L"XCmpDsg.pas")));
  EXPECT_TRUE(FileExists(JoinPath(install_, L"QRLLib.hlp")));
  EXPECT_FALSE(FileExists(JoinPath(install_, L"XOld.pas")));

  // Package sources, line by line.
  const auto lines = [](const std::string& bytes) { return SplitLines(AnsiToText(bytes)); };
  EXPECT_EQ(lines(Installed(RuntimePackageName(v_) + L".dpk")), lines(ExpectedRuntimePackage(v_)));
  EXPECT_EQ(lines(Installed(DesignPackageName(v_) + L".dpk")), lines(ExpectedDesignPackage(v_)));
  EXPECT_EQ(Installed(RuntimePackageName(v_) + L".dpk"), ExpectedRuntimePackage(v_));

  // Output folders and configurations.
  const std::wstring dpl = v_ <= 4 ? std::wstring() : expectedDpl;
  const std::wstring dcp = v_ == 11 ? base_ / L"Common\\Dcp" : (v_ <= 4 ? L"" : install_);
  EXPECT_EQ(r.dirs.dplOutputDir, dpl);
  EXPECT_EQ(r.dirs.dcpOutputDir, dcp);
  if (v_ >= 5) {
    EXPECT_TRUE(testing::FolderExists(dpl));
    EXPECT_EQ(Installed(RuntimePackageName(v_) + L".cfg"),
              Crlf({"-$D-", ("-LE\"" + Narrow(dpl) + "\"").c_str(),
                    ("-LN\"" + Narrow(dcp) + "\"").c_str()}));
    EXPECT_EQ(Installed(DesignPackageName(v_) + L".cfg"),
              Crlf({("-LE\"" + Narrow(dpl) + "\"").c_str(), ("-LN\"" + Narrow(dcp) + "\"").c_str(),
                    ("-U\"" + Narrow(dcp) + "\"").c_str()}));
  }

  // Compilation: the packages where the setup looks, the output in the logs.
  ASSERT_TRUE(r.compiled);
  const std::wstring runtime = RuntimePackagePath(v_, r.dirs.dplOutputDir, install_);
  EXPECT_TRUE(FileExists(runtime));
  EXPECT_EQ(runtime.substr(runtime.size() - 4), v_ == 3 ? L".dpl" : L".bpl");
  EXPECT_TRUE(FileExists(DesignPackagePath(v_, runtime)));
  EXPECT_FALSE(Installed(CompilerLogFile(v_, PackageKind::Runtime)).empty());
  EXPECT_FALSE(Installed(CompilerLogFile(v_, PackageKind::Design)).empty());

  // Registration.
  const std::wstring ideKey = IdeKeyPath(v_);
  const auto reg = DumpRegistry(v_);
  const auto value = [&](const std::wstring& name) {
    const auto it = reg.find(name);
    return it == reg.end() ? std::wstring(L"<absent>") : it->second;
  };
  const std::wstring user = L"HKCU\\" + ideKey + L"\\";
  EXPECT_EQ(value(user + L"Known Packages\\" + runtime), kRuntimePackageDescription);
  EXPECT_EQ(value(user + L"Known Packages\\" + DesignPackagePath(v_, runtime)),
            kDesignPackageDescription);
  const std::wstring entry = v_ == 3 ? install_
                           : v_ == 7 ? L"$(DELPHI)\\QRLComps"
                           : v_ <= 11 ? L"$(BDS)\\QRLComps"
                                      : install_;
  if (v_ == 16) {
    EXPECT_EQ(value(user + L"Library\\Win32\\Search Path"), L"A;B;" + entry);
    EXPECT_EQ(value(user + L"Library\\Search Path"), L";" + entry);
  } else {
    EXPECT_EQ(value(user + L"Library\\" + SearchPathNames(v_)), L";" + entry);
  }
  EXPECT_EQ(value(user + L"Palette\\QRL Std"),
            v_ == 7 ? L"XGrid.TQzGrid;XCmpCol.TQzColor;" : L"TQzGrid;TQzColor;");
  EXPECT_EQ(value(user + L"Palette\\QRL Add"), L"<absent>");
  EXPECT_EQ(value(L"HKLM\\" + ideKey + L"\\PathQRL"), install_);

  // XE2's Win64 platform: the runtime package for it as well, in the IDE's
  // default Win64 folders, its units apart, and their folder on the Win64
  // search path; the design package stays 32-bit.
  ASSERT_EQ(r.dirs64.has_value(), v_ == 16);
  if (v_ != 16) return;
  ASSERT_TRUE(r.compiled64);
  const std::wstring common = JoinPath(docs_, L"RAD Studio\\9.0");
  EXPECT_EQ(r.dirs64->dplOutputDir, JoinPath(common, L"Bpl\\Win64"));
  EXPECT_EQ(r.dirs64->dcpOutputDir, JoinPath(common, L"Dcp\\Win64"));
  EXPECT_TRUE(FileExists(JoinPath(common, L"Bpl\\Win64\\QRLLib160.bpl")));
  EXPECT_TRUE(FileExists(JoinPath(common, L"Dcp\\Win64\\QRLLib160.dcp")));
  EXPECT_FALSE(FileExists(JoinPath(common, L"Bpl\\Win64\\QRLDsg160.bpl")));
  const std::wstring units = JoinPath(install_, L"Win64");
  EXPECT_EQ(FilesIn(units, L"*"), (std::vector<std::wstring>{L".", L"..", L"XCmpCol.dcu", L"XGrid.dcu"}));
  EXPECT_TRUE(FilesIn(install_, L"*.dcu").empty()) << "32-bit and 64-bit units mixed";
  EXPECT_FALSE(Installed(Compiler64LogFile(v_)).empty());
  EXPECT_EQ(value(user + L"Library\\Win64\\Search Path"),
            L"$(BDSLIB)\\$(Platform)\\release;$(BDSUSERDIR)\\Imports;$(BDS)\\Imports;"
            L"$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(BDS)\\include;" + units);
  // The 32-bit side is as for every version: nothing of Win64 in it.
  EXPECT_EQ(value(user + L"Library\\Win32\\Search Path"), L"A;B;" + entry);
}

INSTANTIATE_TEST_SUITE_P(Versions, Installation, ::testing::Values(3, 7, 10, 11, 14, 16),
                         [](const auto& info) { return "Delphi" + std::to_string(info.param); });

// Runs after the first installation and the stage's failure paths.
using Reinstallation = Installation;

TEST_P(Reinstallation, MergesAndRegistersNothingTwice) {
  Seed();
  const RunResult first = RunInstallation(choice_, package_);
  ASSERT_TRUE(first.compiled);
  const std::string source = Installed(RuntimePackageName(v_) + L".dpk");
  const auto registry = DumpRegistry(v_);
  // The compiled package is judged by its time, which has a resolution of
  // two seconds; the pauses are left out here, so the first package is dated
  // back as a person's second run, minutes later, would find it. The second
  // run also waits for the logs: Wine reports a compiler's end a moment
  // before it lets go of the log it wrote to (Windows closes a process's
  // handles first).
  DateBack(RuntimePackagePath(v_, first.dirs.dplOutputDir, install_));
  for (const PackageKind kind : {PackageKind::Runtime, PackageKind::Design})
    ASSERT_TRUE(WaitUntilWritable(JoinPath(install_, CompilerLogFile(v_, kind))));
  const RunResult second = RunInstallation(choice_, package_);
  ASSERT_TRUE(second.compiled);
  EXPECT_EQ(Installed(RuntimePackageName(v_) + L".dpk"), source);
  EXPECT_EQ(DumpRegistry(v_), registry);
}

// A compiler that finishes within the two-second tick of the package it
// replaces (a FAT drive) leaves a package exactly as old as the earlier one.
// The earlier package is moved aside before the compiler runs, so the new
// one is known for what it is: compiled, and registered.
TEST_P(Reinstallation, CompiledWithinTheSameTickIsJudgedBySuccess) {
  Seed();
  const RunResult first = RunInstallation(choice_, package_);
  ASSERT_TRUE(first.compiled);
  const std::wstring runtime = RuntimePackagePath(v_, first.dirs.dplOutputDir, install_);
  const std::string compiledFirst = ReadBytes(runtime);
  ASSERT_TRUE(WriteBytes(runtime, "an older compilation"));
  SetWriteTime(runtime, ide::kSameTickInstant);
  const auto registry = DumpRegistry(v_);
  for (const PackageKind kind : {PackageKind::Runtime, PackageKind::Design})
    ASSERT_TRUE(WaitUntilWritable(JoinPath(install_, CompilerLogFile(v_, kind))));
  {
    ScopedEnvironment sameTick(L"QRL_DCC32_SAME_TICK", L"1");
    const RunResult second = RunInstallation(choice_, package_);
    EXPECT_EQ(second.copy, CopyOutcome::Ok);
    EXPECT_TRUE(second.compiled);
  }
  EXPECT_EQ(ui::FileStampOf(runtime), static_cast<FileStamp>(ide::kSameTickInstant));
  EXPECT_EQ(ReadBytes(runtime), compiledFirst) << "not the compiler's new package";
  EXPECT_EQ(DumpRegistry(v_), registry);
  EXPECT_EQ(FilesIn(first.dirs.dplOutputDir, L"~qrl*"), std::vector<std::wstring>{}) << "the earlier package left aside";
}

// A compiler that produces nothing gets the earlier package back, as it was:
// nothing of a working installation is lost by a failed reinstallation.
TEST_P(Reinstallation, FailedCompilationPutsTheEarlierPackageBack) {
  Seed();
  const RunResult first = RunInstallation(choice_, package_);
  ASSERT_TRUE(first.compiled);
  const std::wstring runtime = RuntimePackagePath(v_, first.dirs.dplOutputDir, install_);
  ASSERT_TRUE(WriteBytes(runtime, "the working package"));
  DateBack(runtime);
  const FileStamp stamp = ui::FileStampOf(runtime);
  for (const PackageKind kind : {PackageKind::Runtime, PackageKind::Design})
    ASSERT_TRUE(WaitUntilWritable(JoinPath(install_, CompilerLogFile(v_, kind))));
  {
    ScopedEnvironment fail(L"QRL_DCC32_FAIL", L"1");
    EXPECT_FALSE(CompileLibrary(choice_, first.dirs, nullptr));
  }
  EXPECT_EQ(ReadBytes(runtime), "the working package");
  EXPECT_EQ(ui::FileStampOf(runtime), stamp);
  EXPECT_EQ(FilesIn(first.dirs.dplOutputDir, L"~qrl*"), std::vector<std::wstring>{}) << "the earlier package left aside";
}

// The compiler's log is a convenience: one that cannot be made (read-only, or
// held open by an editor) leaves the compiler running all the same, and the
// log of the run says so.
TEST_P(Reinstallation, CompilerLogsThatCannotBeMadeLeaveTheCompilationGoing) {
  Seed();
  ASSERT_EQ(RunCopyStage(testing::CopyJobFor(choice_), package_), CopyOutcome::Ok);
  const std::wstring runtimeLog = JoinPath(install_, CompilerLogFile(v_, PackageKind::Runtime));
  const std::wstring designLog = JoinPath(install_, CompilerLogFile(v_, PackageKind::Design));
  ASSERT_TRUE(WriteBytes(runtimeLog, "read-only log"));
  ASSERT_TRUE(::SetFileAttributesW(runtimeLog.c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(WriteBytes(designLog, "held log"));
  HANDLE held = ::CreateFileW(designLog.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ui::SetupLog().Enable();
  const std::size_t logged = ui::SetupLog().Pending().size();

  ASSERT_TRUE(WriteRuntimePackage(choice_));
  ASSERT_TRUE(WriteDesignPackage(choice_));
  const OutputDirs dirs = ReadOutputDirs(choice_, Registry());
  FillCompilerConfigs(choice_, dirs);
  const bool compiled = CompileLibrary(choice_, dirs, nullptr);
  ::CloseHandle(held);
  ::SetFileAttributesW(runtimeLog.c_str(), FILE_ATTRIBUTE_NORMAL);

  const std::string lines = ui::SetupLog().Pending().substr(logged);
  EXPECT_TRUE(compiled) << lines;
  const std::wstring runtime = RuntimePackagePath(v_, dirs.dplOutputDir, install_);
  EXPECT_TRUE(FileExists(DesignPackagePath(v_, runtime))) << "the design package was compiled too\n" << lines;
  EXPECT_EQ(ReadBytes(runtimeLog), "read-only log");
  EXPECT_EQ(ReadBytes(designLog), "held log");
  for (const std::wstring& log : {runtimeLog, designLog}) {
    SCOPED_TRACE(TextToUtf8(log));
    EXPECT_NE(lines.find(TextToUtf8(L"\"" + log + L"\" não pôde ser criado")), std::string::npos) << lines;
  }
}

TEST_P(Reinstallation, UncheckedComponentIsSkippedAndItsOldEntryKept) {
  Seed();
  ASSERT_TRUE(ui::CreateFolderTree(install_));
  ASSERT_TRUE(WriteBytes(JoinPath(install_, L"XOld.pas"), "unit XOld; earlier"));
  // The earlier installation's configuration stays too (it is not copied
  // while the package source is there).
  ASSERT_TRUE(WriteBytes(JoinPath(install_, RuntimePackageName(v_) + L".cfg"),
                         Crlf({"-LE\"%s\"", "-LN\"%s\""})));
  ASSERT_TRUE(WriteBytes(JoinPath(install_, RuntimePackageName(v_) + L".dpk"),
                         Crlf({("package " + Narrow(RuntimePackageName(v_)) + ";").c_str(), "",
                               "{$R *.RES}", "{$R 'XOld.dcr'}", "", "requires", "  rtl;", "",
                               "contains", "  XOld in 'XOld.pas',", "  XGrid in 'XGrid.pas';",
                               "", "end."})));
  const RunResult r = RunInstallation(choice_, package_);
  ASSERT_TRUE(r.compiled);
  EXPECT_EQ(Installed(L"XOld.pas"), "unit XOld; earlier");
  const TextLines lines = SplitLines(AnsiToText(Installed(RuntimePackageName(v_) + L".dpk")));
  EXPECT_EQ(ReadPackageSection(lines, L"contains"),
            (TextLines{L"XOld in 'XOld.pas'", L"XGrid in 'XGrid.pas'", L"XCmpCol in 'XCmpCol.pas'"}));
  EXPECT_EQ(ReadPackageSection(lines, L"requires"), TextLines{L"rtl"});
  const auto reg = DumpRegistry(v_);
  const std::wstring palette = L"HKCU\\" + IdeKeyPath(v_) + L"\\Palette\\QRL ";
  EXPECT_EQ(reg.count(palette + L"Add"), 0u);
  ASSERT_EQ(reg.count(palette + L"Std"), 1u);
  EXPECT_EQ(reg.at(palette + L"Std").find(L"TQzOld"), std::wstring::npos);
}

TEST_P(Reinstallation, FailingCompilerIsJudgedAFailureAndNothingIsRegistered) {
  Seed();
  const std::wstring failSwitch = JoinPath(ideRoot_, L"bin\\dcc32.fail");
  ASSERT_TRUE(WriteBytes(failSwitch, "fail"));
  const RunResult failed = RunInstallation(choice_, package_);
  EXPECT_EQ(failed.copy, CopyOutcome::Ok);
  EXPECT_FALSE(failed.compiled);
  for (const auto& [name, data] : DumpRegistry(v_)) {
    EXPECT_EQ(name.find(L"Known Packages"), std::wstring::npos) << TextToUtf8(name);
    EXPECT_EQ(name.find(L"PathQRL"), std::wstring::npos) << TextToUtf8(name);
  }

  // A compiler that is not there fails too.
  ASSERT_TRUE(::DeleteFileW(failSwitch.c_str()));
  ASSERT_TRUE(::DeleteFileW(JoinPath(ideRoot_, L"bin\\dcc32.exe").c_str()));
  EXPECT_FALSE(CompileLibrary(choice_, ReadOutputDirs(choice_, Registry()), nullptr));
}

TEST_P(Reinstallation, SourcesThatCannotBeRewrittenStayWhole) {
  Seed();
  ASSERT_EQ(RunCopyStage(testing::CopyJobFor(choice_), package_), CopyOutcome::Ok);
  const std::wstring dpk = JoinPath(install_, RuntimePackageName(v_) + L".dpk");
  const std::string original = ReadBytes(dpk);

  // Held open by another program that lets others read but not replace it.
  HANDLE held = ::CreateFileW(dpk.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The error keeps what failed: the file and the system's code.
  try {
    WriteRuntimePackage(choice_);
    ADD_FAILURE() << "no error";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.path(), dpk);
    EXPECT_NE(error.code(), 0u);
    const std::string text = error.what();
    EXPECT_NE(text.find("cannot save \"" + TextToUtf8(dpk) + "\" (error " + std::to_string(error.code()) + ")"),
              std::string::npos)
        << text;
  }
  ::CloseHandle(held);
  EXPECT_EQ(ReadBytes(dpk), original);

  // Empty or missing sources are reported, not thrown.
  ASSERT_TRUE(WriteBytes(dpk, ""));
  EXPECT_FALSE(WriteRuntimePackage(choice_));
  EXPECT_EQ(ReadBytes(dpk), "");
  ASSERT_TRUE(::DeleteFileW(dpk.c_str()));
  EXPECT_FALSE(WriteRuntimePackage(choice_));
  EXPECT_FALSE(FileExists(dpk));

  // A configuration that cannot be read: its path and the sharing violation.
  const std::wstring cfg = JoinPath(install_, RuntimePackageName(v_) + L".cfg");
  ASSERT_TRUE(WriteBytes(cfg, "-LE\"%s\"\r\n"));
  held = ::CreateFileW(cfg.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  try {
    FillCompilerConfigs(choice_, ReadOutputDirs(choice_, Registry()));
    ADD_FAILURE() << "no error";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.path(), cfg);
    EXPECT_EQ(error.code(), DWORD{ERROR_SHARING_VIOLATION});
    EXPECT_EQ(std::string(error.what()).rfind("cannot read \"", 0), 0u) << error.what();
  }
  ::CloseHandle(held);

  // A configuration template that does not fit its arguments.
  ASSERT_TRUE(WriteBytes(cfg, "-LE\"%s\"\r\n-K%d\r\n"));
  EXPECT_THROW(FillCompilerConfigs(choice_, ReadOutputDirs(choice_, Registry())), ConfigFormatError);
  EXPECT_EQ(ReadBytes(cfg), "-LE\"%s\"\r\n-K%d\r\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, Reinstallation, ::testing::Values(7, 16),
                         [](const auto& info) { return "Delphi" + std::to_string(info.param); });

// XE2 when its 64-bit side cannot be had: a 64-bit compiler that fails
// leaves the Win32 installation whole and earlier Win64 work as it was; an
// IDE without that compiler gets the Win32 installation alone, and nothing
// of Win64 is made.
using Win64Platform = Installation;

TEST_P(Win64Platform, AFailing64BitCompilerLeavesTheWin32InstallationWhole) {
  Seed();
  RunResult r;
  {
    ScopedEnvironment fail(L"QRL_DCC64_FAIL", L"1");
    r = RunInstallation(choice_, package_);
  }
  ASSERT_TRUE(r.compiled);
  ASSERT_TRUE(r.dirs64);
  EXPECT_FALSE(r.compiled64);
  EXPECT_EQ(Win64CompilerLog(choice_), JoinPath(install_, L"QRLLib160.Win64.log"));
  EXPECT_NE(Installed(L"QRLLib160.Win64.log").find("failure requested"), std::string::npos);
  EXPECT_FALSE(FileExists(JoinPath(r.dirs64->dplOutputDir, L"QRLLib160.bpl")));
  const auto reg = DumpRegistry(v_);
  const std::wstring user = L"HKCU\\" + IdeKeyPath(v_) + L"\\";
  EXPECT_EQ(reg.count(user + L"Known Packages\\" + RuntimePackagePath(v_, r.dirs.dplOutputDir, install_)), 1u);
  ASSERT_EQ(reg.count(user + L"Library\\Win64\\Search Path"), 1u);
  EXPECT_EQ(reg.at(user + L"Library\\Win64\\Search Path").find(L"QRLComps"), std::wstring::npos);

  // A later run whose 64-bit compiler fails again puts the package of one
  // that worked back.
  ASSERT_TRUE(CompileLibraryWin64(choice_, *r.dirs64));
  const std::wstring package64 = JoinPath(r.dirs64->dplOutputDir, L"QRLLib160.bpl");
  const std::string earlier = ReadBytes(package64);
  ASSERT_TRUE(WaitUntilWritable(Win64CompilerLog(choice_)));
  {
    ScopedEnvironment fail(L"QRL_DCC64_FAIL", L"1");
    EXPECT_FALSE(CompileLibraryWin64(choice_, *r.dirs64));
  }
  EXPECT_EQ(ReadBytes(package64), earlier);
}

TEST_P(Win64Platform, WithoutThe64BitCompilerOnlyWin32) {
  Seed(L" --dcc64 none");
  ASSERT_FALSE(FileExists(JoinPath(ideRoot_, L"bin\\dcc64.exe")));
  const RunResult r = RunInstallation(choice_, package_);
  ASSERT_TRUE(r.compiled);
  EXPECT_FALSE(r.dirs64);
  EXPECT_FALSE(testing::FolderExists(JoinPath(install_, L"Win64")));
  EXPECT_FALSE(testing::FolderExists(JoinPath(docs_, L"RAD Studio\\9.0\\Bpl\\Win64")));
  const auto reg = DumpRegistry(v_);
  EXPECT_EQ(reg.at(L"HKCU\\" + IdeKeyPath(v_) + L"\\Library\\Win64\\Search Path").find(L"QRLComps"),
            std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Xe2, Win64Platform, ::testing::Values(16),
                         [](const auto& info) { return "Delphi" + std::to_string(info.param); });

}  // namespace
}  // namespace qrl
