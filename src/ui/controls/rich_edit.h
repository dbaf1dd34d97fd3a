// RichEdit: a text control with character formatting, over the system's
// RICHEDIT50W class (Msftedit.dll, loaded from the system folder only).
//
// Two kinds of position meet here: the text as read back (Text, Lines) holds
// each line break as CR LF, while the control's own character positions
// (SelStart, SelLength) count a line break as one character.
#pragma once

#include <string>

#include "ui/controls/edit.h"
#include "ui/controls/scroll_style.h"
#include "ui/controls/text_lines.h"
#include "ui/gdi/font.h"
#include "ui/win_control.h"

namespace qrl::ui {

// Character formatting as the control reports it for a selection.
struct TextAttributes {
  FontStyles Style = 0;  // bold, italic, underline, strike-out
  Color TextColor = clWindowText;
  std::wstring Name;
  int Height = 0;  // pixels, negative as in a font: the character height
};

class RichEdit : public WinControl {
 public:
  explicit RichEdit(Component* owner);
  std::wstring_view ClassName() const override { return L"TRichEdit"; }

  TextLines& Lines() { return lines_; }

  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool v);
  // Turning scroll bars on or off keeps the window, its text and formatting.
  ScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(ScrollStyle v);
  EditBorder BorderStyle() const { return border_; }
  void SetBorderStyle(EditBorder v);

  // Selection, in control positions.
  int SelStart();
  void SetSelStart(int pos);  // also empties the selection
  int SelLength();
  void SetSelLength(int length);
  void Select(int start, int length);
  void SelectAll() { Select(0, -1); }
  std::wstring SelText();
  // Replaces the selection (an empty text deletes it).
  void SetSelText(std::wstring_view text);

  // Formatting of the selection: what its first character has.
  TextAttributes SelAttributes();
  // Sets bold, italic, underline and strike-out of the whole selection.
  void SetSelStyle(FontStyles style);
  void SetSelColor(Color color);

  // Largest value of a scroll bar's range (SB_HORZ or SB_VERT); with the
  // scroll bars on these are the text's width and height in pixels.
  int ScrollRangeMax(int bar);
  // The text's width and height in pixels, read from the scroll ranges: the
  // control sets them only while the text does not fit, so the window is
  // shrunk to one pixel for the reading (bars on) and then put back as it
  // was; the framework's bounds do not change. Meant for unwrapped text.
  SIZE TextExtent();
  // The height in pixels of the text wrapped in a client area `clientWidth`
  // pixels wide, read the same way (word wrap must be on).
  int WrappedTextHeight(int clientWidth);

  NotifyEvent OnChange;
  void WndProc(Message& msg) override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  void ColorChanged() override;
  void FontChanged() override;

 private:
  void ApplyDefaultFormat();
  void ApplyWordWrap();
  // The scroll ranges' maxima with `bars` on and the window at the given
  // size; the window is put back as it was.
  SIZE ScrollExtentAt(ScrollStyle bars, int windowWidth, int windowHeight);

  TextLines lines_{*this};
  bool read_only_ = false;
  bool word_wrap_ = true;
  ScrollStyle scroll_bars_ = ScrollStyle::None;
  EditBorder border_ = EditBorder::Single;
  bool measuring_ = false;
};

}  // namespace qrl::ui
