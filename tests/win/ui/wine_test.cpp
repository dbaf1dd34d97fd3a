#include <gtest/gtest.h>
#include <windows.h>
TEST(Wine, TemporaryFolderIsReported) {
  wchar_t buf[MAX_PATH + 1];
  EXPECT_GT(GetTempPathW(MAX_PATH + 1, buf), 0u);
}

// The buttons of title bars, scroll bars and menus are glyphs of the symbol
// font Marlett, as on Windows; the test prefix must have it, or every title
// bar of a screenshot shows "0 1 r" instead of its buttons.
TEST(Wine, PrefixHasTheMarlettSymbolFont) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpyW(wanted.lfFaceName, L"Marlett");
  struct Found {
    bool any = false;
    bool symbol = false;
  } found;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
        auto* f = reinterpret_cast<Found*>(data);
        f->any = true;
        f->symbol = f->symbol || font->lfCharSet == SYMBOL_CHARSET;
        return 1;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  EXPECT_TRUE(found.any) << "no font named Marlett";
  EXPECT_TRUE(found.symbol) << "Marlett is there but not as a symbol font";
}
