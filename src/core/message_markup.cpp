/*
 * Prepares a message box's text and works out its layout. GetDialogText turns separators into
 * carriage returns, ApplyTextTags removes the style tags and gives each remaining character its
 * style, and Runs groups equal neighbours. The layout functions work on numbers alone: they take
 * measured sizes and return rectangles, or the text width that fits a given room. AsBoxText is for
 * values put into a message before these steps, so that their characters are not read as markup.
 */
#include "core/message_markup.h"

#include <algorithm>
#include <utility>

namespace qrl {

std::wstring GetDialogText(std::wstring_view text, wchar_t separator) {
  std::wstring out(text);
  // One character replaces one, so positions in the text do not move.
  std::replace(out.begin(), out.end(), separator, L'\r');
  return out;
}

std::vector<StyleRun> StyledText::Runs() const {
  std::vector<StyleRun> runs;
  // Styles bold, bold, plain give two runs: start 0 with length 2, then start 2 with length 1.
  for (std::size_t i = 0; i < styles.size(); ++i) {
    if (!runs.empty() && runs.back().style == styles[i]) {
      ++runs.back().length;
    } else {
      runs.push_back({i, 1, styles[i]});
    }
  }
  return runs;
}

namespace {

using StyledChars = std::vector<std::pair<wchar_t, TextStyle>>;

wchar_t AsciiUpper(wchar_t ch) { return ch >= L'a' && ch <= L'z' ? wchar_t(ch - 32) : ch; }

// Position of the first "<" letter ">" at or after `from`, or npos.
std::size_t FindTag(const StyledChars& chars, wchar_t letter, std::size_t from) {
  // Written as a sum because the size is unsigned: `size() - 3` would wrap round for a text of
  // fewer than three characters.
  for (std::size_t i = from; i + 3 <= chars.size(); ++i) {
    if (chars[i].first == L'<' && AsciiUpper(chars[i + 1].first) == letter && chars[i + 2].first == L'>')
      return i;
  }
  return std::wstring::npos;
}

void Erase3(StyledChars& chars, std::size_t at) {
  chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(at), chars.begin() + static_cast<std::ptrdiff_t>(at + 3));
}

void AddStyle(TextStyle& style, wchar_t letter) {
  switch (letter) {
    case L'B': style.bold = true; break;
    case L'I': style.italic = true; break;
    case L'U': style.underline = true; break;
    default: style.red = true; break;
  }
}

}  // namespace

StyledText ApplyTextTags(std::wstring_view text) {
  StyledChars chars;
  chars.reserve(text.size());
  for (wchar_t ch : text) chars.emplace_back(ch, TextStyle{});

  for (wchar_t letter : {L'B', L'I', L'U', L'R'}) {
    // Each pass deletes at least one tag, so this ends. The search restarts at
    // the beginning: deleting a tag can join its neighbours into a new one.
    for (std::size_t j; (j = FindTag(chars, letter, 0)) != std::wstring::npos;) {
      Erase3(chars, j);
      // The same tag opens and closes. In "a<b>bc<b>d" the first is removed at 1, the second is
      // then found at 3, and characters 1 and 2 become bold.
      std::size_t k = FindTag(chars, letter, j);
      if (k != std::wstring::npos) {
        Erase3(chars, k);
      } else {
        // A tag without a partner styles everything up to the end.
        k = chars.size();
      }
      for (std::size_t i = j; i < k; ++i) AddStyle(chars[i].second, letter);
    }
  }

  StyledText out;
  out.text.reserve(chars.size());
  out.styles.reserve(chars.size());
  for (const auto& [ch, style] : chars) {
    out.text.push_back(ch);
    out.styles.push_back(style);
  }
  return out;
}

std::size_t CountLineBreaks(std::wstring_view text, std::size_t position) {
  // A position past the end counts the breaks of the whole text.
  const auto head = text.substr(0, std::min(position, text.size()));
  return static_cast<std::size_t>(std::count(head.begin(), head.end(), L'\r'));
}

MessageBoxLayout LayoutMessageBox(const MessageBoxMetrics& m) {
  MessageBoxLayout out;
  int w = m.indent;
  int h = m.indent;
  if (m.showIcon) {
    out.hasIcon = true;
    out.icon = {m.indent, m.indent, m.indent + m.iconSize, m.indent + m.iconSize};
    w = h = m.indent + m.iconSize;
  }

  const int textWidth = m.textWidth + m.textMargin;
  const int textLeft = w + m.indent;
  // Centred on the icon row; without an icon there is no row to centre on.
  int textTop = m.indent;
  // A text taller than the icon would get a negative offset; the maximum keeps it at the top
  // margin.
  if (m.showIcon) textTop = std::max(m.indent + (m.iconSize - m.textHeight) / 2, m.indent);
  out.text = {textLeft, textTop, textLeft + textWidth, textTop + m.textHeight};
  w = textLeft + textWidth + 2 * m.indent;
  h = std::max(textTop + m.textHeight, h);

  const int n = std::max(m.buttonCount, 0);
  const int free = w - (n * m.btnWidth + (n - 1) * m.btnSpace);
  int x = free / 2;
  // A button row wider than the box starts at the margin, and the box is widened to it below.
  if (x < 0) x = m.indent;
  const int top = h + m.indent;
  for (int i = 0; i < n; ++i) {
    out.buttons.push_back({x, top, x + m.btnWidth, top + m.btnHeight});
    x += m.btnWidth + m.btnSpace;
  }
  h += n > 0 ? m.btnHeight + 2 * m.indent : m.indent;
  // Here x is one gap past the last button. With w 100, indent 10 and two buttons of 80 spaced by
  // 10, x runs from 10 to 190; the row ends at 180 and the width becomes 190.
  if (x > w) w = x + m.indent - m.btnSpace;

  out.clientWidth = w;
  out.clientHeight = h;
  return out;
}

int TextWidthWithin(const MessageBoxMetrics& m, int maxClientWidth, int minTextWidth) {
  const int excess = LayoutMessageBox(m).clientWidth - maxClientWidth;
  if (excess <= 0) return m.textWidth;
  // Takes the excess off the text, but not below the minimum, nor above the present width: 500
  // with an excess of 120 and a minimum of 200 gives 380.
  return std::max(m.textWidth - excess, std::min(minTextWidth, m.textWidth));
}

int MessageBoxClientRoom(int workAreaWidth, int frameWidth) {
  // Multiplying first loses less to rounding: 1366 gives 1024, while dividing first would give
  // 1023.
  return workAreaWidth * 3 / 4 - frameWidth;
}

// Look-alikes replace the two characters that the box would take as a line break or the start of a
// tag. ">" can stay, since no tag begins without "<".
std::wstring AsBoxText(std::wstring value) {
  for (wchar_t& c : value) {
    if (c == L'|') c = L'\u00A6';       // broken bar
    else if (c == L'<') c = L'\u2039';  // single angle quotation mark
  }
  return value;
}

}  // namespace qrl
