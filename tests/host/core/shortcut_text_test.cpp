// Written form of menu shortcuts, both ways.
#include <gtest/gtest.h>

#include "core/shortcut_text.h"

namespace qrl {
namespace {

struct ShortCutCase {
  ShortCut shortcut;
  const wchar_t* text;
};

// The table serves both directions: each value is written and its text read back to the same
// value. Shift precedes Ctrl and Ctrl precedes Alt whatever order the flags were combined in.
TEST(ShortCutText, ModifiersInFixedOrderBeforeTheKeyName) {
  const ShortCutCase cases[] = {
      {static_cast<ShortCut>(scCtrl | 'S'), L"Ctrl+S"},
      {static_cast<ShortCut>(scAlt | scShift | scCtrl | 'Z'), L"Shift+Ctrl+Alt+Z"},
      {static_cast<ShortCut>(scShift | 0x2E), L"Shift+Del"},
      {0x70, L"F1"},
      {static_cast<ShortCut>(scAlt | 0x7B), L"Alt+F12"},
      {static_cast<ShortCut>(scCtrl | '7'), L"Ctrl+7"},
      {0x0D, L"Enter"},
      {0x21, L"PgUp"},
      {0x08, L"BkSp"},
  };
  for (const auto& c : cases) {
    // std::hex shows the failing value as flags and key code, as the table writes most of them.
    EXPECT_EQ(ShortCutToText(c.shortcut), c.text) << std::hex << c.shortcut;
    EXPECT_EQ(TextToShortCut(c.text), c.shortcut) << std::hex << c.shortcut;
  }
}

TEST(ShortCutText, NoShortcutOrAnUnnamedKeyWritesNothing) {
  EXPECT_EQ(ShortCutToText(0), L"");
  EXPECT_EQ(ShortCutToText(scCtrl), L"") << "a modifier without a key";
  EXPECT_EQ(ShortCutToText(static_cast<ShortCut>(scCtrl | 0xBA)), L"") << "a key without a name here";
}

TEST(ShortCutText, ReadingIgnoresCaseAndRefusesUnknownKeys) {
  // Reading takes the modifiers in another order than writing gives them: here Ctrl stands before
  // Shift. F5 is 0x74, four above F1 at 0x70.
  EXPECT_EQ(TextToShortCut(L"ctrl+shift+f5"), static_cast<ShortCut>(scCtrl | scShift | 0x74));
  // 0 is the answer for unreadable text, the same value that is written as empty text.
  EXPECT_EQ(TextToShortCut(L"Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut(L"Ctrl+Banana"), 0);
  EXPECT_EQ(TextToShortCut(L""), 0);
  EXPECT_EQ(TextToShortCut(L"F25"), 0);
}

}  // namespace
}  // namespace qrl
