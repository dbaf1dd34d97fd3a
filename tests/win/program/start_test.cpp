// Starting the setup asks nothing of any drive: a drive that does not answer
// (a disconnected network drive, an empty card reader) would keep the wizard
// from showing, or put up a "no disk" box. Only the folder dialog lists the
// drives, when it is first shown.
//
// The start needs a payload behind the program, as the setup's has: this test
// program is copied with one appended and the start runs in that copy.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "components/lib_functions.h"
#include "core/encoding.h"
#include "host/core/payload_fixtures.h"
#include "program/install_forms.h"
#include "session/setup_state.h"
#include "setup/frm_fundo.h"
#include "setup/frm_main.h"
#include "setup/frm_sel_dir.h"
#include "setup/setup_classes.h"
#include "ui/application.h"
#include "ui/drive_info.h"
#include "win/support/child_test.h"
#include "win/support/ide_test_support.h"
#include "win/ui/test_support.h"

namespace qrl {
namespace {

using testing::Record;
using testing::ScratchFolder;
using testing::Trailer;

std::atomic<int> g_queries{0};

// Run in the copy with the payload: the forms made as the program makes them,
// the wizard shown as the host form shows it, then "A&lterar...".
TEST(SetupStartChild, DISABLED_QueriesNoDriveUntilTheFolderDialogShows) {
  ui::SetDriveQueryHook([](ui::DriveQuery, wchar_t) { ++g_queries; });
  RegisterSetupClasses();
  ui::Application& app = ui::GetApplication();
  app.ShowErrorBox = [](const std::wstring& text, const std::wstring&) {
    ADD_FAILURE() << "error box: " << TextToUtf8(text);
  };
  app.CreateForm<TFrmFundo>();
  CreateInstallForms(SetupMode::Wizard);
  ASSERT_NE(FrmMain, nullptr);
  ASSERT_EQ(GetSetupState().IdeVersion, 14) << "the payload's descriptor was read";
  EXPECT_EQ(FrmSelDir, nullptr) << "the folder dialog is not made at start";
  FrmMain->Show();
  ui::test::PumpFor(300);
  ASSERT_TRUE(FrmMain->Visible()) << "the start checks passed";
  EXPECT_EQ(g_queries.load(), 0) << "a drive was asked before the folder dialog showed";

  // The dialog shows modally; a timer looks at it and closes it.
  static int seenWhileShown = -1;
  static bool shown = false;
  ::SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    shown = FrmSelDir && FrmSelDir->Visible();
    seenWhileShown = g_queries.load();
    if (FrmSelDir) FrmSelDir->SetModalResult(ui::mrCancel);
  });
  FrmMain->BtnAlterar->Click();
  EXPECT_TRUE(shown);
  EXPECT_GT(seenWhileShown, 0) << "the shown dialog lists the drives through the watched queries";
  GetSetupState().SkipQuitConfirm = true;
  FrmMain->Close();
  ui::SetDriveQueryHook(nullptr);
}

// A payload for Delphi 2010 (version 14) with one component.
std::string Payload() {
  const std::string descriptor =
      "[SETUP]\r\nVersion=14\r\nPackage=Teste\r\nPkgFile=Comps.pkg\r\n\r\n"
      "[COMPONENTS]\r\nCount=1\r\nSource=1\r\nFiles=XOne;\r\nNames=TXOne;\r\nPalletes=Std;\r\n";
  const std::string archive = Record("XOne.pas", "unit XOne;\r\nend.\r\n") + Record("QRLLib140.dpk", "package QRLLib140;\r\nend.\r\n");
  return archive + descriptor +
         Trailer(static_cast<std::uint32_t>(archive.size()), static_cast<std::uint32_t>(descriptor.size()));
}

TEST(SetupStart, QueriesNoDriveUntilTheFolderDialogShows) {
  ScratchFolder scratch;
  const auto seeded = test::RunProgram(test::QrlideCommand() + L" seed --version 14 --root \"" +
                                           (scratch / L"Delphi") + L"\"",
                                       test::IdeToolsFolder());
  ASSERT_EQ(seeded.exitCode, 0u) << seeded.output;
  bool read = false;
  const std::string self = testing::ReadBytes(ExeLongName(), &read);
  ASSERT_TRUE(read);
  const std::wstring copy = scratch / L"start.exe";
  ASSERT_TRUE(testing::WriteBytes(copy, self + Payload()));
  const auto run = test::RunProgram(L"\"" + copy + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                                        L"SetupStartChild.DISABLED_QueriesNoDriveUntilTheFolderDialogShows",
                                    scratch.path());
  test::RunProgram(test::QrlideCommand() + L" clear --version 14", test::IdeToolsFolder());
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qrl
