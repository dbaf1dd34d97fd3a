#include "core/message_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrl {
namespace {

// A compact picture of the styles: one letter group per character, "-" for
// plain, e.g. "B", "BI", "U-R".
std::string StyleCodes(const StyledText& t) {
  std::string out;
  for (std::size_t i = 0; i < t.styles.size(); ++i) {
    if (i) out += ' ';
    const TextStyle& s = t.styles[i];
    std::string code = std::string(s.bold ? "B" : "") + (s.italic ? "I" : "") + (s.underline ? "U" : "") +
                       (s.red ? "R" : "");
    out += code.empty() ? "-" : code;
  }
  return out;
}

TEST(MessageText, SeparatorBecomesLineBreak) {
  EXPECT_EQ(GetDialogText(L"A|B"), L"A\rB");
  EXPECT_EQ(GetDialogText(L"|A||"), L"\rA\r\r");
  EXPECT_EQ(GetDialogText(L"A|B#C", L'#'), L"A|B\rC");  // another separator shows the bar as is
  EXPECT_EQ(GetDialogText(L""), L"");
}

TEST(MessageTags, Table) {
  struct Case {
    const wchar_t* input;
    const wchar_t* text;
    const char* styles;
  } cases[] = {
      {L"<b>manual<b>", L"manual", "B B B B B B"},
      {L"x<B>abc", L"xabc", "- B B B"},                       // unpaired: to the end
      {L"a<I>b<i>c", L"abc", "- I -"},                        // any letter case
      {L"<u>a<U>b<r>c<R>", L"abc", "U - R"},
      {L"<B>a<I>b<I>c<B>", L"abc", "B BI B"},                 // nested
      {L"<B>a<U>b<B>c<U>", L"abc", "B BU U"},                 // overlapping
      {L"<R>a<B>b<R>c<B>", L"abc", "R BR B"},                 // later kind inside an earlier run
      {L"<b>a<b>-<b>c<b>", L"a-c", "B - B"},                  // several pairs
      {L"<b>a<b>b<b>c", L"abc", "B - B"},                     // odd count: last one to the end
      {L"<B><B>x", L"x", "-"},                                // empty run
      {L"<X>y<X> <BB> <b >", L"<X>y<X> <BB> <b >", "- - - - - - - - - - - - - - - - -"},
      {L"a<B", L"a<B", "- - -"},
      {L"<B>", L"", ""},
      {L"", L"", ""},
      {L"\u00e9<B>\u00e7\r\u00e3<B>", L"\u00e9\u00e7\r\u00e3", "- B B B"},
  };
  for (const auto& c : cases) {
    const StyledText out = ApplyTextTags(c.input);
    EXPECT_EQ(out.text, c.text) << std::wstring(c.input);
    EXPECT_EQ(StyleCodes(out), c.styles) << std::wstring(c.input);
  }
}

TEST(MessageTags, SetupSentenceShowsManualInBold) {
  const std::wstring before = L"instruções sobre como fazer a instalação ";
  const StyledText out = ApplyTextTags(before + L"<b>manual<b> dos componentes.");
  EXPECT_EQ(out.text, before + L"manual dos componentes.");
  const std::vector<StyleRun> expected = {
      {0, before.size(), {}},
      {before.size(), 6, {.bold = true}},
      {before.size() + 6, 17, {}},
  };
  EXPECT_EQ(out.Runs(), expected);
}

TEST(MessageTags, RunsCoverTheTextInOrder) {
  const StyledText out = ApplyTextTags(L"x<B>ab<I>c");
  const std::vector<StyleRun> expected = {
      {0, 1, {}}, {1, 2, {.bold = true}}, {3, 1, {.bold = true, .italic = true}}};
  EXPECT_EQ(out.Runs(), expected);
  EXPECT_TRUE(ApplyTextTags(L"").Runs().empty());
}

TEST(MessageTags, TagsJoinedByADeletionAreFoundAgain) {
  // Deleting the inner tag joins "<" and "B>" into a new tag; no tag survives.
  const StyledText out = ApplyTextTags(L"<<B>B>x");
  EXPECT_EQ(out.text, L"x");
}

TEST(MessageTags, CountLineBreaksConvertsReadBackPositions) {
  const std::wstring readBack = L"ab\r\ncd\r\nef";
  struct Case {
    std::size_t position, breaks;
  } cases[] = {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {10, 2}, {99, 2}};
  for (const auto& c : cases) EXPECT_EQ(CountLineBreaks(readBack, c.position), c.breaks) << c.position;
  // "e" is at 8 in the read-back text and at 8 - 2 = 6 in the control.
  EXPECT_EQ(8 - CountLineBreaks(readBack, 8), 6u);
}

MessageBoxMetrics SetupMetrics(int textWidth, int textHeight, int buttons) {
  MessageBoxMetrics m;
  m.textWidth = textWidth;
  m.textHeight = textHeight;
  m.buttonCount = buttons;
  m.btnWidth = 85;
  m.btnHeight = 23;
  return m;
}

TEST(MessageBoxLayout, OneLineBesideTheIcon) {
  const auto l = LayoutMessageBox(SetupMetrics(100, 16, 1));
  EXPECT_TRUE(l.hasIcon);
  EXPECT_EQ(l.icon, (Rect{14, 14, 46, 46}));
  EXPECT_EQ(l.text, (Rect{60, 22, 164, 38}));  // top 14 + (32 - 16) div 2
  EXPECT_EQ(l.clientWidth, 192);                // 60 + 104 + 2 * 14
  ASSERT_EQ(l.buttons.size(), 1u);
  EXPECT_EQ(l.buttons[0], (Rect{53, 60, 138, 83}));  // (192 - 85) div 2, below the icon row
  EXPECT_EQ(l.clientHeight, 46 + 23 + 28);
}

TEST(MessageBoxLayout, OneButtonCentredInThreeHundred) {
  const auto l = LayoutMessageBox(SetupMetrics(208, 16, 1));
  EXPECT_EQ(l.clientWidth, 300);
  ASSERT_EQ(l.buttons.size(), 1u);
  EXPECT_EQ(l.buttons[0].Left, 107);
}

TEST(MessageBoxLayout, ButtonsThatDoNotFitStartAtIndentAndWidenTheBox) {
  const auto l = LayoutMessageBox(SetupMetrics(100, 16, 3));
  ASSERT_EQ(l.buttons.size(), 3u);
  EXPECT_EQ(l.buttons[0].Left, 14);
  EXPECT_EQ(l.buttons[1].Left, 114);
  EXPECT_EQ(l.buttons[2].Left, 214);
  EXPECT_EQ(l.clientWidth, 14 + 3 * 85 + 2 * 15 + 14);
}

// A text too wide for the screen wraps to the width that keeps the box on it.
TEST(MessageBoxLayout, TextWidthWithinTheRoom) {
  const MessageBoxMetrics m = SetupMetrics(1000, 16, 1);  // client width 60 + 1004 + 28 = 1092
  struct Case {
    int room, minText, expected;
  } cases[] = {
      {1092, 200, 1000},  // fits exactly
      {5000, 200, 1000},  // plenty of room
      {1000, 200, 908},   // 92 too wide
      {300, 200, 208},    // 60 + 212 + 28
      {250, 200, 200},    // never below the minimum
      {100, 2000, 1000},  // a minimum above the text keeps the text as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextWidthWithin(m, c.room, c.minText), c.expected) << c.room << " " << c.minText;
    MessageBoxMetrics wrapped = m;
    wrapped.textWidth = TextWidthWithin(m, c.room, c.minText);
    if (wrapped.textWidth > c.minText && wrapped.textWidth < m.textWidth) {
      EXPECT_EQ(LayoutMessageBox(wrapped).clientWidth, c.room);
    }
  }
}

// Three quarters of the work area, less the frame: a 1920-pixel screen at
// 200 % (a frame of 16) and the smallest screen the setup supports.
TEST(MessageBoxLayout, ClientRoomIsThreeQuartersOfTheWorkAreaLessTheFrame) {
  EXPECT_EQ(MessageBoxClientRoom(1920, 16), 1424);
  EXPECT_EQ(MessageBoxClientRoom(800, 8), 592);
  EXPECT_EQ(MessageBoxClientRoom(1366, 0), 1024);  // rounded down
}

TEST(MessageBoxLayout, EdgeCases) {
  struct Case {
    const char* name;
    MessageBoxMetrics m;
    Rect text;
    int firstButtonLeft;  // -1: no buttons
    int width, height;
  } cases[] = {
      {"no icon", [] { auto m = SetupMetrics(100, 16, 1); m.showIcon = false; return m; }(),
       {28, 14, 132, 30}, 37, 160, 30 + 23 + 28},
      {"tall text never above the margin", SetupMetrics(100, 60, 1), {60, 14, 164, 74}, 53, 192, 74 + 23 + 28},
      // Less than a button space left on each side: the row ends beyond the
      // width, which then grows to the row's end plus the margin.
      {"empty text is 4 wide", SetupMetrics(0, 0, 1), {60, 30, 64, 30}, 3, 102, 46 + 23 + 28},
      {"no buttons", SetupMetrics(100, 16, 0), {60, 22, 164, 38}, -1, 192, 46 + 14},
      // Two buttons 1 pixel too wide: -1 div 2 is 0, so they start at 0.
      {"one pixel short", SetupMetrics(92, 16, 2), {60, 22, 156, 38}, 0, 199, 46 + 23 + 28},
  };
  for (const auto& c : cases) {
    const auto l = LayoutMessageBox(c.m);
    EXPECT_EQ(l.text, c.text) << c.name;
    if (c.firstButtonLeft < 0) {
      EXPECT_TRUE(l.buttons.empty()) << c.name;
    } else {
      ASSERT_FALSE(l.buttons.empty()) << c.name;
      EXPECT_EQ(l.buttons[0].Left, c.firstButtonLeft) << c.name;
    }
    EXPECT_EQ(l.clientWidth, c.width) << c.name;
    EXPECT_EQ(l.clientHeight, c.height) << c.name;
  }
}

TEST(AsBoxText, AValueNeitherBreaksTheLineNorStylesText) {
  const struct {
    const wchar_t* value;
    const wchar_t* shown;
  } cases[] = {
      {L"C:\\Vantora\\QRLComps\\D14", L"C:\\Vantora\\QRLComps\\D14"},
      {L"a|b", L"a\u00A6b"},
      {L"<B>x<B>", L"\u2039B>x\u2039B>"},
      {L"||<<", L"\u00A6\u00A6\u2039\u2039"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
    const std::wstring shown = AsBoxText(c.value);
    EXPECT_EQ(shown, c.shown);
    // What the box makes of it: one line, every character shown, no style.
    EXPECT_EQ(GetDialogText(shown), shown);
    EXPECT_EQ(ApplyTextTags(shown).text, shown);
    EXPECT_LE(ApplyTextTags(shown).Runs().size(), 1u);
  }
}

}  // namespace
}  // namespace qrl
