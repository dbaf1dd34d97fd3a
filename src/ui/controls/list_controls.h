// The bases of list boxes and combo boxes: items with an object each, the
// selected item, a fixed item height and, when owner-drawn, items drawn by
// DrawItem (or OnDrawItem) on a canvas that already holds the platform's
// selection colours; the focus rectangle is drawn afterwards.
#pragma once

#include <functional>
#include <memory>

#include "ui/controls/item_list.h"
#include "ui/win_control.h"

namespace qrl::ui {

class Canvas;

// state: ODS_* flags of the item.
using DrawItemEvent = std::function<void(Component* sender, int index, const RECT& rect, UINT state)>;

// What the list and combo boxes share: the item store mirrored into the
// window, the canvas and the owner-draw dispatch.
class ListControl : public WinControl {
 public:
  explicit ListControl(Component* owner);
  ~ListControl() override;
  std::wstring_view ClassName() const override { return L"TCustomListControl"; }

  ItemList& Items() { return items_; }
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool v) { items_.SetSorted(v); }
  int ItemIndex();
  void SetItemIndex(int index);
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int h);
  // The canvas while an item is drawn.
  ui::Canvas& GetCanvas() { return *canvas_; }

  DrawItemEvent OnDrawItem;
  NotifyEvent OnChange;

 protected:
  virtual bool OwnerDrawn() const = 0;
  // Window messages of the kind (LB_* or CB_*).
  virtual UINT MsgInsert() const = 0;
  virtual UINT MsgDelete() const = 0;
  virtual UINT MsgReset() const = 0;
  virtual UINT MsgGetCurSel() const = 0;
  virtual UINT MsgSetCurSel() const = 0;
  virtual void ApplyItemHeight() = 0;

  // Item store changes; derived classes keep their per-item data in step.
  virtual void ItemInserted(int index);
  virtual void ItemDeleted(int index);
  virtual void ItemsReset();
  // Draws one item; the default fills the rectangle and writes the text.
  virtual void DrawItem(int index, const RECT& rect, UINT state);
  virtual void Change();

  void HandleCreated() override;
  void HandleDestroying() override;
  void FontChanged() override;
  void ScaleMetrics(int from, int to) override;
  // Owner drawing: canvas, colours, DrawItem, focus rectangle.
  void DrawItemMessage(const DRAWITEMSTRUCT& dis);

  ItemList items_;
  int item_height_ = 16;

 private:
  void Refill();

  std::unique_ptr<ui::Canvas> canvas_;
  int item_index_ = -1;  // while there is no window
};

enum class ListBoxStyle { Standard, OwnerDrawFixed };

class CustomListBox : public ListControl {
 public:
  explicit CustomListBox(Component* owner);
  std::wstring_view ClassName() const override { return L"TCustomListBox"; }

  ListBoxStyle Style() const { return style_; }
  void SetStyle(ListBoxStyle v);
  // Columns > 0: items flow into columns of Width / Columns pixels.
  int Columns() const { return columns_; }
  void SetColumns(int v);
  int TopIndex();
  // Rectangle of an item in client coordinates (empty when out of range).
  RECT ItemRect(int index);
  // The item under a client point, or -1.
  int ItemAtPos(POINT p);

  void WndProc(Message& msg) override;

 protected:
  bool OwnerDrawn() const override { return style_ != ListBoxStyle::Standard; }
  UINT MsgInsert() const override { return LB_INSERTSTRING; }
  UINT MsgDelete() const override { return LB_DELETESTRING; }
  UINT MsgReset() const override { return LB_RESETCONTENT; }
  UINT MsgGetCurSel() const override { return LB_GETCURSEL; }
  UINT MsgSetCurSel() const override { return LB_SETCURSEL; }
  void ApplyItemHeight() override;
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  void BoundsChanged() override;

 private:
  void ApplyColumnWidth();

  ListBoxStyle style_ = ListBoxStyle::Standard;
  int columns_ = 0;
};

class ListBox : public CustomListBox {
 public:
  explicit ListBox(Component* owner) : CustomListBox(owner) {}
  std::wstring_view ClassName() const override { return L"TListBox"; }
};

enum class ComboStyle { DropDown, Simple, DropDownList, OwnerDrawFixed };

class CustomComboBox : public ListControl {
 public:
  explicit CustomComboBox(Component* owner);
  std::wstring_view ClassName() const override { return L"TCustomComboBox"; }

  ComboStyle Style() const { return style_; }
  void SetStyle(ComboStyle v);
  bool DroppedDown();
  void SetDroppedDown(bool v);

  void WndProc(Message& msg) override;

 protected:
  bool OwnerDrawn() const override { return style_ == ComboStyle::OwnerDrawFixed; }
  UINT MsgInsert() const override { return CB_INSERTSTRING; }
  UINT MsgDelete() const override { return CB_DELETESTRING; }
  UINT MsgReset() const override { return CB_RESETCONTENT; }
  UINT MsgGetCurSel() const override { return CB_GETCURSEL; }
  UINT MsgSetCurSel() const override { return CB_SETCURSEL; }
  void ApplyItemHeight() override;
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;

 private:
  ComboStyle style_ = ComboStyle::DropDown;
};

class ComboBox : public CustomComboBox {
 public:
  explicit ComboBox(Component* owner) : CustomComboBox(owner) {}
  std::wstring_view ClassName() const override { return L"TComboBox"; }
};

}  // namespace qrl::ui
