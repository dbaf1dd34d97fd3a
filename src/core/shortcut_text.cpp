/*
 * Converts a packed shortcut to its written form and back. Both directions take key names from
 * KeyText and modifier prefixes from kModifiers, so a key or prefix added there is written and
 * understood alike. Reading uses no reverse table: it strips the prefixes, then tries KeyText on
 * one code after another until a name equals the rest.
 */
#include "core/shortcut_text.h"

#include <array>
#include <cwctype>
#include <utility>

#include "core/text_functions.h"

namespace qrl {

namespace {

struct KeyName {
  std::uint8_t key;
  const wchar_t* name;
};

// Keys with a written name of their own (virtual-key codes).
constexpr std::array<KeyName, 15> kNamedKeys{{
    {0x08, L"BkSp"}, {0x09, L"Tab"},  {0x0D, L"Enter"}, {0x1B, L"Esc"},  {0x20, L"Space"},
    {0x21, L"PgUp"}, {0x22, L"PgDn"}, {0x23, L"End"},   {0x24, L"Home"}, {0x25, L"Left"},
    {0x26, L"Up"},   {0x27, L"Right"}, {0x28, L"Down"}, {0x2D, L"Ins"},  {0x2E, L"Del"},
}};

// The order here is the order in which ShortCutToText writes the prefixes.
constexpr std::array<std::pair<ShortCut, const wchar_t*>, 3> kModifiers{{
    {scShift, L"Shift+"}, {scCtrl, L"Ctrl+"}, {scAlt, L"Alt+"}}};

std::wstring KeyText(std::uint8_t key) {
  // The virtual-key codes of digits and letters equal their ASCII characters.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::wstring(1, static_cast<wchar_t>(key));
  if (key >= 0x70 && key <= 0x87) return L"F" + WideDecimal(key - 0x70 + 1);  // F1 .. F24
  for (const auto& k : kNamedKeys)
    if (k.key == key) return k.name;
  return {};
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::towupper(text[i]) != std::towupper(prefix[i])) return false;
  return true;
}

}  // namespace

std::wstring ShortCutToText(ShortCut shortcut) {
  const std::wstring name = KeyText(static_cast<std::uint8_t>(shortcut & 0xFF));
  if (name.empty()) return {};
  std::wstring text;
  for (const auto& [bit, prefix] : kModifiers)
    if (shortcut & bit) text += prefix;
  return text + name;
}

ShortCut TextToShortCut(std::wstring_view text) {
  ShortCut modifiers = 0;
  // Passes repeat until none strips a prefix, so modifiers are accepted in any order: "Alt+Ctrl+S"
  // loses "Alt+" first, "Ctrl+" in the next pass.
  for (bool found = true; found;) {
    found = false;
    for (const auto& [bit, prefix] : kModifiers) {
      if (StartsWithNoCase(text, prefix)) {
        modifiers |= bit;
        text.remove_prefix(std::wstring_view(prefix).size());
        found = true;
      }
    }
  }
  if (text.empty()) return 0;
  for (int key = 1; key < 256; ++key) {
    const std::wstring name = KeyText(static_cast<std::uint8_t>(key));
    // Equal lengths turn the prefix test into equality; otherwise "F12" would match F1.
    if (!name.empty() && name.size() == text.size() && StartsWithNoCase(text, name))
      return static_cast<ShortCut>(modifiers | key);
  }
  return 0;
}

}  // namespace qrl
