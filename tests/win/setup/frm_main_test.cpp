// The wizard form as read from its form file, created without a payload (the
// test program carries none): the failure is reported once, the pages sit in
// the page control, the header and button bands lie over its edges so that
// its tabs are never seen, and the non-visual parts carry their settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/encoding.h"
#include "setup/frm_main.h"
#include "setup/setup_classes.h"
#include "session/setup_state.h"
#include "session/work_dir.h"
#include "ui/controls/text_lines.h"
#include "win/support/scratch_folder.h"
#include "win/setup/setup_forms_test.h"
#include "win/ui/test_support.h"

namespace qrl {
namespace {

class WizardFormTest : public test::SetupFormsTest {
 protected:
  void SetUp() override {
    SetupFormsTest::SetUp();
    wizard_ = std::make_unique<TFrmMain>(nullptr);
  }
  void TearDown() override {
    // Closing without the question removes the work folder it made.
    GetSetupState().SkipQuitConfirm = true;
    wizard_->Close();
    wizard_.reset();
    SetupFormsTest::TearDown();
  }

  // The topmost child of the wizard's background panel at a point of it.
  HWND TopChildAt(int x, int y) {
    HWND background = ::GetParent(wizard_->PgCtrl->Handle());
    return ::ChildWindowFromPointEx(background, POINT{x, y}, CWP_ALL);
  }

  std::unique_ptr<TFrmMain> wizard_;
};

TEST_F(WizardFormTest, WithoutAPayloadTheFailureIsReportedOnceAndNoDescriptorIsRead) {
  ASSERT_EQ(errors.size(), 1u) << "the unpacking failure goes to the standard error box";
  const SetupState& state = GetSetupState();
  EXPECT_TRUE(state.Package.file.empty());
  EXPECT_EQ(state.IdeVersion, 0);
  EXPECT_FALSE(state.ComponentNames.has_value());
  EXPECT_EQ(wizard_->ListBoxComps->Items().Count(), 0);
}

TEST_F(WizardFormTest, FivePagesBehindTheHeaderAndButtonBands) {
  ASSERT_EQ(wizard_->PgCtrl->PageCount(), 5);
  EXPECT_EQ(wizard_->PgCtrl->Pages(1), wizard_->TbsContrato);
  EXPECT_EQ(wizard_->PageIndex(), 0);
  EXPECT_FALSE(wizard_->PgCtrl->TabStop());
  // The page control's row of tabs (its top 21 pixels, from y 31) lies
  // under the header band; its bottom edge under the button band.
  EXPECT_EQ(TopChildAt(100, 40), wizard_->Panel1->Handle());
  EXPECT_EQ(TopChildAt(300, 50), wizard_->Panel1->Handle());
  EXPECT_EQ(TopChildAt(100, 349), wizard_->PanBtn->Handle());
  EXPECT_EQ(TopChildAt(100, 200), wizard_->PgCtrl->Handle());
}

TEST_F(WizardFormTest, NonVisualPartsCarryTheirDesign) {
  ASSERT_NE(wizard_->RegMan, nullptr);
  EXPECT_FALSE(wizard_->RegMan->GetAutoCreate()) << "the wizard never creates a key";
  EXPECT_EQ(wizard_->RegMan->GetRootKey(), TQzRootKeys::HKeyLocalMachine);
  ASSERT_NE(wizard_->MsgDlg1, nullptr);
  EXPECT_EQ(wizard_->MsgDlg1->BtnWidth(), 85);
  EXPECT_EQ(wizard_->MsgDlg1->BtnHeight(), 23);
  EXPECT_FALSE(wizard_->MsgDlg1->ShowGlyph());
  EXPECT_NE(wizard_->LibFunctions2, nullptr);
  EXPECT_NE(wizard_->CompCollector1, nullptr);
  EXPECT_NE(wizard_->AppEvents, nullptr);
}

// The welcome text that ships is the form file's design caption of
// LabEntrada; the wizard fills its two placeholders in order, so any other
// '%' would be taken for one.
TEST_F(WizardFormTest, WelcomeTextHasThePackageLineAndOnlyItsTwoPlaceholders) {
  const std::wstring text = wizard_->LabEntrada->Caption();
  int packageLines = 0;
  for (const std::wstring& line : ui::TextLines::Split(text)) packageLines += line == L"Package: %s para Delphi %s.";
  EXPECT_EQ(packageLines, 1);
  EXPECT_EQ(std::count(text.begin(), text.end(), L'%'), 2);
  for (const wchar_t* word : {L"Delphi", L"feche", L"Avan\u00E7ar", L"Cancelar"})
    EXPECT_NE(text.find(word), std::wstring::npos) << TextToUtf8(word);
  EXPECT_EQ(text.find(L'\uFFFD'), std::wstring::npos) << "read as UTF-8";
}

TEST_F(WizardFormTest, SummaryTemplateTakesPathAndCheckedComponents) {
  GetSetupState().InstallDir = L"C:\\Destino";
  wizard_->ListBoxComps->Items().Assign({L"B", L"A", L"C"});
  wizard_->ListBoxComps->SetChecked(0, true);  // sorted: A B C
  wizard_->ListBoxComps->SetState(1, ui::CheckState::Grayed);
  wizard_->ListBoxComps->SetChecked(2, true);
  wizard_->AdicConfigInfo();
  const auto lines = wizard_->MemConfig->Lines().Strings();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], L"Local de destino:");
  EXPECT_EQ(lines[2], L"C:\\Destino");
  EXPECT_EQ(lines[5], L"Componentes que serão instalados:");
  EXPECT_EQ(lines[7], L"A;C;") << "a grayed item is not listed";
  // Rebuilt from the template: a second call does not fill the last text.
  GetSetupState().InstallDir = L"D:\\Outro";
  wizard_->AdicConfigInfo();
  EXPECT_EQ(wizard_->MemConfig->Lines().Strings()[2], L"D:\\Outro");
}

// The summary names both platforms only where the library is compiled for
// both: XE2 with its 64-bit compiler in the IDE's bin folder.
TEST_F(WizardFormTest, SummaryNamesBothPlatformsForXe2WithIts64BitCompiler) {
  testing::ScratchFolder ide;
  ASSERT_TRUE(::CreateDirectoryW((ide / L"bin").c_str(), nullptr));
  SetupState& state = GetSetupState();
  state.InstallDir = L"C:\\Destino";
  state.IdeRootDir = ide.path();
  wizard_->ListBoxComps->Items().Assign({L"A"});
  wizard_->ListBoxComps->SetChecked(0, true);
  const auto platforms = [&] {
    wizard_->AdicConfigInfo();
    const auto lines = wizard_->MemConfig->Lines().Strings();
    return std::count(lines.begin(), lines.end(), std::wstring(L"Win32 e Win64"));
  };
  const struct {
    int version;
    bool compiler64;
    long named;
  } cases[] = {{16, true, 1}, {16, false, 0}, {15, true, 0}, {14, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << (c.compiler64 ? " with" : " without") << " dcc64");
    const std::wstring dcc64 = ide / L"bin\\dcc64.exe";
    if (c.compiler64)
      ASSERT_TRUE(testing::WriteBytes(dcc64, "MZ"));
    else
      ::DeleteFileW(dcc64.c_str());
    state.IdeVersion = c.version;
    EXPECT_EQ(platforms(), c.named);
  }
  // The rest of the summary stays where it was.
  state.IdeVersion = 16;
  ASSERT_TRUE(testing::WriteBytes(ide / L"bin\\dcc64.exe", "MZ"));
  wizard_->AdicConfigInfo();
  const auto lines = wizard_->MemConfig->Lines().Strings();
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[2], L"C:\\Destino");
  EXPECT_EQ(lines[7], L"A;");
  EXPECT_EQ(lines[10], L"Plataformas:");
  EXPECT_EQ(lines.back(), L"Win32 e Win64");
}

// Ctrl+Tab would move a page control's pages; the wizard's pages move only by
// its buttons, so the key is taken out of every message that carries it.
TEST_F(WizardFormTest, CtrlTabIsTakenOutOfTheQueuedMessages) {
  ASSERT_TRUE(wizard_->AppEvents->OnMessage);
  auto keyInput = [](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
    ui::test::PumpFor(100);  // the thread's key state follows its input
  };
  auto filtered = [this](UINT message, WPARAM key) {
    MSG msg{wizard_->Handle(), message, key, 0, 0, {}};
    bool handled = false;
    wizard_->AppEvents->OnMessage(msg, handled);
    EXPECT_FALSE(handled) << "the message still goes on";
    return msg.wParam;
  };
  EXPECT_EQ(filtered(WM_KEYDOWN, VK_TAB), static_cast<WPARAM>(VK_TAB)) << "Tab alone moves the focus";
  keyInput(VK_CONTROL, false);
  const bool ctrlSeen = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const WPARAM ctrlTab = filtered(WM_KEYDOWN, VK_TAB);
  const WPARAM ctrlA = filtered(WM_KEYDOWN, 'A');
  const WPARAM ctrlTabUp = filtered(WM_KEYUP, VK_TAB);
  keyInput(VK_CONTROL, true);
  if (!ctrlSeen) GTEST_SKIP() << "the display gives this thread no key state";
  EXPECT_EQ(ctrlTab, 0u);
  EXPECT_EQ(ctrlA, static_cast<WPARAM>('A'));
  EXPECT_EQ(ctrlTabUp, static_cast<WPARAM>(VK_TAB)) << "only the key-down message is changed";
}

}  // namespace
}  // namespace qrl
