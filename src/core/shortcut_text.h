// Menu shortcuts as stored with a menu item: the virtual-key code in the low
// byte plus modifier bits, and their written form ("Ctrl+S", "Shift+Del").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qrl {

using ShortCut = std::uint16_t;
inline constexpr ShortCut scShift = 0x2000;
inline constexpr ShortCut scCtrl = 0x4000;
inline constexpr ShortCut scAlt = 0x8000;

// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name. Empty for no
// shortcut and for a key without a name here (no modifiers alone are shown).
std::wstring ShortCutToText(ShortCut shortcut);

// The reverse, ignoring letter case; 0 when the text names no known key.
ShortCut TextToShortCut(std::wstring_view text);

}  // namespace qrl
