// Installations recorded as the stage forms record them, then undone from
// their record: the substitute IDE's registry and the file tree come back byte
// for byte; what the user changed since stays; a record that is damaged,
// missing or not vouched for by its entry is refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>

#include "core/encoding.h"
#include "core/ide_versions.h"
#include "core/sha256.h"
#include "core/install_record.h"
#include "core/install_record_file.h"
#include "core/uninstall_plan.h"
#include "engine/install_recorder.h"
#include "engine/machine_state.h"
#include "engine/undo_installation.h"
#include "win/engine/installation_fixture.h"
#include "win/reliability/reliability_support.h"
#include "win/support/scoped_environment.h"
#include "win/support/system_names.h"

namespace qrl {
namespace {

using install_test::Installation;
using install_test::Quoted;
using install_test::RunInstallation;
using install_test::RunResult;
using testing::FileExists;
using testing::ReadBytes;
using testing::WriteBytes;

// Every folder and file below `folder`, by relative path, with its content.
void ListTree(const std::wstring& folder, const std::wstring& relative, std::map<std::wstring, std::string>& tree) {
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name, rel = relative + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      tree[rel] = "<folder>";
      ListTree(path, rel, tree);
    } else {
      // Size and digest keep a difference readable in the failure message.
      const std::string bytes = ReadBytes(path);
      tree[rel] = std::to_string(bytes.size()) + " bytes, " + Sha256Hex(bytes);
    }
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

std::map<std::wstring, std::string> Tree(const std::wstring& folder) {
  std::map<std::wstring, std::string> tree;
  ListTree(folder, L"", tree);
  return tree;
}

std::string Export(int version) {
  const auto r = test::RunProgram(test::QrlideCommand() + L" export --version " + std::to_wstring(version),
                                  test::IdeToolsFolder());
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  return r.output;
}

const std::wstring kUserValues =
    L" --known-package \"C:\\Meus Pacotes\\dclmeus.bpl=Meus Componentes\" --palette \"QRL Std= TMine \"";

class RecordedInstallation : public Installation {
 protected:
  // The stages with the recording the copy and configuration forms do, the
  // recorder handed to them with the choice.
  RunResult Install() {
    InstallRecorder recorder;
    recorder.Begin(v_, IdeDisplayName(v_), install_);
    InstallChoice choice = choice_;
    choice.recorder = &recorder;
    const RunResult r = RunInstallation(choice, package_);
    // No payload behind a test program: there is no uninstaller to write.
    recorder.Save();
    return r;
  }

  InstallRecord VerifiedRecord() {
    RecordCheck check = ReadVerifiedRecord(install_);
    EXPECT_EQ(check.state, RecordCheck::State::Ok) << TextToUtf8(check.detail);
    return check.record.value_or(InstallRecord());
  }

  UndoReport Uninstall() {
    const InstallRecord record = VerifiedRecord();
    UndoReport report = UndoInstallation(record);
    RemoveUninstallerAndFolders(record, JoinPath(install_, kUninstallerFile), report);
    return report;
  }

  std::wstring EntryKey() const { return std::wstring(kUninstallRoot) + L"\\" + UninstallEntryKey(v_); }
};

TEST_P(RecordedInstallation, UndoneByteForByte) {
  Seed(kUserValues);
  const std::string registryBefore = Export(v_);
  const auto filesBefore = Tree(base_.path());
  ASSERT_NE(registryBefore.find("QRL Std"), std::string::npos);

  const RunResult r = Install();
  ASSERT_TRUE(r.compiled);
  const InstallRecord record = VerifiedRecord();
  EXPECT_EQ(record.ideVersion, v_);
  EXPECT_EQ(record.installDir, install_);
  // Every kind of change is in it: the folder, the copied and compiled files,
  // the values of the IDE and the keys made for them.
  EXPECT_EQ(record.folders.front(), install_);
  const auto hasFile = [&](const std::wstring& path) {
    for (const RecordedFile& f : record.files)
      if (TextEquals(f.path, path)) return !f.existedBefore && f.size == ReadBytes(path).size();
    return false;
  };
  EXPECT_TRUE(hasFile(JoinPath(install_, L"XGrid.pas")));
  EXPECT_TRUE(hasFile(JoinPath(install_, RuntimePackageName(v_) + L".dpk")));
  EXPECT_TRUE(hasFile(RuntimePackagePath(v_, r.dirs.dplOutputDir, install_)));
  EXPECT_TRUE(hasFile(JoinPath(install_, CompilerLogFile(v_, PackageKind::Runtime))));
  const auto valueNamed = [&](const std::wstring& name) -> const RecordedValue* {
    for (const RecordedValue& v : record.values)
      if (v.name == name) return &v;
    return nullptr;
  };
  ASSERT_TRUE(valueNamed(L"QRL Std"));
  EXPECT_EQ(valueNamed(L"QRL Std")->before, StringData(L" TMine "));
  EXPECT_EQ(valueNamed(L"QRL Std")->kind, ValueKind::List);
  ASSERT_TRUE(valueNamed(kPathQrlValue));
  EXPECT_EQ(valueNamed(kPathQrlValue)->root, RegistryRoot::LocalMachine);
  EXPECT_FALSE(valueNamed(kPathQrlValue)->before);
  EXPECT_FALSE(EntryRecordDigest(UninstallEntryKey(v_)).empty());
  EXPECT_NE(Export(v_), registryBefore);

  const UndoReport report = Uninstall();
  EXPECT_EQ(report.failed, std::vector<std::wstring>());
  EXPECT_EQ(report.kept, std::vector<std::wstring>());
  EXPECT_EQ(Export(v_), registryBefore);
  EXPECT_EQ(Tree(base_.path()), filesBefore);
  EXPECT_FALSE(RegKeyExists(RegistryRoot::CurrentUser, EntryKey()));
}

INSTANTIATE_TEST_SUITE_P(Versions, RecordedInstallation, ::testing::Values(3, 7, 10, 11, 14, 16),
                         [](const auto& info) { return "Delphi" + std::to_string(info.param); });

using RecordedChanges = RecordedInstallation;

TEST_P(RecordedChanges, WhatTheUserChangedSinceStays) {
  Seed(kUserValues);
  ASSERT_TRUE(Install().compiled);
  const std::wstring palette = IdeKeyPath(v_) + L"\\Palette";
  const auto written = ReadRegData(RegistryRoot::CurrentUser, palette, L"QRL Std");
  ASSERT_TRUE(written);
  const std::wstring withUser = TextOf(*written).value() + L"TUser;";
  WriteRegData(RegistryRoot::CurrentUser, palette, L"QRL Std", StringData(withUser));
  const std::wstring unit = JoinPath(install_, L"XCmpCol.pas");
  ASSERT_TRUE(WriteBytes(unit, "unit XCmpCol; { mine }"));
  // A search path the IDE rewrote since: not a list the setup added to any more.
  const std::wstring library = IdeKeyPath(v_) + (v_ == 16 ? L"\\Library\\Win32" : L"\\Library");
  const auto search = ReadRegData(RegistryRoot::CurrentUser, library, SearchPathNames(v_));
  ASSERT_TRUE(search);
  WriteRegData(RegistryRoot::CurrentUser, library, SearchPathNames(v_), StringData(L"D:\\Other;" + *TextOf(*search)));

  const UndoReport report = Uninstall();
  EXPECT_EQ(report.failed, std::vector<std::wstring>());
  EXPECT_EQ(report.kept, (std::vector<std::wstring>{
                             L"HKEY_CURRENT_USER\\" + palette + L" \"QRL Std\"",
                             L"HKEY_CURRENT_USER\\" + library + L" \"" + SearchPathNames(v_) + L"\"", unit}));
  EXPECT_EQ(ReadRegData(RegistryRoot::CurrentUser, palette, L"QRL Std"), StringData(L"TMine;TUser;"));
  // The entry the setup added is out, the IDE's own one stays.
  EXPECT_EQ(ReadRegData(RegistryRoot::CurrentUser, library, SearchPathNames(v_)), StringData(L"D:\\Other;"));
  EXPECT_EQ(ReadBytes(unit), "unit XCmpCol; { mine }");
  EXPECT_TRUE(FileExists(unit));
  EXPECT_FALSE(FileExists(JoinPath(install_, L"XGrid.pas")));
  EXPECT_FALSE(RegKeyExists(RegistryRoot::CurrentUser, EntryKey()));
}

TEST_P(RecordedChanges, AReinstallationKeepsOneRecordThatUndoesBoth) {
  Seed(kUserValues);
  const std::string registryBefore = Export(v_);
  const auto filesBefore = Tree(base_.path());
  const RunResult first = Install();
  ASSERT_TRUE(first.compiled);
  // As a later run finds the package; and Wine lets go of a compiler's log a
  // moment after its end: the second compile must be able to write it again.
  install_test::DateBack(RuntimePackagePath(v_, first.dirs.dplOutputDir, install_));
  for (const PackageKind kind : {PackageKind::Runtime, PackageKind::Design})
    ASSERT_TRUE(install_test::WaitUntilWritable(JoinPath(install_, CompilerLogFile(v_, kind))));
  checked_ = {true, true, false};
  ASSERT_TRUE(Install().compiled);
  const std::string text = ReadBytes(JoinPath(install_, kInstallRecordFile));
  EXPECT_EQ(text.find("QRL-INSTALL-RECORD"), text.rfind("QRL-INSTALL-RECORD"));
  const InstallRecord record = VerifiedRecord();
  // The old data stays the first installation's.
  const auto palette = std::find_if(record.values.begin(), record.values.end(),
                                    [](const RecordedValue& value) { return value.name == L"QRL Std"; });
  ASSERT_NE(palette, record.values.end());
  EXPECT_EQ(palette->before, StringData(L" TMine "));

  const UndoReport report = Uninstall();
  EXPECT_EQ(report.failed, std::vector<std::wstring>());
  EXPECT_EQ(report.kept, std::vector<std::wstring>());
  EXPECT_EQ(Export(v_), registryBefore);
  EXPECT_EQ(Tree(base_.path()), filesBefore);
}

TEST_P(RecordedChanges, RecordsThatCannotBeTrustedAreRefused) {
  Seed();
  ASSERT_TRUE(Install().compiled);
  const std::wstring path = JoinPath(install_, kInstallRecordFile);
  const std::string good = ReadBytes(path);

  std::string changed = good;
  changed[changed.find("XGrid.pas")] = 'Y';
  ASSERT_TRUE(WriteBytes(path, changed));
  RecordCheck check = ReadVerifiedRecord(install_);
  EXPECT_EQ(check.state, RecordCheck::State::Damaged);
  EXPECT_NE(check.detail.find(L"não confere"), std::wstring::npos);

  ASSERT_TRUE(WriteBytes(path, good.substr(0, good.size() / 2)));
  check = ReadVerifiedRecord(install_);
  EXPECT_EQ(check.state, RecordCheck::State::Damaged);
  EXPECT_FALSE(check.record);

  ASSERT_TRUE(WriteBytes(path, good));
  EXPECT_EQ(ReadVerifiedRecord(base_.path()).state, RecordCheck::State::Missing);
  ASSERT_TRUE(::CopyFileW(path.c_str(), (base_ / kInstallRecordFile).c_str(), FALSE));
  check = ReadVerifiedRecord(base_.path());
  EXPECT_EQ(check.state, RecordCheck::State::Damaged);  // the record of another folder
  ASSERT_TRUE(::DeleteFileW((base_ / kInstallRecordFile).c_str()));

  ASSERT_TRUE(DeleteRegValue(RegistryRoot::CurrentUser, EntryKey(), kRecordDigestValue));
  check = ReadVerifiedRecord(install_);
  EXPECT_EQ(check.state, RecordCheck::State::Damaged);
  EXPECT_NE(check.detail.find(UninstallEntryKey(v_)), std::wstring::npos);

  // Nothing was touched by any of it.
  EXPECT_EQ(ReadBytes(path), good);
  EXPECT_TRUE(FileExists(JoinPath(install_, L"XGrid.pas")));
}

// An earlier setup stored the destination as it was typed: with a trailing
// backslash or in 8.3 names. The uninstaller, which finds itself by its long
// name, and a reinstallation still take the record as their own, and the
// round trip restores everything. (A drive's root needs a drive letter of
// its own, which only the prefix can give: the end-to-end test has it.)
TEST_P(RecordedChanges, ADestinationStoredInAnotherFormIsStillItsOwn) {
  Seed(kUserValues);
  ASSERT_TRUE(::CreateDirectoryW(install_.c_str(), nullptr));
  const std::wstring shortForm = testing::SystemShortName(install_);
  ASSERT_FALSE(shortForm.empty());
  ASSERT_NE(shortForm, install_) << "no 8.3 form to test with";
  ASSERT_TRUE(::RemoveDirectoryW(install_.c_str()));

  const std::string registryBefore = Export(v_);
  const auto filesBefore = Tree(base_.path());
  const struct {
    const char* what;
    std::wstring stored;  // as the earlier setup wrote it
    std::wstring found;   // where the uninstaller finds itself
  } cases[] = {
      {"trailing backslash", install_ + L"\\", install_},
      {"8.3 names", shortForm, install_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    install_ = c.stored;
    choice_.installDir = c.stored;
    const RunResult first = Install();
    ASSERT_TRUE(first.compiled);
    // A reinstallation in the same form adds to the record instead of starting anew.
    install_test::DateBack(RuntimePackagePath(v_, first.dirs.dplOutputDir, c.stored));
    for (const PackageKind kind : {PackageKind::Runtime, PackageKind::Design})
      ASSERT_TRUE(install_test::WaitUntilWritable(JoinPath(c.stored, CompilerLogFile(v_, kind))));
    ASSERT_TRUE(Install().compiled);
    const RecordCheck check = ReadVerifiedRecord(c.found);
    ASSERT_EQ(check.state, RecordCheck::State::Ok) << TextToUtf8(check.detail);
    EXPECT_EQ(std::count_if(check.record->files.begin(), check.record->files.end(),
                            [](const RecordedFile& f) { return f.existedBefore; }),
              0);
    UndoReport report = UndoInstallation(*check.record);
    RemoveUninstallerAndFolders(*check.record, JoinPath(c.found, kUninstallerFile), report);
    EXPECT_EQ(report.failed, std::vector<std::wstring>());
    EXPECT_EQ(report.kept, std::vector<std::wstring>());
    EXPECT_EQ(Export(v_), registryBefore);
    EXPECT_EQ(Tree(base_.path()), filesBefore);
  }
}

// Installed by an administrator, whose setup wrote PathQRL under the local
// machine, and uninstalled by the same user without elevation, from the
// entry in the user's list: the machine's registry is refused. The rest is
// undone all the same, and the entry and the record go, so that no entry is
// left that could never finish; the value stays and is named.
TEST_P(RecordedChanges, TheMachinesRegistryRefusedLeavesItsValueAndFinishesTheRest) {
  Seed(kUserValues);
  const std::string registryBefore = Export(v_);
  const auto filesBefore = Tree(base_.path());
  ASSERT_TRUE(Install().compiled);
  const std::wstring ideKey = IdeKeyPath(v_);
  ASSERT_EQ(ReadRegData(RegistryRoot::LocalMachine, ideKey, kPathQrlValue), StringData(install_));

  UndoReport report;
  {
    reliability::ScopedWriteFault standardUser([](ui::WriteKind kind, const std::wstring& target) -> DWORD {
      return kind == ui::WriteKind::RegistryKey && target.starts_with(L"HKEY_LOCAL_MACHINE\\") ? ERROR_ACCESS_DENIED
                                                                                                : 0;
    });
    report = Uninstall();
  }
  EXPECT_EQ(report.failed, std::vector<std::wstring>());
  EXPECT_EQ(report.kept, std::vector<std::wstring>());
  EXPECT_EQ(report.needAdministrator,
            std::vector<std::wstring>{L"HKEY_LOCAL_MACHINE\\" + ideKey + L" \"" + kPathQrlValue + L"\""});
  EXPECT_EQ(ReadRegData(RegistryRoot::LocalMachine, ideKey, kPathQrlValue), StringData(install_));
  EXPECT_FALSE(RegKeyExists(RegistryRoot::CurrentUser, EntryKey()));
  EXPECT_EQ(Tree(base_.path()), filesBefore);
  // All but the machine's value is as it was.
  ASSERT_TRUE(DeleteRegValue(RegistryRoot::LocalMachine, ideKey, kPathQrlValue));
  EXPECT_EQ(Export(v_), registryBefore);
}

INSTANTIATE_TEST_SUITE_P(Versions, RecordedChanges, ::testing::Values(7, 14, 16),
                         [](const auto& info) { return "Delphi" + std::to_string(info.param); });

// The IDE's package and symbol folders are shared with every other build:
// a package another build writes there while the library compiles is not
// the installation's, and the uninstallation leaves it where it is.
using SharedOutputFolders = RecordedInstallation;

TEST_P(SharedOutputFolders, AnotherBuildsFilesAreNeitherRecordedNorRemoved) {
  Seed(L" --dcp-output $(BDSCOMMONDIR)\\Dcp");
  RunResult r;
  {
    testing::ScopedEnvironment foreign(L"QRL_DCC32_FOREIGN", L"OutraBiblioteca");
    r = Install();
  }
  ASSERT_TRUE(r.compiled);
  ASSERT_FALSE(TextEquals(r.dirs.dcpOutputDir, install_));
  const std::wstring foreignPackage = JoinPath(r.dirs.dplOutputDir, L"OutraBiblioteca.bpl");
  const std::wstring foreignSymbols = JoinPath(r.dirs.dcpOutputDir, L"OutraBiblioteca.dcp");
  ASSERT_EQ(ReadBytes(foreignPackage), "MZ another build");
  ASSERT_EQ(ReadBytes(foreignSymbols), "PKG another build");
  const InstallRecord record = VerifiedRecord();
  for (const RecordedFile& file : record.files)
    EXPECT_EQ(file.path.find(L"OutraBiblioteca"), std::wstring::npos) << TextToUtf8(file.path);
  // The library's own outputs in those folders are still recorded.
  const std::wstring runtime = RuntimePackagePath(v_, r.dirs.dplOutputDir, install_);
  const std::wstring symbols = JoinPath(r.dirs.dcpOutputDir, RuntimePackageName(v_) + L".dcp");
  for (const std::wstring& own : {runtime, symbols})
    EXPECT_TRUE(std::any_of(record.files.begin(), record.files.end(),
                            [&](const RecordedFile& f) { return TextEquals(f.path, own); }))
        << TextToUtf8(own);

  const UndoReport report = Uninstall();
  EXPECT_EQ(report.failed, std::vector<std::wstring>());
  EXPECT_EQ(ReadBytes(foreignPackage), "MZ another build");
  EXPECT_EQ(ReadBytes(foreignSymbols), "PKG another build");
  EXPECT_FALSE(FileExists(runtime));
  EXPECT_FALSE(FileExists(symbols));
}

INSTANTIATE_TEST_SUITE_P(Versions, SharedOutputFolders, ::testing::Values(11, 16),
                         [](const auto& info) { return "Delphi" + std::to_string(info.param); });

// The uninstaller's own file goes into the running copy's folder while it
// still runs, so that a failure is known before the exit code is handed
// back; only this installation's uninstaller is touched.
TEST(UninstallerAside, MovedIntoTheCopysFolderOrReportedWhenItCannotGo) {
  const testing::ScratchFolder install, copy;
  InstallRecord record;
  record.ideVersion = 7;
  record.installDir = install.path();
  record.entryKey = UninstallEntryKey(7);
  const std::wstring uninstaller = install / kUninstallerFile;
  const std::wstring aside = copy / (std::wstring(L"Original-") + kUninstallerFile);
  ASSERT_TRUE(WriteBytes(uninstaller, "MZ"));

  // Held by a program that lets nobody delete or rename it: reported.
  {
    HANDLE held = ::CreateFileW(uninstaller.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    UndoReport report;
    EXPECT_TRUE(MoveUninstallerAside(record, uninstaller, copy.path(), report));
    ::CloseHandle(held);
    EXPECT_EQ(report.failed, std::vector<std::wstring>{uninstaller});
    EXPECT_TRUE(FileExists(uninstaller));
  }
  // Another file than this installation's uninstaller: left alone.
  {
    const std::wstring other = install / L"Outro.exe";
    ASSERT_TRUE(WriteBytes(other, "MZ"));
    UndoReport report;
    EXPECT_FALSE(MoveUninstallerAside(record, other, copy.path(), report));
    EXPECT_TRUE(report.failed.empty());
    EXPECT_TRUE(FileExists(other));
  }
  // Free: moved, and nothing left to delete afterwards.
  UndoReport report;
  EXPECT_TRUE(MoveUninstallerAside(record, uninstaller, copy.path(), report));
  EXPECT_TRUE(report.failed.empty());
  EXPECT_FALSE(FileExists(uninstaller));
  EXPECT_EQ(ReadBytes(aside), "MZ");
  RemoveUninstallerAndFolders(record, uninstaller, report, false);
  EXPECT_TRUE(report.failed.empty());
}

}  // namespace
}  // namespace qrl
