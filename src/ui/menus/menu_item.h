// MenuItem: one entry of a main or pop-up menu, with its sub-items. Items are
// components (owned by the form that reads them, or by whoever creates them in
// code); the tree of parents and sub-items is kept apart from ownership, and
// an item leaves its parent when it is freed.
//
// Owner-drawn items are measured and drawn by the item: a default size and
// look, which OnMeasureItem may change and OnAdvancedDrawItem replaces.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/shortcut_text.h"
#include "ui/component.h"
#include "ui/events.h"

namespace qrl::ui {

class Canvas;
class ImageList;
class Menu;

// Owner-draw state bits as the platform passes them.
using OwnerDrawState = UINT;
inline constexpr OwnerDrawState odSelected = ODS_SELECTED;  // highlighted, or the bar item whose menu is open
inline constexpr OwnerDrawState odGrayed = ODS_GRAYED;
inline constexpr OwnerDrawState odDisabled = ODS_DISABLED;
inline constexpr OwnerDrawState odChecked = ODS_CHECKED;
inline constexpr OwnerDrawState odFocused = ODS_FOCUS;
inline constexpr OwnerDrawState odDefault = ODS_DEFAULT;
inline constexpr OwnerDrawState odHotLight = ODS_HOTLIGHT;  // bar item under the mouse, no menu open
inline constexpr OwnerDrawState odNoAccel = ODS_NOACCEL;

using MenuMeasureEvent = std::function<void(Component* sender, Canvas& canvas, int& width, int& height)>;
using MenuAdvancedDrawEvent =
    std::function<void(Component* sender, Canvas& canvas, const RECT& rect, OwnerDrawState state)>;

class MenuItem : public Component {
 public:
  explicit MenuItem(Component* owner);
  ~MenuItem() override;
  std::wstring_view ClassName() const override { return L"TMenuItem"; }

  const std::wstring& Caption() const { return caption_; }
  void SetCaption(std::wstring caption);
  qrl::ShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(qrl::ShortCut shortcut);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int v);
  // Pictures of the sub-items; not owned.
  ImageList* SubMenuImages() const { return sub_menu_images_; }
  void SetSubMenuImages(ImageList* images);
  // A separator line.
  bool IsLine() const { return caption_ == L"-"; }

  // Sub-items.
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem* Items(int index) const { return items_.at(index); }
  void Add(MenuItem* item) { Insert(Count(), item); }
  void Insert(int index, MenuItem* item);
  void Remove(MenuItem* item);
  // The item this one is a sub-item of (for a top-level item, the menu's root
  // item); null for a loose item.
  MenuItem* Parent() const { return parent_; }
  // Position among the parent's sub-items; -1 for a loose item.
  int MenuIndex() const;
  // The menu the item belongs to, through its parents; null when none.
  Menu* GetParentMenu() const;
  // The menu itself for a top-level item, the parent item otherwise.
  Component* GetParentComponent() const;
  // The menu's default sub-item of this one, or null.
  MenuItem* DefaultItem() const;

  // The command number the platform reports for this item.
  UINT Command() const { return command_; }

  NotifyEvent OnClick;
  MenuMeasureEvent OnMeasureItem;
  MenuAdvancedDrawEvent OnAdvancedDrawItem;
  virtual void Click();

  // For the window that owns the menu: the size of an owner-drawn item (the
  // default, then OnMeasureItem) and its drawing (OnAdvancedDrawItem, or the
  // default look when there is none). The canvas carries the menu font.
  void MeasureItem(Canvas& canvas, int& width, int& height);
  void AdvancedDrawItem(Canvas& canvas, const RECT& rect, OwnerDrawState state);
  // True for a top-level item of a menu bar.
  bool IsBarItem() const;

  // The live item behind a command number or owner-draw item data, or null.
  static MenuItem* FromCommand(UINT command);
  static MenuItem* FromItemData(ULONG_PTR data);

  // A form file nests items in a menu or in another item.
  void SetParentComponent(Component* parent) override;

 private:
  friend class Menu;
  void Changed();
  void DefaultDraw(Canvas& canvas, const RECT& rect, OwnerDrawState state);

  std::wstring caption_;
  qrl::ShortCut shortcut_ = 0;
  bool enabled_ = true;
  bool checked_ = false;
  bool default_ = false;
  bool visible_ = true;
  int image_index_ = -1;
  ImageList* sub_menu_images_ = nullptr;
  std::vector<MenuItem*> items_;
  MenuItem* parent_ = nullptr;
  Menu* menu_ = nullptr;  // set on a menu's root item only
  UINT command_ = 0;
};

}  // namespace qrl::ui
