/*
 * Turns the base Edit into a multi-line text box through window styles, and recreates an existing
 * window when a setting behind those styles changes.
 */
#include "ui/controls/memo.h"

#include "core/line_breaks.h"

namespace qrl::ui {

Memo::Memo(Component* owner) : Edit(owner) { SetBounds(0, 0, 185, 89); }

void Memo::MakeWindowStyle(WindowStyle& style) const {
  Edit::MakeWindowStyle(style);
  style.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  style.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  // A multi-line edit control wraps words exactly when it lacks ES_AUTOHSCROLL, so the style is
  // removed above and put back only for unwrapped text.
  if (!word_wrap_) style.Style |= ES_AUTOHSCROLL;
  if (scroll_bars_ == ScrollStyle::Horizontal || scroll_bars_ == ScrollStyle::Both) style.Style |= WS_HSCROLL;
  if (scroll_bars_ == ScrollStyle::Vertical || scroll_bars_ == ScrollStyle::Both) style.Style |= WS_VSCROLL;
}

std::wstring Memo::NormalizeText(const std::wstring& text) const { return WithCrLfBreaks(text); }

void Memo::SetScrollBars(ScrollStyle v) {
  if (v == scroll_bars_) return;
  scroll_bars_ = v;
  // Without a window the new value simply waits for MakeWindowStyle.
  if (HandleAllocated()) RecreateWnd();
}

void Memo::SetWordWrap(bool v) {
  if (v == word_wrap_) return;
  word_wrap_ = v;
  if (HandleAllocated()) RecreateWnd();
}

// EM_SETSEL moves the caret without scrolling, so the second message is needed.
void Memo::CaretToStart() {
  HWND wnd = Handle();
  ::SendMessageW(wnd, EM_SETSEL, 0, 0);
  ::SendMessageW(wnd, EM_SCROLLCARET, 0, 0);
}

// Counted from 0.
int Memo::TopLine() { return static_cast<int>(::SendMessageW(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); }

}  // namespace qrl::ui
