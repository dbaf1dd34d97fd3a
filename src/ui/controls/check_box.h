// CheckBox: a BUTTON check box with an unchecked, checked and (when
// AllowGrayed) grayed state. Clicks cycle checked, unchecked, grayed.
#pragma once

#include "ui/controls/button_control.h"

namespace qrl::ui {

enum class CheckState { Unchecked = 0, Checked = 1, Grayed = 2 };

class CheckBox : public ButtonControl {
 public:
  explicit CheckBox(Component* owner);
  std::wstring_view ClassName() const override { return L"TCheckBox"; }

  CheckState State() const { return state_; }
  void SetState(CheckState v);
  bool Checked() const { return state_ == CheckState::Checked; }
  void SetChecked(bool v) { SetState(v ? CheckState::Checked : CheckState::Unchecked); }
  bool AllowGrayed() const { return allow_grayed_; }
  void SetAllowGrayed(bool v);
  // RightJustify (default): caption right of the box; LeftJustify: the box
  // at the right.
  ui::Alignment Alignment() const { return alignment_; }
  void SetAlignment(ui::Alignment v);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool v);

  // The state a click leads to.
  static CheckState NextState(CheckState s, bool allowGrayed);
  // Moves to the next state and raises OnClick (what a user's click does).
  void Toggle();

  void WndProc(Message& msg) override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void HandleCreated() override;

 private:
  CheckState state_ = CheckState::Unchecked;
  bool allow_grayed_ = false;
  ui::Alignment alignment_ = ui::Alignment::RightJustify;
  bool word_wrap_ = false;
};

}  // namespace qrl::ui
