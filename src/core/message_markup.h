// Text rules of the message box: the line separator and the style tags, and
// the arithmetic that places icon, text and buttons.
//
// In a message a separator character (normally "|") starts a new line, and
// the text between two equal tags "<B>", "<I>", "<U>" or "<R>" (any letter
// case) is bold, italic, underlined or red. An unpaired tag styles up to the
// end; any other tag stays as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/geometry.h"

namespace qrl {

// Every `separator` replaced by a carriage return, the rich-text control's
// line break.
std::wstring GetDialogText(std::wstring_view text, wchar_t separator = L'|');

struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool red = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of characters sharing one style.
struct StyleRun {
  std::size_t start = 0;
  std::size_t length = 0;
  TextStyle style;
  friend bool operator==(const StyleRun&, const StyleRun&) = default;
};

// The visible text with one style per character.
struct StyledText {
  std::wstring text;
  std::vector<TextStyle> styles;
  // Maximal runs of equal style, covering the text in order.
  std::vector<StyleRun> Runs() const;
};

// Processes the tags in the order B, I, U, R. For each kind, repeatedly: the
// first occurrence is deleted, then the next one of the same kind; the
// characters between them (or up to the end when there is no second one)
// gain the kind's style. Tags of kinds not yet processed count as ordinary
// characters meanwhile, so runs may nest or overlap.
StyledText ApplyTextTags(std::wstring_view text);

// The rich-text control reads its line breaks back as CR LF but counts each
// as one position: the number of carriage returns among the first `position`
// characters, to be subtracted from a text position.
std::size_t CountLineBreaks(std::wstring_view text, std::size_t position);

// Inputs of the message box layout, in pixels.
struct MessageBoxMetrics {
  int indent = 14;         // margin unit
  bool showIcon = true;    // an iconSize square icon at (indent, indent)
  int iconSize = 32;
  int textMargin = 4;      // added to the measured text width
  int textWidth = 0;       // the widest line of the text as measured
  int textHeight = 0;      // all lines together
  int buttonCount = 1;
  int btnWidth = 75;
  int btnHeight = 25;
  int btnSpace = 15;
};

struct MessageBoxLayout {
  bool hasIcon = false;
  Rect icon;                  // empty without an icon
  Rect text;                  // the text block (measured width + textMargin)
  std::vector<Rect> buttons;  // left to right
  int clientWidth = 0;
  int clientHeight = 0;
};

// Places the icon, the text block beside it (vertically centred on the icon
// row, never above the margin) and a centred row of buttons below; buttons
// that do not fit start at the margin and widen the box.
MessageBoxLayout LayoutMessageBox(const MessageBoxMetrics& m);

// The width the text may take so that the box's client area is at most
// `maxClientWidth` wide: the measured width when the box fits, otherwise that
// width less the excess (the text then wraps), never below `minTextWidth`.
int TextWidthWithin(const MessageBoxMetrics& m, int maxClientWidth, int minTextWidth);

// The client width a message box may take on a screen whose work area is
// `workAreaWidth` wide when its frame takes `frameWidth`: three quarters of
// the work area, as wide as a box reads well, less the frame.
int MessageBoxClientRoom(int workAreaWidth, int frameWidth);

// A value from outside (a path, a switch, a name) shown in a message as it
// is: the line separator "|" and the "<" that starts a style tag are replaced
// by look-alikes, so that the value neither breaks the line nor styles text.
std::wstring AsBoxText(std::wstring value);

}  // namespace qrl
