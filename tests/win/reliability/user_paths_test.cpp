// Whole installations into folders users really have: blanks, accents of the
// Western code page, other alphabets and paths longer than the tools accept,
// for the destination, the temporary folder and the IDE's folder. Each is
// installed correctly or refused with its message before anything is written.
#include <gtest/gtest.h>

#include "components/reg_manager.h"
#include "core/ide_versions.h"
#include "core/install_path_check.h"
#include "core/safe_temp_name.h"
#include "core/text_functions.h"
#include "engine/configuration_stage.h"
#include "engine/copy_stage.h"
#include "win/engine/engine_test_support.h"
#include "win/support/ide_test_support.h"
#include "win/support/install_helpers.h"
#include "win/reliability/reliability_support.h"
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

constexpr int kVersion = 7;

class UserPaths : public ::testing::Test {
 protected:
  void TearDown() override {
    test::RunProgram(test::QrlideCommand() + L" clear --version " + std::to_wstring(kVersion), test::IdeToolsFolder());
  }

  // Prepares the IDE in `ideRoot` and the archive; the temporary folder is
  // `temp` for the whole installation.
  void Prepare(const std::wstring& ideRoot, const std::wstring& install) {
    ideRoot_ = ideRoot;
    install_ = install;
    ASSERT_TRUE(test::MakeFolder(ideRoot_));
    const auto seeded = test::RunProgram(test::QrlideCommand() + L" seed --version 7 --root \"" + ideRoot_ +
                                             L"\" --dpl-output $(DELPHI)\\Projects\\Bpl",
                                         test::IdeToolsFolder());
    ASSERT_EQ(seeded.exitCode, 0u) << seeded.output;
    package_ = base_ / L"comps.pkg";
    ASSERT_TRUE(WriteBytes(package_, ArchiveBytes({
                                         {L"XGrid.pas", "unit XGrid;"},
                                         {L"XGrid.dcr", "res"},
                                         {L"QRLLib70.dpk", Crlf({"package QRLLib70;", "", "{$R *.res}", "",
                                                                 "requires", "  vcl;", "", "contains", "",
                                                                 "end."})},
                                         {L"QRLLib70.cfg", Crlf({"-LE\"%s\"", "-LN\"%s\""})},
                                     })));
    choice_.version = kVersion;
    choice_.installDir = install_;
    choice_.ideRootDir = ideRoot_;
    choice_.hasSources = true;
    choice_.unitFiles = {L"XGrid"};
    choice_.componentNames = {L"TQzGrid"};
    choice_.paletteNames = {L"Std"};
    choice_.isChecked = [](int) { return true; };
  }

  CopyOutcome Copy() { return RunCopyStage(testing::CopyJobFor(choice_), package_); }

  // The rest of an installation after the copy; the compiled package's path.
  std::wstring Configure() {
    EXPECT_TRUE(WriteRuntimePackage(choice_));
    const OutputDirs dirs = ReadOutputDirs(choice_, Registry());
    FillCompilerConfigs(choice_, dirs);
    EXPECT_TRUE(CompileLibrary(choice_, dirs, nullptr));
    RegisterInIde(choice_, dirs, Registry());
    return RuntimePackagePath(kVersion, dirs.dplOutputDir, install_);
  }

  void ExpectInstalled(const std::wstring& runtime) {
    EXPECT_EQ(ReadBytes(JoinPath(install_, L"XGrid.pas")), "unit XGrid;");
    const std::wstring bpl = JoinPath(ideRoot_, L"Projects\\Bpl");
    EXPECT_EQ(runtime, JoinPath(bpl, L"QRLLib70.bpl"));
    EXPECT_TRUE(FileExists(runtime));
    // The configuration names the folders in the code page the compiler reads.
    EXPECT_EQ(ReadBytes(JoinPath(install_, L"QRLLib70.cfg")),
              "-LE\"" + TextToAnsi(bpl) + "\"\r\n-LN\"" + TextToAnsi(install_) + "\"\r\n");
    // The registry holds the exact folders.
    const std::wstring known = ReadValue(HKEY_CURRENT_USER, IdeKeyPath(kVersion) + L"\\Known Packages", runtime);
    EXPECT_EQ(known, L"QRL Library - Components");
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, IdeKeyPath(kVersion), L"PathQRL"), install_);
  }

  static std::wstring ReadValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &handle) != ERROR_SUCCESS)
      return L"<absent>";
    wchar_t data[4096] = {};
    DWORD size = sizeof data - sizeof(wchar_t), type = 0;
    const LONG r = ::RegQueryValueExW(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    ::RegCloseKey(handle);
    return r == ERROR_SUCCESS && type == REG_SZ ? std::wstring(data) : L"<absent>";
  }

  ScratchFolder base_;
  std::wstring ideRoot_, install_, package_;
  InstallChoice choice_;
  // The configuration form's registry managers.
  TQzRegManager regMan_{nullptr}, env_{nullptr}, codGear_{nullptr}, cg12_{nullptr}, embarcadero_{nullptr};
  StageRegistry Registry() { return {regMan_, env_, codGear_, cg12_, embarcadero_}; }
};

TEST_F(UserPaths, BlanksAndAccentsInEveryFolderInstallCorrectly) {
  const std::wstring user = base_ / L"Usuários\\José\\Área de Trabalho";
  ASSERT_TRUE(test::MakeFolder(user + L"\\Configurações Locais\\Temporário"));
  ScopedEnvironment tmp(L"TMP", user + L"\\Configurações Locais\\Temporário");
  ScopedEnvironment temp(L"TEMP", user + L"\\Configurações Locais\\Temporário");
  Prepare(base_ / L"Arquivos de Programas\\Borland\\Delphi Ação 7", user + L"\\Componentes Ñandú");
  const auto workBefore = reliability::WorkFolders();
  ASSERT_EQ(Copy(), CopyOutcome::Ok);
  ExpectInstalled(Configure());
  EXPECT_EQ(reliability::WorkFolders(), workBefore);
}

TEST_F(UserPaths, OtherAlphabetsInTheTemporaryFolderInstallCorrectly) {
  const std::wstring other = base_ / L"Временные Χρήστες 一時";
  ASSERT_TRUE(test::MakeFolder(other));
  ScopedEnvironment tmp(L"TMP", other);
  ScopedEnvironment temp(L"TEMP", other);
  Prepare(base_ / L"Delphi7", base_ / L"QRL");
  ASSERT_EQ(Copy(), CopyOutcome::Ok);
  ExpectInstalled(Configure());
}

TEST_F(UserPaths, OtherAlphabetsInTheDestinationAreRefusedBeforeCopying) {
  for (const std::wstring name : {L"Компоненты", L"Συστατικά", L"コンポーネント"}) {
    SCOPED_TRACE(TextToUtf8(name));
    Prepare(base_ / L"Delphi7", base_ / name);
    EXPECT_EQ(Copy(), CopyOutcome::InstallDirNotAnsi);
    EXPECT_FALSE(testing::FolderExists(install_));
    EXPECT_NE(CopyOutcomeMessage(CopyOutcome::InstallDirNotAnsi).find(L"pasta de destino"), std::wstring::npos);
  }
}

TEST_F(UserPaths, OtherAlphabetsInTheIdeFolderStopTheConfigurationWithTheFileWhole) {
  // The package output folder lies inside the IDE's folder: a configuration
  // naming it in the code page would name another folder.
  Prepare(base_ / L"Борланд\\Delphi7", base_ / L"QRL");
  ASSERT_EQ(Copy(), CopyOutcome::Ok);
  const std::string cfg = ReadBytes(JoinPath(install_, L"QRLLib70.cfg"));
  EXPECT_THROW(FillCompilerConfigs(choice_, ReadOutputDirs(choice_, Registry())), EngineError);
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"QRLLib70.cfg")), cfg);
}

TEST_F(UserPaths, PathsPastTheToolsLimitAreRefusedBeforeCopying) {
  // Windows refuses a path past 259 characters to a program that does not
  // declare itself long-path aware, where Wine takes it: refused here too.
  const reliability::ScopedWriteFault windowsLimit([](ui::WriteKind kind, const std::wstring& path) -> DWORD {
    return kind == ui::WriteKind::FileData && path.size() > kMaxToolPath ? ERROR_PATH_NOT_FOUND : 0;
  });
  // Every file reaches the folder under the safe writer's temporary name
  // first, longer than "QRLLib70.dpk": joined to this folder it passes 259
  // characters by one.
  std::wstring install = base_ / L"Área de Trabalho";
  while (install.size() + 1 + kSafeTempNameLength < 260) install += install.size() % 40 == 0 ? L'\\' : L'p';
  Prepare(base_ / L"Delphi7", install);
  EXPECT_EQ(Copy(), CopyOutcome::InstallDirTooLong);
  EXPECT_FALSE(testing::FolderExists(install_));

  // One character less and it installs: no write passes the limit.
  install.pop_back();
  Prepare(base_ / L"Delphi7", install);
  ASSERT_EQ(Copy(), CopyOutcome::Ok);
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"XGrid.pas")), "unit XGrid;");
  EXPECT_TRUE(FileExists(JoinPath(install_, L"QRLLib70.dpk")));
}

// The copy stage makes no work folder: a temporary folder past the limit
// does not concern it.
TEST_F(UserPaths, TemporaryFolderPastTheLimitDoesNotStopTheCopy) {
  std::wstring temp = base_ / L"Temporário";
  while (temp.size() < 262) temp += temp.size() % 50 == 0 ? L'\\' : L't';
  ASSERT_TRUE(test::MakeFolder(temp));
  Prepare(base_ / L"Delphi7", base_ / L"QRL");
  ScopedEnvironment tmp(L"TMP", temp);
  ScopedEnvironment tempVar(L"TEMP", temp);
  ASSERT_EQ(Copy(), CopyOutcome::Ok);
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"XGrid.pas")), "unit XGrid;");
}

}  // namespace
}  // namespace qrl
