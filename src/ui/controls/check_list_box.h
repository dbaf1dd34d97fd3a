// CheckListBox: an owner-drawn list box with a check box before each item.
// A click on the box or the space bar moves the item to its next state:
// checked, unchecked, grayed (when AllowGrayed), checked again...
// Each item's state is also kept in its window item data (0 unchecked,
// 1 checked, 2 grayed), so another process can read it.
#pragma once

#include <vector>

#include "ui/controls/check_box.h"
#include "ui/controls/list_controls.h"

namespace qrl::ui {

class CheckListBox : public CustomListBox {
 public:
  explicit CheckListBox(Component* owner);
  std::wstring_view ClassName() const override { return L"TCheckListBox"; }

  CheckState State(int index) const;
  void SetState(int index, CheckState s);
  bool Checked(int index) const { return State(index) == CheckState::Checked; }
  void SetChecked(int index, bool v) { SetState(index, v ? CheckState::Checked : CheckState::Unchecked); }
  bool AllowGrayed() const { return allow_grayed_; }
  void SetAllowGrayed(bool v) { allow_grayed_ = v; }
  // The state a click leads to: checked → unchecked; unchecked → grayed
  // (with AllowGrayed) or checked; grayed → checked.
  static CheckState NextState(CheckState s, bool allowGrayed);
  // Width of the box column at the left of every item.
  static constexpr int kBoxColumn = 16;

  // Raised after a click or the space bar changed an item's state.
  NotifyEvent OnClickCheck;
  void WndProc(Message& msg) override;

 protected:
  void ItemInserted(int index) override;
  void ItemDeleted(int index) override;
  void ItemsReset() override;
  void DrawItem(int index, const RECT& rect, UINT state) override;
  void HandleCreated() override;

 private:
  void ToggleItem(int index);
  void StoreItemData(int index);

  std::vector<CheckState> states_;
  bool allow_grayed_ = false;
};

}  // namespace qrl::ui
