// The message box as built: where icon, text and buttons go, which buttons
// with which captions and results, and the tags applied to the text.
#include <gtest/gtest.h>

#include "components/component_classes.h"
#include "win/components/qz_msg_dlg_fixture.h"
#include "ui/form_reader.h"

namespace qrl::test {
namespace {

using MsgDlgLayoutTest = MsgDlgTest;

TEST_F(MsgDlgLayoutTest, Defaults) {
  EXPECT_EQ(dlg->BeepSound(), bsNone);
  EXPECT_EQ(dlg->BtnHeight(), 25);
  EXPECT_EQ(dlg->BtnSpace(), 15);
  EXPECT_EQ(dlg->BtnWidth(), 75);
  // The buttons are a bit set in ordinal order: OK is third, so its bit is 1 << 2 = 4.
  EXPECT_EQ(dlg->Buttons(), 4);
  EXPECT_EQ(dlg->GetColor(), 0xFF00000Fu);
  // Yes is not among the default buttons, so the default button may name one that the box does not
  // have.
  EXPECT_EQ(dlg->DefaultButton(), mbYes);
  EXPECT_EQ(dlg->Indent(), 14);
  EXPECT_EQ(dlg->LineSeparator(), L'|');
  EXPECT_EQ(dlg->MessageType(), mtWarning);
  EXPECT_TRUE(dlg->ShowGlyph());
  EXPECT_TRUE(dlg->ShowIcon());
  EXPECT_EQ(dlg->Style(), msCenter);
  EXPECT_FALSE(dlg->TimerMsg());
}

TEST_F(MsgDlgLayoutTest, TitlesByType) {
  const std::pair<TMsgDlgType, const wchar_t*> titles[] = {{mtWarning, L"Atenção"},
                                                           {mtError, L"Erro"},
                                                           {mtInformation, L"Informação"},
                                                           {mtConfirmation, L"Confirmação"}};
  // No title is set on the component here, so the caption comes from the message type.
  for (auto [type, title] : titles) {
    dlg->SetMessageType(type);
    EXPECT_EQ(Build()->Caption(), title);
  }
  ui::GetApplication().SetTitle(L"Instalação QRL");
  // This type brings no title of its own, so the application's is used until the component gets
  // one.
  dlg->SetMessageType(mtCustom);
  EXPECT_EQ(Build()->Caption(), L"Instalação QRL");
  dlg->SetTitle(L"Próprio");
  EXPECT_EQ(Build()->Caption(), L"Próprio");
}

// A one-line text 16 pixels high under the defaults starts at 14 + (32 - 16)
// div 2 = 22; the font giving that line is found by measuring.
TEST_F(MsgDlgLayoutTest, TextCentresOnTheIconRow) {
  dlg->SetText(L"Texto");
  int found = 0;
  // Tries fonts from small to large and stops at the first 16-pixel line. That font stays set for
  // the checks after the loop.
  for (int h = -9; h >= -16 && !found; --h) {
    dlg->MessageFont().SetHeight(h);
    auto box = Build();
    auto* panel = Find<ui::Panel>(*box, L"MessagePanel");
    ASSERT_NE(panel, nullptr);
    if (panel->Height() != 16) continue;
    found = h;
    EXPECT_EQ(panel->Top(), 22);
    // Left margin 14, icon 32 and a gap of 14 put the text at 60.
    EXPECT_EQ(panel->Left(), 14 + 32 + 14);
    auto* icon = Find<ui::Control>(*box, L"Image");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->BoundsRect().left, 14);
    EXPECT_EQ(icon->BoundsRect().top, 14);
  }
  ASSERT_NE(found, 0) << "no font height gave a 16-pixel line";

  // Taller than the icon: the text starts at the margin.
  dlg->SetText(L"um|dois|três|quatro");
  // Four 16-pixel lines make 64. Centring them on the icon would give 14 + (32 - 64) div 2 = -2,
  // above the box, so the margin is the least top allowed.
  auto box = Build();
  auto* panel = Find<ui::Panel>(*box, L"MessagePanel");
  ASSERT_GT(panel->Height(), 32);
  EXPECT_EQ(panel->Top(), 14);

  // Without the icon: two margins from the left, one from the top.
  dlg->SetShowIcon(false);
  dlg->SetText(L"Texto");
  box = Build();
  panel = Find<ui::Panel>(*box, L"MessagePanel");
  EXPECT_EQ(panel->Left(), 28);
  EXPECT_EQ(panel->Top(), 14);
  EXPECT_EQ(Find<ui::Control>(*box, L"Image"), nullptr);
}

TEST_F(MsgDlgLayoutTest, LinesSplitAtTheSeparatorAndTheBlockIsMeasured) {
  dlg->SetText(L"A");
  auto one = Build();
  const int oneHeight = Find<ui::Panel>(*one, L"MessagePanel")->Height();
  dlg->SetText(L"A|B");
  auto two = Build();
  EXPECT_EQ(Find<ui::Panel>(*two, L"MessagePanel")->Height(), 2 * oneHeight);
  dlg->SetText(L"");
  auto empty = Build();
  EXPECT_EQ(Find<ui::Panel>(*empty, L"MessagePanel")->Width(), 4) << "an empty text is 4 wide";
  dlg->SetText(L"uma linha bem mais comprida|x");
  auto wide = Build();
  // The earlier boxes live until TearDown, so their panels can still be compared. The extra 60
  // pixels rule out a difference of mere rounding.
  EXPECT_GT(Find<ui::Panel>(*wide, L"MessagePanel")->Width(), Find<ui::Panel>(*two, L"MessagePanel")->Width() + 60)
      << "the widest line sets the width";
}

// A line longer than the screen is wide (a long path at a large scale) wraps
// at the width that keeps the box on the screen's work area; a line that
// fits keeps the box one line high.
TEST_F(MsgDlgLayoutTest, ALineWiderThanTheScreenWrapsToKeepTheBoxOnIt) {
  RECT work{};
  // The work area is the primary screen without the taskbar.
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The box may take three quarters of that width: 1440 pixels of 1920, for instance.
  const int room = (work.right - work.left) * 3 / 4;
  dlg->SetText(L"A");
  auto one = Build();
  const int lineHeight = Find<ui::Panel>(*one, L"MessagePanel")->Height();
  // Grows until it has at least three characters for every four pixels of room. With room for 1440
  // that is 1080 characters, or 120 repeats of nine, far too wide for one line. The blanks give it
  // places to wrap.
  std::wstring longLine;
  while (static_cast<int>(longLine.size()) * 4 < 3 * room) longLine += L"C:\\Pasta ";
  dlg->SetText(longLine);
  auto wrapped = Build();
  EXPECT_LE(wrapped->Width(), room);
  EXPECT_GE(wrapped->Width(), room - 2) << "the wrapped text takes the room there is";
  const int height = Find<ui::Panel>(*wrapped, L"MessagePanel")->Height();
  EXPECT_GE(height, 2 * lineHeight) << "the line wraps onto more lines";
  auto* text = Find<ui::RichEdit>(*wrapped, L"Message");
  const int lines = static_cast<int>(::SendMessageW(text->Handle(), EM_GETLINECOUNT, 0, 0));
  // Compares the control's own line count with the panel's height, so a panel that cuts off the
  // last lines is caught.
  EXPECT_EQ(height, lines * lineHeight) << "every wrapped line is shown: " << lines;
  // Wrapping is display only: no line breaks enter the text.
  EXPECT_EQ(text->Text(), longLine) << "nothing of the text is lost";
}

// One 85-wide button in a box whose content is 300 wide sits at
// (300 - 85) div 2 = 107. The text giving that width is found by measuring.
TEST_F(MsgDlgLayoutTest, OneButtonCentredInA300WideBox) {
  dlg->SetBtnWidth(85);
  auto build = [&](int xs, int ls) {
    dlg->SetText(std::wstring(xs, L'x') + std::wstring(ls, L'l'));
    return Build();
  };
  // The most x's that still fit in 300 (the width grows with the text), then
  // narrow l's to reach 300 exactly.
  int lo = 1, hi = 120;
  while (lo < hi) {
    // Rounds up so that the search ends. With lo 5 and hi 6, rounding down would give 5 again and,
    // if that fits, lo would never move.
    const int mid = (lo + hi + 1) / 2;
    if (build(mid, 0)->ClientWidth() <= 300) lo = mid;
    else hi = mid - 1;
  }
  ui::Form* box = nullptr;
  // One or two x's fewer leave more room to fill with l's, in case the widest row of x's cannot be
  // brought to exactly 300.
  for (int a = lo; a >= lo - 2 && a > 0 && !box; --a) {
    for (int b = 0; b < 10; ++b) {
      ui::Form* candidate = build(a, b);
      if (candidate->ClientWidth() == 300) {
        box = candidate;
        break;
      }
      // More l's only widen the box, so go on with one x fewer.
      if (candidate->ClientWidth() > 300) break;
    }
  }
  ASSERT_NE(box, nullptr) << "no text gave a 300-wide box";
  auto buttons = ButtonsLeftToRight(*box);
  // The button set is left at its default, which holds OK alone.
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->Left(), 107);
  EXPECT_EQ(buttons[0]->Width(), 85);
  EXPECT_EQ(buttons[0]->Caption(), L"&OK");
  auto* panel = Find<ui::Panel>(*box, L"MessagePanel");
  // The content ends at the lower edge of the text or of the icon, whichever is lower; the icon's
  // is 14 + 32 = 46.
  const int contentBottom = std::max(panel->Top() + panel->Height(), 14 + 32);
  EXPECT_EQ(buttons[0]->Top(), contentBottom + 14);
  // The 28 is a margin of 14 above the button and one below. With content ending at 46, the button
  // starts at 60 and the client area is 46 + 25 + 28 = 99 high.
  EXPECT_EQ(box->ClientHeight(), contentBottom + 25 + 28);
}

TEST_F(MsgDlgLayoutTest, ButtonsThatDoNotFitStartAtTheMarginAndWidenTheBox) {
  dlg->SetText(L"x");
  dlg->SetBtnWidth(85);
  dlg->SetButtons(MsgButtons({mbYes, mbNo, mbCancel}));
  auto box = Build();
  auto buttons = ButtonsLeftToRight(*box);
  ASSERT_EQ(buttons.size(), 3u);
  // Centring three buttons over so short a text would give a negative left, so the row starts at
  // the margin.
  EXPECT_EQ(buttons[0]->Left(), 14);
  EXPECT_EQ(buttons[1]->Left(), 14 + 85 + 15);
  EXPECT_EQ(buttons[2]->Left(), 14 + 2 * (85 + 15));
  // 14 + 255 + 30 + 14 = 313: the buttons, not the text, set the width here.
  EXPECT_EQ(box->ClientWidth(), 14 + 3 * 85 + 2 * 15 + 14);
}

TEST_F(MsgDlgLayoutTest, ButtonsInOrdinalOrderWithCaptionsAndResults) {
  dlg->SetText(L"Todos os botões");
  // Twelve bits set, one for each button.
  dlg->SetButtons(0x0FFF);
  dlg->SetShowGlyph(false);
  dlg->SetDefaultButton(mbRetry);
  auto box = Build();
  auto buttons = ButtonsLeftToRight(*box);
  struct Expected {
    const wchar_t* caption;
    int result;
  };
  const Expected expected[] = {{L"&Sim", 6},     {L"&Não", 7},      {L"&OK", 1},     {L"&Cancelar", 2},
                               {L"&Abortar", 3}, {L"&Repetir", 4},  {L"&Ignorar", 5}, {L"&Todos", 8},
                               {L"Não To&dos", 7}, {L"S&im Todos", 6}, {L"A&juda", 0},  {L"&Fechar", 2}};
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->Caption(), expected[i].caption) << i;
    EXPECT_EQ(buttons[i]->GetModalResult(), expected[i].result) << i;
    EXPECT_FALSE(buttons[i]->Cancel()) << "Esc belongs to the box: " << i;
    EXPECT_TRUE(buttons[i]->Glyph().Empty()) << "no glyph without ShowGlyph: " << i;
  }
  // Repetir stands sixth from the left yet is first in tab order: position and focus order are
  // separate.
  EXPECT_EQ(buttons[5]->TabOrder(), 0) << "the default button comes first";
  EXPECT_EQ(box->ActiveControl(), buttons[5]);

  // Only the chosen ones, still in ordinal order.
  dlg->SetButtons(MsgButtons({mbCancel, mbYes}));
  box = Build();
  buttons = ButtonsLeftToRight(*box);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->Caption(), L"&Sim");
  EXPECT_EQ(buttons[1]->Caption(), L"&Cancelar");
}

// Styles read back from the rich edit: one letter per control position, '.'
// plain, 'b' bold, 'i' italic, 'u' underline, 'r' red, 'x' bold and italic.
std::wstring StyleMask(ui::RichEdit& edit, int length) {
  std::wstring mask;
  for (int p = 0; p < length; ++p) {
    // Attributes are read through the selection, so this moves it one character at a time and
    // leaves it on the last one.
    edit.Select(p, 1);
    ui::TextAttributes a = edit.SelAttributes();
    // Bold and italic are tested before underline and colour, so a bold underlined character reads
    // as 'b'. The mask cannot show such mixtures.
    const bool bold = a.Style & ui::fsBold, italic = a.Style & ui::fsItalic;
    wchar_t c = L'.';
    if (bold && italic) c = L'x';
    else if (bold) c = L'b';
    else if (italic) c = L'i';
    else if (a.Style & ui::fsUnderline) c = L'u';
    else if (a.TextColor == ui::clRed) c = L'r';
    mask += c;
  }
  return mask;
}

TEST_F(MsgDlgLayoutTest, TagsStyleTheTextAndNeverShow) {
  struct Case {
    const wchar_t* text;
    wchar_t separator;
    const wchar_t* shown;  // line breaks as one CR, as the control counts them
    const wchar_t* mask;
  };
  // A tag switches its style on, and the same tag again switches it off; there is no slash form.
  // In "<b>a<i>b<b>c<i>", a is bold, b is bold and italic, and c is italic only, hence "bxi".
  const Case cases[] = {
      {L"fazer a instalação <b>manual<b> dos componentes.", L'|', L"fazer a instalação manual dos componentes.",
       L"...................bbbbbb................."},
      {L"x<B>abc", L'|', L"xabc", L".bbb"},  // unclosed: to the end
      {L"A|B|<i>C<I>D", L'|', L"A\rB\rCD", L"....i."},
      {L"<u>um<u>|<r>dois<r>", L'|', L"um\rdois", L"uu.rrrr"},
      {L"<b>a<i>b<b>c<i>", L'|', L"abc", L"bxi"},
      {L"<x>texto</b>", L'|', L"<x>texto</b>", L"............"},  // unknown tags stay
      {L"A|B#C", L'#', L"A|B\rC", L"....."},
  };
  for (const Case& c : cases) {
    dlg->SetText(c.text);
    dlg->SetLineSeparator(c.separator);
    auto box = Build();
    auto* edit = Find<ui::RichEdit>(*box, L"Message");
    ASSERT_NE(edit, nullptr);
    std::wstring shown = edit->Text();
    // Dropping the line feeds leaves one character for each break, so string positions match those
    // of the control.
    std::erase(shown, L'\n');
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_EQ(StyleMask(*edit, static_cast<int>(shown.size())), c.mask) << c.text;
  }
}

}  // namespace
}  // namespace qrl::test

namespace qrl::test {
namespace {

// The setup's instances as their forms store them.
TEST_F(MsgDlgLayoutTest, FormFileSetsTheSetupsSettings) {
  // The reader creates components by class name, so the classes are registered first.
  RegisterComponentClasses();
  ui::Form f(nullptr);
  int shows = 0;
  // The form text names its event handler, so the handler is registered under that name before
  // reading.
  f.RegisterHandler(L"MsgDlg1Show", ui::NotifyEvent([&](ui::Component*) { ++shows; }));
  ui::ReadFormText(f, LR"(object F: TForm
  object MsgDlg1: TQzMsgDlg
    BtnHeight = 23
    BtnWidth = 85
    ButtonFont.Charset = DEFAULT_CHARSET
    ButtonFont.Color = clWindowText
    ButtonFont.Height = -11
    ButtonFont.Name = 'Tahoma'
    ButtonFont.Style = []
    MessageFont.Charset = DEFAULT_CHARSET
    MessageFont.Color = clWindowText
    MessageFont.Height = -11
    MessageFont.Name = 'Tahoma'
    MessageFont.Style = [fsBold]
    ShowGlyph = False
    Buttons = [mbYes, mbCancel]
    DefaultButton = mbCancel
    LineSeparator = '#'
    MessageType = mtError
    OnShow = MsgDlg1Show
  end
end
)");
  auto* d = dynamic_cast<TQzMsgDlg*>(f.FindComponent(L"MsgDlg1"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->BtnHeight(), 23);
  EXPECT_EQ(d->BtnWidth(), 85);
  EXPECT_EQ(d->BtnSpace(), 15) << "default kept";
  EXPECT_EQ(d->ButtonFont().GetName(), L"Tahoma");
  EXPECT_EQ(d->ButtonFont().GetHeight(), -11);
  EXPECT_EQ(d->MessageFont().GetStyle(), ui::fsBold);
  EXPECT_FALSE(d->ShowGlyph());
  EXPECT_EQ(d->Buttons(), MsgButtons({mbYes, mbCancel}));
  EXPECT_EQ(d->DefaultButton(), mbCancel);
  EXPECT_EQ(d->LineSeparator(), L'#');
  EXPECT_EQ(d->MessageType(), mtError);
  ASSERT_TRUE(d->OnShow);
  // Called directly, without a box, to show that the name in the text led to the registered
  // handler.
  d->OnShow(d);
  EXPECT_EQ(shows, 1);

  ui::Form bad(nullptr);
  // The separator is a single character. A longer string raises an error and is not cut to its
  // first letter.
  EXPECT_THROW(ui::ReadFormText(bad, L"object F: TForm\n  object M: TQzMsgDlg\n    LineSeparator = 'ab'\n  end\nend\n"),
               ui::FormFileError);
}

}  // namespace
}  // namespace qrl::test
