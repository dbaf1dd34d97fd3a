// Memo: a multi-line text box of the EDIT window class. Its text always
// breaks lines with CR LF, the only break Windows' edit control shows.
#pragma once

#include "ui/controls/edit.h"
#include "ui/controls/scroll_style.h"
#include "ui/controls/text_lines.h"

namespace qrl::ui {

class Memo : public Edit {
 public:
  explicit Memo(Component* owner);
  std::wstring_view ClassName() const override { return L"TMemo"; }

  TextLines& Lines() { return lines_; }
  ScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(ScrollStyle v);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool v);

  // Puts the caret before the first character and scrolls it into view.
  void CaretToStart();
  // The first visible line.
  int TopLine();

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  std::wstring NormalizeText(const std::wstring& text) const override;

 private:
  TextLines lines_{*this};
  ScrollStyle scroll_bars_ = ScrollStyle::None;
  bool word_wrap_ = true;
};

}  // namespace qrl::ui
