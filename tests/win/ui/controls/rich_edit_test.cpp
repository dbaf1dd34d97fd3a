// Rich edit: form-file properties, text with CR LF against control positions,
// selection replacement, character formatting read back from the control and
// the scroll ranges used to measure a text.
#include <gtest/gtest.h>

#include <richedit.h>

#include "win/ui/controls/controls_support.h"
#include "ui/controls/rich_edit.h"

namespace qrl::ui::test {
namespace {

class RichEditTest : public UiTest {};

// Every test in this file builds its control from this text and leans on its values: no border,
// 300 by 120 pixels, Tahoma at -11, and WordWrap off, which keeps a long line on one row.
const wchar_t kForm[] = LR"(object F: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Red: TRichEdit
    Left = 8
    Top = 8
    Width = 300
    Height = 120
    BorderStyle = bsNone
    ReadOnly = True
    WordWrap = False
    Font.Name = 'Tahoma'
    Font.Height = -11
    Lines.Strings = (
      'Linha um'
      'Linha dois')
  end
end
)";

TEST_F(RichEditTest, FormFileLinesAndStyles) {
  auto f = FormFromText(kForm);
  auto& red = Find<RichEdit>(*f, L"Red");
  EXPECT_EQ(red.Lines().Count(), 2);
  EXPECT_EQ(red.Lines()[1], L"Linha dois");
  // Each of the two lines is closed by its own break, so the text ends in CR LF while the count
  // stays 2.
  EXPECT_EQ(red.Text(), L"Linha um\r\nLinha dois\r\n") << "read back with CR LF";
  LONG style = ::GetWindowLongW(red.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & ES_READONLY);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_FALSE(::GetWindowLongW(red.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // The window class is compared without regard to letter case, so only the control version behind
  // the window matters.
  wchar_t cls[64];
  ::GetClassNameW(red.Handle(), cls, 64);
  EXPECT_EQ(_wcsicmp(cls, L"RICHEDIT50W"), 0) << cls;
  // One character is selected first, because the attributes read next are those of the selection;
  // they must match the font in the form file.
  red.Select(0, 1);
  TextAttributes a = red.SelAttributes();
  EXPECT_EQ(a.Name, L"Tahoma");
  EXPECT_EQ(a.Height, -11);
  EXPECT_EQ(a.Style, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RichEditTest, ControlPositionsCountALineBreakAsOne) {
  auto f = FormFromText(kForm);
  auto& red = Find<RichEdit>(*f, L"Red");
  // A lone CR goes in and CR LF comes out. In control positions a is 0, b is 1, the break is 2, c
  // is 3 and d is 4, whereas in Text() c lies at index 4.
  red.SetText(L"ab\rcd");
  EXPECT_EQ(red.Text(), L"ab\r\ncd");
  red.Select(3, 2);
  EXPECT_EQ(red.SelStart(), 3);
  EXPECT_EQ(red.SelLength(), 2);
  EXPECT_EQ(red.SelText(), L"cd");
  // Setting the start also collapses the selection, hence the length of 0; the length has to be
  // set after the start.
  red.SetSelStart(1);
  EXPECT_EQ(red.SelStart(), 1);
  EXPECT_EQ(red.SelLength(), 0);
  red.SetSelLength(3);
  EXPECT_EQ(red.SelText(), L"b\rc") << "the break is one position";
  // Replacing a selection, and deleting one as the tag remover does.
  red.SetReadOnly(false);
  // Once "ab" has become "xyz", the break moves to position 3 and c to position 4, which is the
  // character deleted below.
  red.Select(0, 2);
  red.SetSelText(L"xyz");
  EXPECT_EQ(red.Text(), L"xyz\r\ncd");
  red.Select(4, 1);
  red.SetSelText(L"");
  EXPECT_EQ(red.Text(), L"xyz\r\nd");
}

// Formatting is checked with EM_GETCHARFORMAT on one character at a time.
CHARFORMAT2W FormatAt(RichEdit& red, int pos) {
  // This moves the control's selection, so a caller that needs its own must select again. A single
  // character cannot have mixed formatting, which would make the answer ambiguous.
  red.Select(pos, 1);
  CHARFORMAT2W cf{};
  // The control tells from the size which version of the structure it is to fill, so it must be
  // set before the message is sent.
  cf.cbSize = sizeof(cf);
  ::SendMessageW(red.Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  return cf;
}

TEST_F(RichEditTest, SelectionFormattingReadsBack) {
  auto f = FormFromText(kForm);
  auto& red = Find<RichEdit>(*f, L"Red");
  // "negrito" takes positions 0 to 6, the break 7, and "italico" 8 to 14. Selecting six characters
  // from 8 therefore formats 8 to 13 and leaves the last letter plain.
  red.SetText(L"negrito\ritalico");
  red.Select(0, 3);
  red.SetSelStyle(fsBold);
  red.Select(1, 1);
  red.SetSelStyle(red.SelAttributes().Style | fsUnderline);  // added to what it has
  red.Select(8, 6);
  red.SetSelStyle(fsItalic);
  red.SetSelColor(clRed);

  struct Case {
    int pos;
    DWORD effects;
    COLORREF colour;  // 0xFFFFFFFF: not red
  };
  // The positions lie on the edges of each formatted run: 2 is the last bold character and 3 the
  // first plain one, 7 is the break, 8 and 13 are the ends of the red italic run.
  const Case cases[] = {{0, CFE_BOLD, 0xFFFFFFFF}, {1, CFE_BOLD | CFE_UNDERLINE, 0xFFFFFFFF},
                        {2, CFE_BOLD, 0xFFFFFFFF}, {3, 0, 0xFFFFFFFF},
                        {7, 0, 0xFFFFFFFF},        {8, CFE_ITALIC, RGB(255, 0, 0)},
                        {13, CFE_ITALIC, RGB(255, 0, 0)}};
  for (const Case& c : cases) {
    CHARFORMAT2W cf = FormatAt(red, c.pos);
    EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), c.effects) << "position " << c.pos;
    if (c.colour != 0xFFFFFFFF) {
      // With CFE_AUTOCOLOR set the control ignores crTextColor, so the flag must be clear for the
      // red to count.
      EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR) << "position " << c.pos;
      EXPECT_EQ(cf.crTextColor, c.colour) << "position " << c.pos;
    } else {
      EXPECT_NE(cf.crTextColor, RGB(255, 0, 0)) << "position " << c.pos;
    }
  }
  red.Select(8, 1);
  EXPECT_EQ(red.SelAttributes().TextColor, clRed);
  EXPECT_EQ(red.SelAttributes().Style, fsItalic);
}

// The extent read from the scroll ranges measures the text: wider for a
// longer or bold line, taller for more lines; formatting, bounds and scroll
// bars are as before.
TEST_F(RichEditTest, TextExtentMeasuresTheText) {
  auto f = FormFromText(kForm);
  auto& red = Find<RichEdit>(*f, L"Red");
  // The text stays in the control after measuring. The three plain lines are measured right after
  // the bold one, so their width matches only if SetText does not carry the bold over.
  auto measure = [&](const wchar_t* text, bool bold) {
    red.SetText(text);
    if (bold) {
      red.SelectAll();
      red.SetSelStyle(fsBold);
    }
    return red.TextExtent();
  };
  SIZE shortLine = measure(L"abc", false);
  SIZE longLine = measure(L"abcabcabcabc", false);
  SIZE boldLine = measure(L"abcabcabcabc", true);
  SIZE threeLines = measure(L"abc\rabc\rabc", false);
  EXPECT_GT(shortLine.cx, 10);
  // The long line is the short one four times over; the 4 pixels either way leave room for
  // rounding. A short line of 17 pixels would allow 64 to 72.
  EXPECT_GE(longLine.cx, 4 * shortLine.cx - 4);
  EXPECT_LE(longLine.cx, 4 * shortLine.cx + 4);
  EXPECT_GT(boldLine.cx, longLine.cx);
  EXPECT_GE(shortLine.cy, 11);
  EXPECT_LE(shortLine.cy, 16) << "one Tahoma line of 11 pixels";
  EXPECT_EQ(threeLines.cy, 3 * shortLine.cy);
  EXPECT_EQ(threeLines.cx, shortLine.cx) << "the widest line";
  EXPECT_EQ(red.Width(), 300);
  EXPECT_EQ(red.Height(), 120);
  RECT wr;
  ::GetWindowRect(red.Handle(), &wr);
  EXPECT_EQ(wr.right - wr.left, 300);
  EXPECT_EQ(red.ScrollBars(), ScrollStyle::None);
  EXPECT_FALSE(::GetWindowLongW(red.Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
  // The second round starts from bold text and a vertical bar and ignores the measured size: only
  // what the measurement leaves behind is checked.
  red.SetScrollBars(ScrollStyle::Vertical);
  red.SetText(L"abcabcabcabc");
  red.SelectAll();
  red.SetSelStyle(fsBold);
  red.TextExtent();
  red.Select(0, 1);
  EXPECT_EQ(red.SelAttributes().Style, fsBold) << "formatting survives the measurement";
  EXPECT_EQ(red.ScrollBars(), ScrollStyle::Vertical);
}

TEST_F(RichEditTest, ChangeEventAndWordWrap) {
  auto f = FormFromText(kForm);
  auto& red = Find<RichEdit>(*f, L"Red");
  int changes = 0;
  red.OnChange = [&](Component*) { ++changes; };
  red.SetText(L"outro texto");
  EXPECT_GE(changes, 1);
  // A line wider than the control wraps only with WordWrap on.
  std::wstring longText(200, L'x');
  // A blank after every five letters, at 5, 11, 17 and so on, gives the control places to wrap.
  for (size_t i = 5; i < longText.size(); i += 6) longText[i] = L' ';
  red.SetText(longText);
  // EM_GETLINECOUNT counts rows as displayed, so one unbroken paragraph gives more than 1 once it
  // wraps.
  auto lines = [&] { return static_cast<int>(::SendMessageW(red.Handle(), EM_GETLINECOUNT, 0, 0)); };
  EXPECT_EQ(lines(), 1);
  red.SetWordWrap(true);
  EXPECT_GT(lines(), 2);
  red.SetWordWrap(false);
  EXPECT_EQ(lines(), 1);
}

}  // namespace
}  // namespace qrl::ui::test
