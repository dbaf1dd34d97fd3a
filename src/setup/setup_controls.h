// The few controls the wizard needs beyond the framework's basic ones: a
// read-only text box with a vertical scroll bar, a check box with two or
// three states, and a two-column list of three-state check boxes.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/button_control.h"
#include "ui/controls/edit.h"
#include "ui/controls/panel.h"

namespace qrl {

class SetupMemo : public ui::Edit {
 public:
  explicit SetupMemo(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TSetupMemo"; }
  // Lines joined with CR LF.
  void SetLines(const std::vector<std::wstring>& lines);
  std::vector<std::wstring> Lines() const;
  // Caret to the start and scrolled into view.
  void ScrollToStart();

 protected:
  void MakeCreateParams(ui::CreateParams& params) override;
};

enum class CheckState { Unchecked = 0, Checked = 1, Grayed = 2 };

class SetupCheckBox : public ui::ButtonControl {
 public:
  explicit SetupCheckBox(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TSetupCheckBox"; }
  CheckState State() const { return state_; }
  void SetState(CheckState v);
  bool Checked() const { return state_ == CheckState::Checked; }
  void SetChecked(bool v) { SetState(v ? CheckState::Checked : CheckState::Unchecked); }
  bool AllowGrayed() const { return allow_grayed_; }
  void SetAllowGrayed(bool v) { allow_grayed_ = v; }
  // A click moves checked to unchecked, unchecked to grayed (when allowed,
  // else to checked) and grayed to checked, then runs OnClick.
  void Click() override;

 protected:
  void MakeCreateParams(ui::CreateParams& params) override;
  void HandleCreated() override;

 private:
  CheckState state_ = CheckState::Unchecked;
  bool allow_grayed_ = false;
};

class SetupCheckList : public ui::Panel {
 public:
  explicit SetupCheckList(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TSetupCheckList"; }
  // Replaces the items by texts sorted without regard to case, all checked.
  void SetItems(const std::vector<std::wstring>& texts);
  int Count() const { return static_cast<int>(boxes_.size()); }
  std::wstring Item(int i) const { return boxes_.at(i)->Caption(); }
  CheckState State(int i) const { return boxes_.at(i)->State(); }
  void SetState(int i, CheckState s) { boxes_.at(i)->SetState(s); }
  bool AnyChecked() const;
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int v) { item_height_ = v; }
  // Runs after any item's box was clicked.
  ui::NotifyEvent OnClickCheck;

 private:
  std::vector<SetupCheckBox*> boxes_;
  int item_height_ = 13;
};

// Makes the classes known to form files.
void RegisterSetupControls();

}  // namespace qrl
