// Every text that reaches a multi-line edit of the wizard breaks its lines
// with CR LF: Windows' edit control shows any other line end as nothing, so
// a text with bare LF line ends (as the licence file has) would read as one
// run-on block there, while Wine breaks it where a person expects.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "core/encoding.h"
#include "core/line_breaks.h"
#include "session/setup_state.h"
#include "setup/frm_main.h"
#include "setup/setup_classes.h"
#include "win/setup/setup_forms_test.h"
#include "win/ui/test_support.h"

namespace qrl {
namespace {

using LineEnds = test::SetupFormsTest;

TEST_F(LineEnds, TheWizardsLicenceAndSummary) {
  auto wizard = std::make_unique<TFrmMain>(nullptr);
  GetSetupState().InstallDir = L"C:\\Vantora\\QRLComps\\D14";
  wizard->ListBoxComps->Items().Assign({L"TXDemoGrid", L"TXCmpCollector"});
  wizard->ListBoxComps->SetChecked(0, true);
  wizard->AdicConfigInfo();
  wizard->HandleNeeded();
  const auto edits = ui::test::MultiLineEdits(wizard->Handle());
  ASSERT_EQ(edits.size(), 2u) << "the agreement and the summary";
  // The licence is a file of many lines: the agreement holds them all.
  std::wstring agreement;
  for (const auto& edit : edits)
    if (edit.window == wizard->MemContrato->Handle()) agreement = edit.text;
  ASSERT_GT(agreement.size(), 1000u);
  EXPECT_GT(::SendMessageW(wizard->MemContrato->Handle(), EM_GETLINECOUNT, 0, 0), 12) << "title and twelve clauses";
  for (const auto& edit : edits) {
    SCOPED_TRACE(TextToUtf8(edit.text.substr(0, 60)));
    EXPECT_FALSE(HasBareLineBreak(edit.text));
  }
  GetSetupState().SkipQuitConfirm = true;
  wizard->Close();
}

}  // namespace
}  // namespace qrl
