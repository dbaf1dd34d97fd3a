// Nothing is installed or uninstalled while the target IDE runs: its program
// is found by its full path under RootDir\bin, a program of the same name
// elsewhere does not count, a person is asked until it is closed and an
// unattended setup ends with the missing prerequisite's exit code.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/lib_functions.h"
#include "components/qz_msg_dlg.h"
#include "core/encoding.h"
#include "core/running_ide.h"
#include "core/text_functions.h"
#include "session/setup_state.h"
#include "session/ide_guard.h"
#include "ui/messages.h"
#include "ui/processes.h"
#include "win/support/ide_test_support.h"

namespace qrl {
namespace {

// A copy of idewait.exe under the IDE's program name, running until stopped.
class StandIn {
 public:
  StandIn(const std::wstring& folder, const std::wstring& name) : folder_(folder) {
    test::MakeFolder(folder);
    path_ = JoinPath(folder, name);
    stop_ = JoinPath(folder, name + L".stop");
    const std::wstring ready = JoinPath(folder, name + L".ready");
    EXPECT_TRUE(::CopyFileW(JoinPath(test::IdeToolsFolder(), L"idewait.exe").c_str(), path_.c_str(), FALSE));
    std::wstring line = L"\"" + path_ + L"\" \"" + stop_ + L"\" \"" + ready + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                          &pi)) {
      ADD_FAILURE() << "cannot start the stand-in, error " << ::GetLastError();
      return;
    }
    ::CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    id_ = pi.dwProcessId;
    // Running once its file is written; a minute is only the bound of a broken run.
    for (int i = 0; i < 1200 && !test::FileExists(ready); ++i) ::Sleep(50);
    EXPECT_TRUE(test::FileExists(ready));
  }
  ~StandIn() { Stop(); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // Ends the program and waits until it is gone.
  void Stop() {
    if (!process_) return;
    test::WriteBytes(stop_, "");
    if (::WaitForSingleObject(process_, 60000) != WAIT_OBJECT_0) ::TerminateProcess(process_, 1);
    ::CloseHandle(process_);
    process_ = nullptr;
  }
  const std::wstring& path() const { return path_; }
  DWORD id() const { return id_; }

 private:
  std::wstring folder_, path_, stop_;
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

struct Asked {
  TMsgDlgType type;
  std::wstring text;
  int defaultResult;
};

class IdeGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    SetupState& state = GetSetupState();
    saved_ = state;
    state.IdeVersion = 14;
    state.IdeRootDir = base_ / L"RAD Studio\\7.0";
    state.Options = SetupOptions{};
    state.Outcome = ExitCode::CancelledBefore;
  }
  void TearDown() override {
    SetMsgDlgAnswerer(nullptr);
    GetSetupState() = saved_;
  }
  // The IDE's program and one of the same name elsewhere.
  void StartBoth() {
    ide_ = std::make_unique<StandIn>(JoinPath(GetSetupState().IdeRootDir, L"bin"), L"bds.exe");
    other_ = std::make_unique<StandIn>(base_ / L"Other\\bin", L"bds.exe");
  }
  // Answers every box with the results given, in turn, after calling `before`
  // with the number of the question.
  void Answer(std::vector<int> results, std::function<void(int)> before = nullptr) {
    SetMsgDlgAnswerer([this, results, before](TMsgDlgType type, const std::wstring& text, int def) -> std::optional<int> {
      const int n = static_cast<int>(asked_.size());
      asked_.push_back({type, text, def});
      if (before) before(n);
      return n < static_cast<int>(results.size()) ? results[n] : ui::mrCancel;
    });
  }

  test::ScratchFolder base_{L"qrl ide guard"};
  SetupState saved_;
  std::unique_ptr<StandIn> ide_, other_;
  std::vector<Asked> asked_;
  TQzMsgDlg box_{nullptr};
};

TEST_F(IdeGuard, ProcessesAreFoundByNameWithTheirFullPaths) {
  StartBoth();
  // Read as Windows XP allows too, where QueryFullProcessImageNameW is missing.
  for (const ui::ImagePathWay way : {ui::ImagePathWay::Query, ui::ImagePathWay::ModuleSnapshot}) {
  SCOPED_TRACE(way == ui::ImagePathWay::Query ? "query" : "module snapshot");
  const std::vector<ProcessImage> named = ui::ProcessesNamed(L"BDS.EXE", way);
  int found = 0;
  for (const ProcessImage& p : named) {
    SCOPED_TRACE(TextToUtf8(p.path));
    if (p.id == ide_->id()) {
      ++found;
      EXPECT_TRUE(TextEquals(LongPathName(p.path), LongPathName(ide_->path())));
    } else if (p.id == other_->id()) {
      ++found;
      EXPECT_TRUE(TextEquals(LongPathName(p.path), LongPathName(other_->path())));
    }
  }
  EXPECT_EQ(found, 2);
  const std::vector<ProcessImage> running =
      IdeProcesses(named, LongPathName(IdeExecutablePath(14, GetSetupState().IdeRootDir)));
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].id, ide_->id());
  }
}

TEST_F(IdeGuard, NothingIsAskedWhileOnlyAProgramOfTheSameNameElsewhereRuns) {
  other_ = std::make_unique<StandIn>(base_ / L"Other\\bin", L"bds.exe");
  Answer({});
  EXPECT_TRUE(IdeClosedForInstallation(box_));
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(GetSetupState().Outcome, ExitCode::CancelledBefore);
}

TEST_F(IdeGuard, TheWizardAsksAgainUntilTheIdeIsClosed) {
  StartBoth();
  // The first "Tentar novamente" finds it still running; before the second
  // the user closes it.
  Answer({ui::mrRetry, ui::mrRetry}, [this](int n) {
    if (n == 1) ide_->Stop();
  });
  EXPECT_TRUE(IdeClosedForInstallation(box_));
  ASSERT_EQ(asked_.size(), 2u);
  for (const Asked& a : asked_) {
    EXPECT_EQ(a.type, mtWarning);
    EXPECT_NE(a.text.find(L"O Delphi 2010 está aberto."), std::wstring::npos);
    EXPECT_EQ(a.defaultResult, ui::mrRetry) << "Enter tries again";
  }
  EXPECT_EQ(GetSetupState().Outcome, ExitCode::CancelledBefore);
  // The box is put back as the wizard had it.
  EXPECT_EQ(box_.BtnWidth(), 75);
  EXPECT_FALSE(box_.OnShow);
}

TEST_F(IdeGuard, CancellingLeavesTheIdeRunningAndInstallsNothing) {
  StartBoth();
  Answer({ui::mrCancel});
  EXPECT_FALSE(IdeClosedForInstallation(box_));
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_EQ(GetSetupState().Outcome, ExitCode::CancelledBefore);
}

TEST_F(IdeGuard, AnUnattendedRunEndsAsAMissingPrerequisite) {
  StartBoth();
  for (SetupMode mode : {SetupMode::Silent, SetupMode::VerySilent}) {
    SCOPED_TRACE(static_cast<int>(mode));
    asked_.clear();
    GetSetupState().Options.mode = mode;
    GetSetupState().Outcome = ExitCode::InstallError;
    Answer({ui::mrOk});
    EXPECT_FALSE(IdeClosedForInstallation(box_));
    ASSERT_EQ(asked_.size(), 1u) << "reported once, never asked";
    EXPECT_EQ(asked_[0].type, mtError);
    EXPECT_NE(asked_[0].text.find(L"O Delphi 2010 está aberto."), std::wstring::npos);
    EXPECT_EQ(GetSetupState().Outcome, ExitCode::PrerequisiteMissing);
  }
}

// The uninstaller's guard: its IDE comes from the record, not the setup
// state, and its questions speak of the uninstallation; the setup's exit
// code is none of its business.
TEST_F(IdeGuard, TheUninstallerIsGuardedAlike) {
  StartBoth();
  const std::wstring rootDir = GetSetupState().IdeRootDir;
  GetSetupState().IdeVersion = 0;
  GetSetupState().IdeRootDir.clear();
  Answer({ui::mrCancel});
  EXPECT_FALSE(IdeClosedFor(IdeGuardedWork::Uninstallation, 14, rootDir, false, box_));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].type, mtWarning);
  EXPECT_NE(asked_[0].text.find(L"O Delphi 2010 está aberto."), std::wstring::npos);
  EXPECT_NE(asked_[0].text.find(L"componentes removidos"), std::wstring::npos);

  asked_.clear();
  EXPECT_FALSE(IdeClosedFor(IdeGuardedWork::Uninstallation, 14, rootDir, true, box_));
  ASSERT_EQ(asked_.size(), 1u) << "reported once, never asked";
  EXPECT_EQ(asked_[0].type, mtError);
  EXPECT_NE(asked_[0].text.find(L"execute a desinstalação novamente"), std::wstring::npos);
  EXPECT_EQ(GetSetupState().Outcome, ExitCode::CancelledBefore);

  ide_->Stop();
  asked_.clear();
  EXPECT_TRUE(IdeClosedFor(IdeGuardedWork::Uninstallation, 14, rootDir, true, box_));
  EXPECT_TRUE(asked_.empty());
}

TEST_F(IdeGuard, OlderVersionsRunDelphi32) {
  GetSetupState().IdeVersion = 7;
  GetSetupState().IdeRootDir = base_ / L"Delphi7";
  // bds.exe in a Delphi 7 folder is not its IDE; delphi32.exe is.
  StandIn bds(JoinPath(GetSetupState().IdeRootDir, L"bin"), L"bds.exe");
  Answer({ui::mrCancel});
  EXPECT_TRUE(IdeClosedForInstallation(box_));
  StandIn delphi32(JoinPath(GetSetupState().IdeRootDir, L"bin"), L"delphi32.exe");
  EXPECT_FALSE(IdeClosedForInstallation(box_));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_NE(asked_[0].text.find(L"O Delphi 7 está aberto."), std::wstring::npos);
}

}  // namespace
}  // namespace qrl
