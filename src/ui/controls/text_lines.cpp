/*
 * Treats a control's text as lines without keeping a copy: each read fetches and splits the whole
 * text, and each change writes a whole text back. Code that walks the lines does better to call
 * Strings once than Get in a loop.
 */
#include "ui/controls/text_lines.h"

#include <stdexcept>

#include "ui/control.h"

namespace qrl::ui {

// CR LF counts as one break: a, CR LF, CR LF, b gives "a", an empty line and "b". An empty text
// gives no lines.
std::vector<std::wstring> TextLines::Split(std::wstring_view text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t ch = text[i];
    if (ch != L'\r' && ch != L'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (ch == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::wstring> TextLines::Strings() const { return Split(owner_.Text()); }

std::wstring TextLines::Get(int index) const {
  auto lines = Strings();
  if (index < 0 || index >= static_cast<int>(lines.size())) throw std::out_of_range("line index out of range");
  return lines[static_cast<size_t>(index)];
}

void TextLines::Add(std::wstring_view line) {
  std::wstring text = owner_.Text();
  // Ends an unfinished last line first, or the new text would run on from it.
  if (!text.empty() && text.back() != L'\n' && text.back() != L'\r') text += L"\r\n";
  text += line;
  text += L"\r\n";
  owner_.SetText(text);
}

void TextLines::Clear() { owner_.SetText(L""); }

void TextLines::Assign(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& l : lines) {
    text += l;
    text += L"\r\n";
  }
  owner_.SetText(text);
}

std::wstring TextLines::GetText() const {
  std::wstring text;
  for (const auto& l : Strings()) {
    text += l;
    text += L"\r\n";
  }
  return text;
}

void TextLines::SetText(std::wstring_view text) { owner_.SetText(std::wstring(text)); }

}  // namespace qrl::ui
