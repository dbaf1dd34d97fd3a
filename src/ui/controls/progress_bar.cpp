/*
 * Drives a native progress bar window from fields that hold the range, position, step and colours.
 * Setters store the value first and pass it on if there is a window; HandleCreated sends the
 * stored values to a new one. Stepping is computed here and goes through SetPosition, which keeps
 * the position within the range.
 */
#include "ui/controls/progress_bar.h"

#include <commctrl.h>

#include <algorithm>

namespace qrl::ui {

ProgressBar::ProgressBar(Component* owner) : WinControl(owner) { SetBounds(0, 0, 150, 16); }

void ProgressBar::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style &= ~WS_CLIPCHILDREN;
}

void ProgressBar::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.CommonControlClasses = ICC_PROGRESS_CLASS;
  params.WinClassName = PROGRESS_CLASSW;
  params.OwnClass = false;
}

// The range goes first: a new bar runs from 0 to 100 and would cut a position of 150 down to 100.
void ProgressBar::HandleCreated() {
  ::SendMessageW(handle_, PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
  ::SendMessageW(handle_, PBM_SETSTEP, static_cast<WPARAM>(step_), 0);
  ::SendMessageW(handle_, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
  if (bar_color_ != clDefault) ::SendMessageW(handle_, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(ColorToRGB(bar_color_)));
  ::SendMessageW(handle_, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(GetColor())));
}

// A maximum below the minimum is raised to it, so SetRange(10, 5) gives 10 to 10 and moves the
// position to 10.
void ProgressBar::SetRange(int min, int max) {
  if (max < min) max = min;
  min_ = min;
  max_ = max;
  position_ = std::clamp(position_, min_, max_);
  if (HandleAllocated())
    ::SendMessageW(handle_, PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
}

// Refreshes the field from the window, if there is one.
int ProgressBar::Position() {
  if (HandleAllocated()) position_ = static_cast<int>(::SendMessageW(handle_, PBM_GETPOS, 0, 0));
  return position_;
}

void ProgressBar::SetPosition(int v) {
  position_ = std::clamp(v, min_, max_);
  if (HandleAllocated()) ::SendMessageW(handle_, PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void ProgressBar::SetStep(int v) {
  step_ = v;
  if (HandleAllocated()) ::SendMessageW(handle_, PBM_SETSTEP, static_cast<WPARAM>(v), 0);
}

// At 95 with a step of 10 and a maximum of 100, the position becomes 100.
void ProgressBar::StepIt() {
  // The window wraps round past Max; the bar here stops there.
  SetPosition(Position() + step_);
}

// A negative delta moves back, at most to the minimum.
void ProgressBar::StepBy(int delta) { SetPosition(Position() + delta); }

// CLR_DEFAULT makes the window return to its own bar colour, so clDefault is translated to it
// rather than converted to RGB.
void ProgressBar::SetBarColor(Color c) {
  if (c == bar_color_) return;
  bar_color_ = c;
  if (HandleAllocated())
    ::SendMessageW(handle_, PBM_SETBARCOLOR, 0,
                   static_cast<LPARAM>(c == clDefault ? CLR_DEFAULT : ColorToRGB(c)));
}

void ProgressBar::ColorChanged() {
  WinControl::ColorChanged();
  if (HandleAllocated()) ::SendMessageW(handle_, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(GetColor())));
}

}  // namespace qrl::ui
