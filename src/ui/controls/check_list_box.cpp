/*
 * Implements a list box that draws a check box before each item. The states sit in states_, which
 * runs parallel to items_: the insert, delete and reset hooks must keep both the same length and
 * order. Each state is mirrored into the window's item data, while drawing and toggling read
 * states_. Mouse and space bar both end in ToggleItem.
 */
#include "ui/controls/check_list_box.h"

#include <stdexcept>

#include "ui/gdi/canvas.h"

namespace qrl::ui {

CheckListBox::CheckListBox(Component* owner) : CustomListBox(owner) {
  SetStyle(ListBoxStyle::OwnerDrawFixed);
  SetItemHeight(16);
}

CheckState CheckListBox::NextState(CheckState s, bool allowGrayed) {
  switch (s) {
    case CheckState::Unchecked: return allowGrayed ? CheckState::Grayed : CheckState::Checked;
    case CheckState::Checked: return CheckState::Unchecked;
    case CheckState::Grayed: break;
  }
  return CheckState::Checked;
}

CheckState CheckListBox::State(int index) const {
  if (index < 0 || index >= static_cast<int>(states_.size())) throw std::out_of_range("item index out of range");
  return states_[static_cast<size_t>(index)];
}

void CheckListBox::SetState(int index, CheckState s) {
  if (index < 0 || index >= static_cast<int>(states_.size())) throw std::out_of_range("item index out of range");
  if (states_[static_cast<size_t>(index)] == s) return;
  states_[static_cast<size_t>(index)] = s;
  StoreItemData(index);
  if (HandleAllocated()) {
    RECT r = ItemRect(index);
    ::InvalidateRect(handle_, &r, FALSE);
  }
}

// Does nothing without a window; HandleCreated stores all states once there is one.
void CheckListBox::StoreItemData(int index) {
  if (HandleAllocated())
    ::SendMessageW(handle_, LB_SETITEMDATA, static_cast<WPARAM>(index),
                   static_cast<LPARAM>(states_[static_cast<size_t>(index)]));
}

void CheckListBox::ItemInserted(int index) {
  // The state goes in before the base adds the row, so a draw during the insertion finds it. The
  // item data follows afterwards because the row must exist by then.
  states_.insert(states_.begin() + index, CheckState::Unchecked);
  CustomListBox::ItemInserted(index);
  StoreItemData(index);
}

void CheckListBox::ItemDeleted(int index) {
  states_.erase(states_.begin() + index);
  CustomListBox::ItemDeleted(index);
}

void CheckListBox::ItemsReset() {
  // A new set of items (or a new order) starts unchecked.
  states_.assign(static_cast<size_t>(items_.Count()), CheckState::Unchecked);
  if (!HandleAllocated()) return;
  ::SendMessageW(handle_, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < items_.Count(); ++i) {
    // The qualified call skips this class's override, which would insert a second state per item:
    // three items would end with six states.
    CustomListBox::ItemInserted(i);
    StoreItemData(i);
  }
}

void CheckListBox::HandleCreated() {
  // The base fills the window through ItemInserted, which would add states.
  std::vector<CheckState> keep = states_;
  // Starting empty keeps each insertion index valid while the base refills the window; the saved
  // states then replace the unchecked ones this produced.
  states_.clear();
  CustomListBox::HandleCreated();
  states_ = keep;
  states_.resize(static_cast<size_t>(items_.Count()), CheckState::Unchecked);
  for (int i = 0; i < items_.Count(); ++i) StoreItemData(i);
}

void CheckListBox::ToggleItem(int index) {
  // Also covers the space bar with no item selected, when the index is -1.
  if (index < 0 || index >= items_.Count()) return;
  SetState(index, NextState(State(index), allow_grayed_));
  // Raised only here, so a SetState call from code stays silent.
  if (OnClickCheck) OnClickCheck(this);
}

void CheckListBox::DrawItem(int index, const RECT& rect, UINT state) {
  Canvas& c = GetCanvas();
  // The box column keeps the list's own colour; only the text is highlighted.
  RECT box_area{rect.left, rect.top, rect.left + kBoxColumn, rect.bottom};
  RECT text_area{rect.left + kBoxColumn, rect.top, rect.right, rect.bottom};
  // The brush on entry holds the text background, so it is saved and put back after the box column
  // is filled.
  Color text_brush = c.GetBrush().GetColor();
  c.GetBrush().SetColor(GetColor());
  c.FillRect(box_area);
  // The 13-pixel box is centred in the row: at height 16 it starts (16 - 13) / 2 = 1 pixel down.
  RECT box{rect.left + 2, rect.top + (rect.bottom - rect.top - 13) / 2, 0, 0};
  box.right = box.left + 13;
  box.bottom = box.top + 13;
  CheckState s = State(index);
  UINT flags = DFCS_BUTTONCHECK | DFCS_FLAT;
  if (s != CheckState::Unchecked) flags |= DFCS_CHECKED;
  if (s == CheckState::Grayed || !Enabled() || (state & ODS_DISABLED)) flags |= DFCS_INACTIVE;
  ::DrawFrameControl(c.GetHandle(), &box, DFC_BUTTON, flags);
  c.GetBrush().SetColor(text_brush);
  c.FillRect(text_area);
  c.TextOut(text_area.left + 2, text_area.top + (rect.bottom - rect.top - c.TextHeight(L"Wg")) / 2,
            items_.Get(index));
}

void CheckListBox::WndProc(Message& msg) {
  switch (msg.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The casts to short keep the sign of negative coordinates.
      POINT p{static_cast<short>(LOWORD(msg.LParam)), static_cast<short>(HIWORD(msg.LParam))};
      // The item is found before the base handles the press, so nothing it does to the selection
      // or scroll position changes which item is toggled.
      int index = ItemAtPos(p);
      CustomListBox::WndProc(msg);
      if (index >= 0) {
        RECT r = ItemRect(index);
        if (p.x >= r.left && p.x < r.left + kBoxColumn) ToggleItem(index);
      }
      return;
    }
    case WM_CHAR:
      if (msg.WParam == L' ') {
        ToggleItem(ItemIndex());
        msg.Result = 0;
        return;
      }
      break;
    default:
      break;
  }
  CustomListBox::WndProc(msg);
}

}  // namespace qrl::ui
