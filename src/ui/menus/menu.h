// Menus: a form's menu bar (MainMenu, attached with Form::SetMenu) and pop-up
// menus (PopupMenu). A menu holds a root item whose sub-items are the menu's
// entries; the platform menu is rebuilt from the items whenever one of them
// changes, which also makes the platform measure owner-drawn items again.
#pragma once

#include <windows.h>

#include "ui/component.h"
#include "ui/events.h"
#include "ui/menus/menu_item.h"

namespace qrl::ui {

class ImageList;

class Menu : public Component {
 public:
  explicit Menu(Component* owner);
  ~Menu() override;
  std::wstring_view ClassName() const override { return L"TMenu"; }

  // The root item; its sub-items are the menu's entries.
  MenuItem* Items() const { return items_; }
  // Pictures of the entries; not owned.
  ImageList* Images() const { return images_; }
  void SetImages(ImageList* images);
  // Every item drawn by its owner (MeasureItem / AdvancedDrawItem).
  bool OwnerDraw() const { return owner_draw_; }
  void SetOwnerDraw(bool v);

  // The platform menu, built on first use.
  HMENU Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  // The window that receives the menu's messages; null while none.
  HWND WindowHandle() const { return window_; }
  void SetWindowHandle(HWND wnd) { window_ = wnd; }

  // Rebuilds the platform items after a change of the items.
  void ItemsChanged();
  void Loaded() override;

 protected:
  virtual HMENU CreateHandle() = 0;
  // Called after the platform items were rebuilt.
  virtual void Rebuilt() {}
  HMENU handle_ = nullptr;
  HWND window_ = nullptr;

 private:
  void Build(HMENU target, MenuItem& parent);

  MenuItem* items_;
  ImageList* images_ = nullptr;
  bool owner_draw_ = false;
};

class MainMenu : public Menu {
 public:
  explicit MainMenu(Component* owner) : Menu(owner) {}
  std::wstring_view ClassName() const override { return L"TMainMenu"; }

 protected:
  HMENU CreateHandle() override { return ::CreateMenu(); }
  // Redraws the bar of the form the menu is attached to.
  void Rebuilt() override;
};

class PopupMenu : public Menu {
 public:
  explicit PopupMenu(Component* owner) : Menu(owner) {}
  std::wstring_view ClassName() const override { return L"TPopupMenu"; }

  // Shows the menu at a screen point and waits until it closes; the chosen
  // item's Click runs before the call returns. The menu's messages go to the
  // window of the form that owns the menu (or the active form).
  void Popup(int x, int y);

 protected:
  HMENU CreateHandle() override { return ::CreatePopupMenu(); }
};

}  // namespace qrl::ui
