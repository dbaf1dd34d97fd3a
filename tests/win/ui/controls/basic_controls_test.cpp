// Check boxes, memos and progress bars read from a form file and driven.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "win/ui/controls/controls_support.h"
#include "ui/controls/check_box.h"
#include "ui/controls/memo.h"
#include "ui/controls/progress_bar.h"

namespace qrl::ui::test {
namespace {

// Drives check boxes, a memo and a progress bar through their real windows. The tests read the
// same form text, pick a control by name and then compare two views of it: the property the
// wrapper reports and what the native window answers to messages or shows in its style bits. Every
// test builds its own form, so no state passes from one to the next. The line-end test loads the
// form without showing it, because it needs a memo that has no window yet.
class BasicControlsTest : public UiTest {};

const wchar_t kForm[] = LR"(object F: TForm
  ClientWidth = 300
  ClientHeight = 200
  object ChkA: TCheckBox
    Left = 8
    Top = 8
    Width = 120
    Caption = 'Ativar'
    AllowGrayed = True
    State = cbGrayed
  end
  object ChkB: TCheckBox
    Left = 8
    Top = 30
    Width = 120
    Caption = 'Outro'
    Alignment = taLeftJustify
    WordWrap = True
    Checked = True
  end
  object Mem: TMemo
    Left = 8
    Top = 60
    Width = 120
    Height = 40
    ScrollBars = ssVertical
    ReadOnly = True
    Lines.Strings = (
      'um'
      'dois'
      'tr'#234's'
      'quatro'
      'cinco'
      'seis')
  end
  object Bar: TProgressBar
    Left = 8
    Top = 120
    Width = 200
    Max = 50
    Position = 20
    Step = 15
  end
end
)";

TEST_F(BasicControlsTest, CheckBoxStatesFromFileAndClicks) {
  auto f = FormFromText(kForm);
  auto& a = Find<CheckBox>(*f, L"ChkA");
  auto& b = Find<CheckBox>(*f, L"ChkB");
  EXPECT_EQ(a.State(), CheckState::Grayed);
  EXPECT_EQ(::SendMessageW(a.Handle(), BM_GETCHECK, 0, 0), BST_INDETERMINATE) << "the window shows the state";
  EXPECT_TRUE(b.Checked());
  EXPECT_EQ(b.Alignment(), Alignment::LeftJustify);
  EXPECT_TRUE(::GetWindowLongW(b.Handle(), GWL_STYLE) & BS_LEFTTEXT) << "box at the right";
  EXPECT_TRUE(::GetWindowLongW(b.Handle(), GWL_STYLE) & BS_MULTILINE);
  EXPECT_FALSE(::GetWindowLongW(a.Handle(), GWL_STYLE) & BS_LEFTTEXT) << "caption right of the box by default";

  // Real clicks cycle the state: grayed -> checked -> unchecked -> grayed.
  int clicks = 0;
  a.OnClick = [&](Component*) { ++clicks; };
  const CheckState cycle[] = {CheckState::Checked, CheckState::Unchecked, CheckState::Grayed};
  for (CheckState expected : cycle) {
    ::SendMessageW(a.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(a.State(), expected);
    // The cast works because CheckState has the numbers of the BST_ constants: 0 unchecked, 1
    // checked, 2 indeterminate.
    EXPECT_EQ(::SendMessageW(a.Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected));
  }
  EXPECT_EQ(clicks, 3);
  // Without AllowGrayed the box only toggles.
  ::SendMessageW(b.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(b.State(), CheckState::Unchecked);
  ::SendMessageW(b.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(b.State(), CheckState::Checked);
  // The third click left the box grayed, so taking AllowGrayed away here meets the one state that
  // is no longer permitted.
  a.SetAllowGrayed(false);
  EXPECT_EQ(a.State(), CheckState::Unchecked) << "a grayed box leaves that state with AllowGrayed";
  EXPECT_TRUE(errors.empty());
}

TEST_F(BasicControlsTest, MemoLinesAndCaret) {
  auto f = FormFromText(kForm);
  auto& m = Find<Memo>(*f, L"Mem");
  EXPECT_EQ(m.Lines().Count(), 6);
  EXPECT_EQ(m.Lines()[2], L"tr\u00EAs");
  LONG style = ::GetWindowLongW(m.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & ES_READONLY);
  // ES_READONLY stops typing by the user only; lines added in code still go in.
  m.Lines().Add(L"sete");
  EXPECT_EQ(m.Lines().Count(), 7);
  EXPECT_EQ(m.Lines()[6], L"sete");
  // Scrolled to the end, the caret helper brings the first line back.
  ::SendMessageW(m.Handle(), EM_SETSEL, 1000, 1000);
  ::SendMessageW(m.Handle(), EM_SCROLLCARET, 0, 0);
  // Guards the next check: if the memo had not scrolled, TopLine would be 0 before CaretToStart
  // did anything. Position 1000 lies past the short text, so the selection lands at its end.
  ASSERT_GT(m.TopLine(), 0);
  m.CaretToStart();
  EXPECT_EQ(m.TopLine(), 0);
  DWORD start = 0, end = 0;
  ::SendMessageW(m.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  // Word wrap off recreates the window and keeps the text.
  m.SetWordWrap(false);
  // The handle is fetched again after SetWordWrap, since one kept from before would belong to the
  // destroyed window.
  EXPECT_TRUE(::GetWindowLongW(m.Handle(), GWL_STYLE) & ES_AUTOHSCROLL);
  EXPECT_EQ(m.Lines().Count(), 7);
}

// Windows' edit control breaks lines only at CR LF: every other line end is
// turned into one before the window gets the text, set before or after the
// window exists, whole or line by line.
TEST_F(BasicControlsTest, MemoWindowGetsEveryLineEndAsCrLf) {
  auto f = FormFromText(kForm, false);
  auto& m = Find<Memo>(*f, L"Mem");
  // Asks the window itself, not the wrapper's Text. The length leaves out the terminating null,
  // hence the extra character for GetWindowTextW, and the string is then cut to the count really
  // copied.
  const auto windowText = [&m] {
    const int length = ::GetWindowTextLengthW(m.Handle());
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(m.Handle(), text.data(), length + 1)));
    return text;
  };
  // Mixes a lone LF, a lone CR and a CR LF pair. The pair counts as one break, so "\r\n\n" becomes
  // two line ends with one empty line between them, not three.
  const std::wstring given = L"um\ndois\rtr\u00EAs\r\n\nquatro\n";
  const std::wstring expected = L"um\r\ndois\r\ntr\u00EAs\r\n\r\nquatro\r\n";
  m.SetText(given);  // no window yet
  EXPECT_EQ(m.Text(), expected);
  f->Show();
  PumpFor(50);
  EXPECT_EQ(windowText(), expected);
  EXPECT_EQ(::SendMessageW(m.Handle(), EM_GETLINECOUNT, 0, 0), 6) << "five lines and the empty one after the last";
  // Emptied first, because the window already holds the expected text and the next check would
  // pass even if the second SetText did nothing.
  m.SetText(L"");
  m.SetText(given);  // with the window
  EXPECT_EQ(windowText(), expected);
  // A line end inside an assigned string splits it, so two strings give three lines.
  m.Lines().Assign({L"a\nb", L"c"});
  EXPECT_EQ(windowText(), L"a\r\nb\r\nc\r\n");
  EXPECT_EQ(m.Lines().Strings(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST_F(BasicControlsTest, ProgressBarPositionAndSteps) {
  auto f = FormFromText(kForm);
  auto& bar = Find<ProgressBar>(*f, L"Bar");
  EXPECT_EQ(::SendMessageW(bar.Handle(), PBM_GETRANGE, TRUE, 0), 0) << "low limit";
  EXPECT_EQ(::SendMessageW(bar.Handle(), PBM_GETRANGE, FALSE, 0), 50) << "high limit";
  EXPECT_EQ(::SendMessageW(bar.Handle(), PBM_GETPOS, 0, 0), 20);
  // Each step adds the Step of 15 from the form file: 20 to 35, then 35 to 50, which is exactly
  // Max.
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 35);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 50) << "stops at Max";
  bar.StepBy(-45);
  EXPECT_EQ(bar.Position(), 5);
  // A position below the low limit is raised to it, so -3 gives 0.
  bar.SetPosition(-3);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetBarColor(clRed);
  EXPECT_EQ(::SendMessageW(bar.Handle(), PBM_GETBARCOLOR, 0, 0), static_cast<LRESULT>(RGB(255, 0, 0)));
  bar.SetTag(7);  // the skin's repaint counter: the bar leaves it alone
  bar.SetPosition(10);
  EXPECT_EQ(bar.Tag(), 7);
}

}  // namespace
}  // namespace qrl::ui::test
