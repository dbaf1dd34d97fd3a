// A whole installation into the substitute IDE at the action level, shared by
// the installation and the uninstallation tests: the library's archive, the
// stages in the forms' order and a fixture per IDE version.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "components/reg_manager.h"
#include "core/compile_command.h"
#include "core/config_format.h"
#include "core/ide_versions.h"
#include "core/package_source.h"
#include "core/registration.h"
#include "core/text_functions.h"
#include "engine/configuration_stage.h"
#include "engine/copy_stage.h"
#include "ui/file_io.h"
#include "win/engine/engine_test_support.h"
#include "win/support/ide_test_support.h"
#include "win/support/install_helpers.h"

namespace qrl::install_test {

using engine_test::ArchiveBytes;
using testing::Crlf;
using testing::FileExists;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

inline std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// Everything qrlide dump prints, by "HKCU\key\name".
inline std::map<std::wstring, std::wstring> DumpRegistry(int version) {
  const auto result = test::RunProgram(test::QrlideCommand() + L" dump --version " + std::to_wstring(version),
                                       test::IdeToolsFolder());
  std::map<std::wstring, std::wstring> values;
  for (const std::wstring& line : SplitLines(Utf8ToText(result.output))) {
    const auto eq = line.find(L'=');
    if (eq != std::wstring::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// The configuration form's five registry managers, with their defaults: the
// engine points each at its key itself.
inline StageRegistry Registry() {
  static TQzRegManager regMan(nullptr), env(nullptr), codGear(nullptr), cg12(nullptr),
      embarcadero(nullptr);
  return {regMan, env, codGear, cg12, embarcadero};
}

inline std::string Narrow(const std::wstring& text) { return TextToAnsi(text); }

// The library's archive for a version: three components, a design unit, the
// two package sources with their configurations, the help file.
inline std::vector<engine_test::ArchiveFile> LibraryArchive(int v) {
  const std::string lib = Narrow(RuntimePackageName(v));
  const std::string dsg = Narrow(DesignPackageName(v));
  std::vector<engine_test::ArchiveFile> files = {
      {L"XGrid.pas", "unit XGrid; new"},  {L"XGrid.dcr", "res"},
      {L"XOld.pas", "unit XOld; new"},    {L"XCmpCol.pas", "unit XCmpCol;"},
      {L"XCmpDsg.pas", "unit XCmpDsg;"},  {L"QRLLib.hlp", "help"},
      {RuntimePackageName(v) + L".dpk",
       Crlf({("package " + lib + ";").c_str(), "", "{$R *.res}", "{$IMPLICITBUILD OFF}", "",
             "requires", "  rtl,", "  vcl;", "", "contains", "", "end."})},
      {DesignPackageName(v) + L".dpk",
       Crlf({("package " + dsg + ";").c_str(), "", "{$DESIGNONLY}", "", "requires",
             "  designide,", ("  " + lib + ";").c_str(), "", "contains", "  XOld;", "", "end."})},
  };
  if (v >= 5) {
    files.push_back({RuntimePackageName(v) + L".cfg", Crlf({"-$D-", "-LE\"%s\"", "-LN\"%s\""})});
    files.push_back({DesignPackageName(v) + L".cfg", Crlf({"-LE\"%s\"", "-LN\"%s\"", "-U\"%s\""})});
  }
  return files;
}

struct RunResult {
  CopyOutcome copy = CopyOutcome::CopyError;
  bool runtimeWritten = false;
  bool designWritten = false;
  OutputDirs dirs;
  bool compiled = false;
  // XE2 with its 64-bit compiler: the Win64 folders and that compilation.
  std::optional<OutputDirs> dirs64;
  bool compiled64 = false;
};

// Dates a file an hour back, as a later run finds an earlier one's file.
inline void DateBack(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written{};
  ASSERT_TRUE(::GetFileTime(file, nullptr, nullptr, &written));
  const ULONGLONG hourBack = ((static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime) -
                             3600ULL * 10000000;
  written = FILETIME{static_cast<DWORD>(hourBack), static_cast<DWORD>(hourBack >> 32)};
  EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &written));
  ::CloseHandle(file);
}

// Sets the file's last write time (FILETIME units).
inline void SetWriteTime(const std::wstring& path, unsigned long long stamp) {
  HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const FILETIME written{static_cast<DWORD>(stamp), static_cast<DWORD>(stamp >> 32)};
  EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &written));
  ::CloseHandle(file);
}

// The names in `folder` that match `pattern`, sorted.
inline std::vector<std::wstring> FilesIn(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((folder + L"\\" + pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(data.cFileName);
  while (::FindNextFileW(find, &data));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

// Waits (at most ten seconds) until no other process holds `path` open
// against writing; true once it is free or missing.
inline bool WaitUntilWritable(const std::wstring& path) {
  for (int waited = 0; waited < 10000; waited += 10) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return true;
    }
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    ::Sleep(10);
  }
  return false;
}

// The stages in the order the forms run them.
inline RunResult RunInstallation(const InstallChoice& choice, const std::wstring& packageFile) {
  RunResult r;
  r.copy = RunCopyStage(testing::CopyJobFor(choice), packageFile);
  if (r.copy != CopyOutcome::Ok) return r;
  r.runtimeWritten = WriteRuntimePackage(choice);
  const bool hasDesign =
      FileExists(JoinPath(choice.installDir, DesignPackageName(choice.version) + L".dpk"));
  r.designWritten = hasDesign && WriteDesignPackage(choice);
  r.dirs = ReadOutputDirs(choice, Registry());
  if (OutputDirRoutineFor(choice.version) != OutputDirRoutine::None)
    FillCompilerConfigs(choice, r.dirs);
  if (!r.runtimeWritten) return r;
  int paused = 0;
  r.compiled = CompileLibrary(choice, r.dirs, [&](int ms) { paused += ms; });
  EXPECT_EQ(paused, 2000);
  if (!r.compiled) return r;
  r.dirs64 = ReadWin64OutputDirs(choice, Registry());
  if (r.dirs64) r.compiled64 = CompileLibraryWin64(choice, *r.dirs64);
  RegisterInIde(choice, r.dirs, Registry());
  if (r.compiled64) {
    EXPECT_TRUE(RegisterWin64(choice, Registry()));
  }
  // Wine reports a compiler's end a moment before it lets go of the log it
  // wrote to (Windows closes a process's handles first): a test that goes
  // on to remove the installation waits for the last one.
  if (r.dirs64) {
    EXPECT_TRUE(WaitUntilWritable(Win64CompilerLog(choice)));
  }
  return r;
}

class Installation : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { v_ = GetParam(); Prepare(); }
  void TearDown() override {
    test::RunProgram(test::QrlideCommand() + L" clear --version " + std::to_wstring(v_), test::IdeToolsFolder());
  }

  void Prepare() {
    ideRoot_ = base_ / (L"Delphi Root " + std::to_wstring(v_));
    install_ = JoinPath(ideRoot_, L"QRLComps");
    docs_ = base_ / L"Public Docs";
    package_ = base_ / L"comps.pkg";
    ASSERT_TRUE(WriteBytes(package_, ArchiveBytes(LibraryArchive(v_))));
    choice_.version = v_;
    choice_.installDir = install_;
    choice_.ideRootDir = ideRoot_;
    choice_.hasSources = true;
    choice_.unitFiles = {L"XGrid", L"XOld", L"XCmpCol"};
    choice_.componentNames = {L"TQzGrid", L"TQzOld", L"TQzColor"};
    choice_.paletteNames = {L"Std", L"Add", L"Std"};
    choice_.isChecked = [this](int i) { return checked_.at(static_cast<std::size_t>(i)); };
  }

  // Seeds the IDE with the output values and macro sources of its version;
  // returns the package output folder the setup should find.
  std::wstring Seed(const std::wstring& extra = L"") {
    std::wstring args = L" seed --version " + std::to_wstring(v_) + L" --root " + Quoted(ideRoot_);
    std::wstring dpl;
    switch (v_) {
      case 3: break;
      case 7:
        args += L" --dpl-output $(DELPHI)\\Projects\\Bpl";
        dpl = JoinPath(ideRoot_, L"Projects\\Bpl");
        break;
      case 10:
        args += L" --dpl-output $(BDSPROJECTSDIR)\\Bpl --env-path " +
                Quoted(base_ / L"Projects\\Bpl");
        dpl = base_ / L"Projects\\Bpl";
        break;
      case 11:
        args += L" --dpl-output $(BDSCOMMONDIR)\\Bpl --dcp-output $(BDSCOMMONDIR)\\Dcp"
                L" --bdscommondir " + Quoted(base_ / L"Common");
        dpl = base_ / L"Common\\Bpl";
        break;
      default:  // 14, 16: the public documents folder
        args += L" --dpl-output $(BDSCOMMONDIR)\\Bpl --common-docs " + Quoted(docs_);
        dpl = JoinPath(docs_, v_ == 14 ? L"RAD Studio\\7.0\\Bpl" : L"RAD Studio\\9.0\\Bpl");
        break;
    }
    const auto r = test::RunProgram(test::QrlideCommand() + args + extra, test::IdeToolsFolder());
    EXPECT_EQ(r.exitCode, 0u) << r.output;
    return dpl;
  }

  std::string Installed(const std::wstring& name) { return ReadBytes(JoinPath(install_, name)); }

  int v_ = 0;
  ScratchFolder base_;
  std::wstring ideRoot_, install_, docs_, package_;
  InstallChoice choice_;
  std::vector<bool> checked_{true, false, true};
};

}  // namespace qrl::install_test
