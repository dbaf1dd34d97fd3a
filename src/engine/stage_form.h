// What the three installation stage forms share: the end-to-end driver's
// question for label texts, and the width of a text in a control's font.
#pragma once

#include "core/path_shortening.h"
#include "ui/form.h"

namespace qrl {

class StageForm : public ui::Form {
 public:
  // Makes the component classes known to the form files first.
  explicit StageForm(ui::Component* owner);
  void WndProc(ui::Message& msg) override;
};

// Measures texts in the control's current font.
TextMeasure ControlTextMeasure(ui::Control& control);

}  // namespace qrl
