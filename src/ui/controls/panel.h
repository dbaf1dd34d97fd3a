// Panel: a plain panel (colour, bevels, caption).
#pragma once

#include "ui/custom_control.h"

namespace qrl::ui {

class Panel : public CustomPanel {
 public:
  explicit Panel(Component* owner) : CustomPanel(owner) {}
  std::wstring_view ClassName() const override { return L"TPanel"; }
};

}  // namespace qrl::ui
