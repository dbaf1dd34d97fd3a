/*
 * Mirrors an item store into a native list box or combo box window and draws the items when the
 * control is owner-drawn. The store is the master copy: its callbacks forward each change to the
 * window, and a new window is refilled from it. The shared base sends its messages through virtual
 * functions, so the same code drives LB_* and CB_* windows. The selection lives in the window
 * while there is one and in a field otherwise. Drawing and selection notifications arrive in the
 * WndProc of the derived class, which hands them to the base's drawing routine or to Change.
 */
#include "ui/controls/list_controls.h"

#include "core/dpi_scale.h"
#include "ui/gdi/canvas.h"

namespace qrl::ui {

// ListControl

ListControl::ListControl(Component* owner) : WinControl(owner), canvas_(std::make_unique<ui::Canvas>()) {
  SetTabStop(true);
  SetColor(clWindow);
  // The callbacks capture this, so they must not outlive the control; the destructor clears them.
  items_.OnInserted = [this](int index, const std::wstring&) { ItemInserted(index); };
  items_.OnDeleted = [this](int index) { ItemDeleted(index); };
  items_.OnReset = [this] { ItemsReset(); };
}

// items_ is destroyed after this body has run. Clearing the callbacks first keeps a late store
// change from calling virtual methods on an object whose derived parts are already gone.
ListControl::~ListControl() {
  items_.OnInserted = nullptr;
  items_.OnDeleted = nullptr;
  items_.OnReset = nullptr;
}

// Inserts at the store's own index instead of letting the window choose a place, so that both
// sides number the items alike. Without a window nothing is lost, since Refill sends the whole
// store later.
void ListControl::ItemInserted(int index) {
  if (HandleAllocated())
    ::SendMessageW(handle_, MsgInsert(), static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(items_.Get(index).c_str()));
}

void ListControl::ItemDeleted(int index) {
  if (HandleAllocated()) ::SendMessageW(handle_, MsgDelete(), static_cast<WPARAM>(index), 0);
}

void ListControl::ItemsReset() { Refill(); }

// Empties the window and sends the items in ascending order, so each index is valid when it is
// used. The selection goes with the old content; HandleCreated sets it again after its call.
void ListControl::Refill() {
  if (!HandleAllocated()) return;
  ::SendMessageW(handle_, MsgReset(), 0, 0);
  for (int i = 0; i < items_.Count(); ++i) ItemInserted(i);
}

// The items must be in the window before the selection is set, because an index into an empty list
// is refused. A saved -1 needs no message: a new window has nothing selected.
void ListControl::HandleCreated() {
  Refill();
  ApplyItemHeight();
  if (item_index_ >= 0) ::SendMessageW(handle_, MsgSetCurSel(), static_cast<WPARAM>(item_index_), 0);
}

// Copies the selection out of the window into the field from which HandleCreated restores it. This
// carries it across a RecreateWnd.
void ListControl::HandleDestroying() { item_index_ = ItemIndex(); }

void ListControl::FontChanged() {
  WinControl::FontChanged();
  ApplyItemHeight();
}

// The user can change the selection in the window at any moment, so the window is asked when it
// exists. LB_ERR and CB_ERR are both -1, which matches the field's value for no selection.
int ListControl::ItemIndex() {
  if (!HandleAllocated()) return item_index_;
  return static_cast<int>(::SendMessageW(handle_, MsgGetCurSel(), 0, 0));
}

// An index out of range becomes -1, which clears the selection: with 3 items, 0 to 2 are kept and
// 3 turns into -1. Change is not called here, as the window sends no selection notification for a
// selection set by message.
void ListControl::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) index = -1;
  item_index_ = index;
  if (HandleAllocated()) ::SendMessageW(handle_, MsgSetCurSel(), static_cast<WPARAM>(index), 0);
}

// Goes through SetItemHeight so that an existing window learns the scaled height as well.
void ListControl::ScaleMetrics(int from, int to) {
  WinControl::ScaleMetrics(from, to);
  SetItemHeight(ScaleDpi(item_height_, to, from));
}

// Zero and negative heights are ignored and the old height stays.
void ListControl::SetItemHeight(int h) {
  if (h <= 0 || h == item_height_) return;
  item_height_ = h;
  ApplyItemHeight();
}

void ListControl::Change() {
  if (OnChange) OnChange(this);
}

// Relies on the brush and font that DrawItemMessage has set up. The range check leaves just the
// filled background for an index the store does not hold.
void ListControl::DrawItem(int index, const RECT& rect, UINT) {
  Canvas& c = GetCanvas();
  c.FillRect(rect);
  if (index >= 0 && index < items_.Count()) c.TextOut(rect.left + 2, rect.top, items_.Get(index));
}

// Points the canvas at the message's device context for the length of one item and lets go of it
// at the end, since that context belongs to the sender of the message.
void ListControl::DrawItemMessage(const DRAWITEMSTRUCT& dis) {
  Canvas& c = GetCanvas();
  c.SetHandle(dis.hDC);
  // The font is set afresh for each item, before any highlight colour, so the text colour of a
  // selected item does not carry over to the next one.
  c.GetFont().Assign(GetFont());
  if (dis.itemState & ODS_SELECTED) {
    c.GetBrush().SetColor(clHighlight);
    c.GetFont().SetColor(clHighlightText);
  } else {
    c.GetBrush().SetColor(GetColor());
  }
  // itemID is unsigned; an empty list that has the focus sends 0xFFFFFFFF, which becomes -1 here.
  // Then there is no item to draw, but the background and the focus rectangle still are.
  int index = static_cast<int>(dis.itemID);
  if (index >= 0) {
    if (OnDrawItem)
      OnDrawItem(this, index, dis.rcItem, dis.itemState);
    else
      DrawItem(index, dis.rcItem, dis.itemState);
  } else {
    c.FillRect(dis.rcItem);
  }
  if ((dis.itemState & ODS_FOCUS) && !(dis.itemState & ODS_NOFOCUSRECT)) c.DrawFocusRect(dis.rcItem);
  c.ReleaseHandle();
}

// CustomListBox

CustomListBox::CustomListBox(Component* owner) : ListControl(owner) { SetBounds(0, 0, 121, 97); }

// LBS_NOTIFY is needed for the LBN_SELCHANGE that WndProc handles. LBS_HASSTRINGS makes an
// owner-drawn list copy the text; without it the window would store the bare pointer passed by
// ItemInserted.
void CustomListBox::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style &= ~WS_CLIPCHILDREN;
  style.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  style.ExStyle |= WS_EX_CLIENTEDGE;
  if (OwnerDrawn()) style.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  if (columns_ > 0) style.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
}

void CustomListBox::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.WinClassName = L"LISTBOX";
  params.OwnClass = false;
}

void CustomListBox::HandleCreated() {
  ListControl::HandleCreated();
  ApplyColumnWidth();
}

// The message does not repaint the list, hence the Invalidate. A standard list takes its item
// height from the font, so it is left alone.
void CustomListBox::ApplyItemHeight() {
  if (HandleAllocated() && OwnerDrawn()) {
    ::SendMessageW(handle_, LB_SETITEMHEIGHT, 0, item_height_);
    Invalidate();
  }
}

// Integer division: a client width of 100 with 3 columns gives 33 pixels each. The check on
// columns_ also prevents a division by zero.
void CustomListBox::ApplyColumnWidth() {
  if (HandleAllocated() && columns_ > 0)
    ::SendMessageW(handle_, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(ClientWidth() / columns_), 0);
}

void CustomListBox::BoundsChanged() {
  ListControl::BoundsChanged();
  ApplyColumnWidth();
}

void CustomListBox::SetStyle(ListBoxStyle v) {
  if (v == style_) return;
  style_ = v;
  RecreateWnd();
}

// Crossing zero switches LBS_MULTICOLUMN, which needs a new window; otherwise a new width is
// enough. So 0 to 3 recreates the window, 3 to 2 only resizes the columns, and -5 counts as 0.
void CustomListBox::SetColumns(int v) {
  if (v < 0) v = 0;
  if (v == columns_) return;
  bool multi = (v > 0) != (columns_ > 0);
  columns_ = v;
  if (multi)
    RecreateWnd();
  else
    ApplyColumnWidth();
}

int CustomListBox::TopIndex() { return static_cast<int>(::SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0)); }

RECT CustomListBox::ItemRect(int index) {
  RECT r{0, 0, 0, 0};
  if (::SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return RECT{0, 0, 0, 0};
  return r;
}

int CustomListBox::ItemAtPos(POINT p) {
  LRESULT r = ::SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
  if (HIWORD(r) != 0) return -1;  // outside every item
  return LOWORD(r);
}

void CustomListBox::WndProc(Message& msg) {
  switch (msg.Msg) {
    case CN_DRAWITEM:
      DrawItemMessage(*reinterpret_cast<DRAWITEMSTRUCT*>(msg.LParam));
      msg.Result = TRUE;
      return;
    // Other notification codes leave the switch and reach the base class.
    case CN_COMMAND:
      if (HIWORD(msg.WParam) == LBN_SELCHANGE) {
        Change();
        Click();
        return;
      }
      break;
    default:
      break;
  }
  ListControl::WndProc(msg);
}

// CustomComboBox

CustomComboBox::CustomComboBox(Component* owner) : ListControl(owner) { SetBounds(0, 0, 145, 21); }

void CustomComboBox::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style &= ~WS_CLIPCHILDREN;
  style.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
  switch (style_) {
    case ComboStyle::DropDown: style.Style |= CBS_DROPDOWN; break;
    case ComboStyle::Simple: style.Style |= CBS_SIMPLE; break;
    case ComboStyle::DropDownList: style.Style |= CBS_DROPDOWNLIST; break;
    case ComboStyle::OwnerDrawFixed: style.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS; break;
  }
}

void CustomComboBox::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.WinClassName = L"COMBOBOX";
  params.OwnClass = false;
  // The drop-down list needs room: the window's height includes it.
  params.Height = height_ + 8 * 16;
}

// A combo box has two heights: index 0 sets that of the items in the list, -1 that of the
// selection field.
void CustomComboBox::ApplyItemHeight() {
  if (HandleAllocated() && OwnerDrawn()) {
    ::SendMessageW(handle_, CB_SETITEMHEIGHT, 0, item_height_);
    ::SendMessageW(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item_height_);
  }
}

void CustomComboBox::SetStyle(ComboStyle v) {
  if (v == style_) return;
  style_ = v;
  RecreateWnd();
}

// Without a window the list counts as closed.
bool CustomComboBox::DroppedDown() {
  return HandleAllocated() && ::SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void CustomComboBox::SetDroppedDown(bool v) { ::SendMessageW(Handle(), CB_SHOWDROPDOWN, v, 0); }

// Unlike the list box, a selection change here raises Change but not Click.
void CustomComboBox::WndProc(Message& msg) {
  switch (msg.Msg) {
    case CN_DRAWITEM:
      DrawItemMessage(*reinterpret_cast<DRAWITEMSTRUCT*>(msg.LParam));
      msg.Result = TRUE;
      return;
    case CN_COMMAND:
      if (HIWORD(msg.WParam) == CBN_SELCHANGE) {
        Change();
        return;
      }
      break;
    default:
      break;
  }
  ListControl::WndProc(msg);
}

}  // namespace qrl::ui
