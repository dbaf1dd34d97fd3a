// Screen: the forms of the program, the active one, and the display size.
#pragma once

#include <memory>
#include <vector>

#include "ui/events.h"

namespace qrl::ui {

class Form;
class Font;

class Screen {
 public:
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Forms in creation order.
  int FormCount() const { return static_cast<int>(forms_.size()); }
  Form* Forms(int index) const { return forms_.at(index); }

  Form* ActiveForm() const { return active_form_; }
  // Fires whenever ActiveForm changes. Whoever installs a handler may keep the
  // previous one and call it first.
  NotifyEvent OnActiveFormChange;

  int Width() const;
  int Height() const;
  // The font new controls start with.
  ui::Font& DefaultFont();

  // Kept up to date by the forms.
  void AddForm(Form* form);
  void RemoveForm(Form* form);
  void SetActiveForm(Form* form);

 private:
  std::vector<Form*> forms_;
  Form* active_form_ = nullptr;
  std::unique_ptr<ui::Font> default_font_;
};

Screen& GetScreen();

}  // namespace qrl::ui
