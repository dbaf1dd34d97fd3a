// Colour values as the forms and the skin store them: 32 bits, red in the low
// byte, green, blue; a high byte of 0xFF marks a system colour whose low byte
// is the GetSysColor index.
#pragma once

#include "core/color.h"

#include <windows.h>

namespace qrl::ui {

// The colour type and its arithmetic live in core; the framework names them
// too, so that ui::Color and qrl::Color are one and the same.
using qrl::BlueOf;
using qrl::clNone;
using qrl::Color;
using qrl::GreenOf;
using qrl::IsSystemColor;
using qrl::MakeRgb;
using qrl::RedOf;
inline constexpr Color RgbColor(int r, int g, int b) { return MakeRgb(r, g, b); }

inline constexpr Color clDefault = 0x20000000;

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clMaroon = 0x000080;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clOlive = 0x008080;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clPurple = 0x800080;
inline constexpr Color clTeal = 0x808000;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clLime = 0x00FF00;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clFuchsia = 0xFF00FF;
inline constexpr Color clAqua = 0xFFFF00;
inline constexpr Color clWhite = 0xFFFFFF;

inline constexpr Color SystemColor(int index) { return 0xFF000000u | static_cast<Color>(index & 0xFF); }

inline constexpr Color clScrollBar = SystemColor(COLOR_SCROLLBAR);
inline constexpr Color clBackground = SystemColor(COLOR_BACKGROUND);
inline constexpr Color clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
inline constexpr Color clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
inline constexpr Color clMenu = SystemColor(COLOR_MENU);
inline constexpr Color clWindow = SystemColor(COLOR_WINDOW);
inline constexpr Color clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
inline constexpr Color clMenuText = SystemColor(COLOR_MENUTEXT);
inline constexpr Color clWindowText = SystemColor(COLOR_WINDOWTEXT);
inline constexpr Color clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
inline constexpr Color clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
inline constexpr Color clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
inline constexpr Color clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
inline constexpr Color clHighlight = SystemColor(COLOR_HIGHLIGHT);
inline constexpr Color clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
inline constexpr Color clBtnFace = SystemColor(COLOR_BTNFACE);
inline constexpr Color clBtnShadow = SystemColor(COLOR_BTNSHADOW);
inline constexpr Color clGrayText = SystemColor(COLOR_GRAYTEXT);
inline constexpr Color clBtnText = SystemColor(COLOR_BTNTEXT);
inline constexpr Color clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
inline constexpr Color clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
inline constexpr Color cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
inline constexpr Color cl3DLight = SystemColor(COLOR_3DLIGHT);
inline constexpr Color clInfoText = SystemColor(COLOR_INFOTEXT);
inline constexpr Color clInfoBk = SystemColor(COLOR_INFOBK);
inline constexpr Color clHotLight = SystemColor(COLOR_HOTLIGHT);
inline constexpr Color clGradientActiveCaption = SystemColor(COLOR_GRADIENTACTIVECAPTION);
inline constexpr Color clGradientInactiveCaption = SystemColor(COLOR_GRADIENTINACTIVECAPTION);
inline constexpr Color clMenuHighlight = SystemColor(COLOR_MENUHILIGHT);
inline constexpr Color clMenuBar = SystemColor(COLOR_MENUBAR);

// A plain 0x00BBGGRR value: system colours are looked up now (so a theme
// change is picked up on the next paint); for any other value the high byte is
// dropped, which makes the result safe to hand to GDI.
COLORREF ColorToRGB(Color c);

}  // namespace qrl::ui
