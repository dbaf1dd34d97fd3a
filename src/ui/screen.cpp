#include "ui/screen.h"

#include <algorithm>

#include "ui/gdi/font.h"

namespace qrl::ui {

Screen& GetScreen() {
  // Never destroyed: forms still leave it while the application object is
  // destroyed at program exit, after other statics are gone.
  static Screen* screen = new Screen();
  return *screen;
}

Screen::Screen() : default_font_(std::make_unique<ui::Font>()) {}
Screen::~Screen() = default;

int Screen::Width() const { return ::GetSystemMetrics(SM_CXSCREEN); }
int Screen::Height() const { return ::GetSystemMetrics(SM_CYSCREEN); }
ui::Font& Screen::DefaultFont() { return *default_font_; }

void Screen::AddForm(Form* form) { forms_.push_back(form); }

void Screen::RemoveForm(Form* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (active_form_ == form) active_form_ = nullptr;
}

void Screen::SetActiveForm(Form* form) {
  if (form == active_form_) return;
  active_form_ = form;
  if (OnActiveFormChange) OnActiveFormChange(nullptr);
}

}  // namespace qrl::ui
