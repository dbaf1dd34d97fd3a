/*
 * Keeps the tree of menu items and a table of live items by command number. Setters do nothing
 * when the value is unchanged; otherwise they call Changed, which climbs to the root and has its
 * menu, if any, rebuild the platform entries. Insert and Remove update the parent's list and the
 * item's parent link together. A number or item address reported by the platform is looked up in
 * the table, so a freed item is not reached through it.
 */
#include "ui/menus/menu_item.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "ui/gdi/canvas.h"
#include "ui/gdi/color.h"
#include "ui/menus/menu.h"

namespace qrl::ui {

namespace {

// Live items by command number. Command numbers are 16 bits wide in
// WM_COMMAND; numbers below 100 are left to dialog buttons.
std::map<UINT, MenuItem*>& Commands() {
  // Never freed: items of forms that the application frees at exit still
  // leave it after every static object is gone.
  static auto* commands = new std::map<UINT, MenuItem*>;
  return *commands;
}

UINT NextCommand(MenuItem* item) {
  static UINT next = 100;
  auto& commands = Commands();
  for (;;) {
    // After 65535 the count starts again at 100. emplace refuses a number still held by a live
    // item, so the loop moves on to the next one.
    const UINT id = next;
    next = next >= 0xFFFF ? 100 : next + 1;
    if (commands.emplace(id, item).second) return id;
  }
}

}  // namespace

MenuItem::MenuItem(Component* owner) : Component(owner), command_(NextCommand(this)) {}

MenuItem::~MenuItem() {
  BeginDestroy();
  // Taken out of the table first, so a late command or draw message no longer finds this item. The
  // sub-items are only made loose below, not deleted, because their owner frees them.
  Commands().erase(command_);
  for (MenuItem* child : items_) child->parent_ = nullptr;
  items_.clear();
  if (parent_) parent_->Remove(this);
}

MenuItem* MenuItem::FromCommand(UINT command) {
  auto it = Commands().find(command);
  return it == Commands().end() ? nullptr : it->second;
}

MenuItem* MenuItem::FromItemData(ULONG_PTR data) {
  // Only a pointer that is still a live item counts.
  for (const auto& [id, item] : Commands())
    if (reinterpret_cast<ULONG_PTR>(item) == data) return item;
  return nullptr;
}

void MenuItem::Changed() {
  // A loose item, or a tree not attached to a menu, has nothing to rebuild.
  if (Menu* menu = GetParentMenu()) menu->ItemsChanged();
}

void MenuItem::SetCaption(std::wstring caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void MenuItem::SetShortCut(qrl::ShortCut shortcut) {
  if (shortcut == shortcut_) return;
  shortcut_ = shortcut;
  Changed();
}

void MenuItem::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed();
}

void MenuItem::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Changed();
}

void MenuItem::SetDefault(bool v) {
  if (v == default_) return;
  // One default item per level.
  if (v && parent_)
    for (MenuItem* sibling : parent_->items_) sibling->default_ = false;
  // Set after the loop, which clears this item's flag along with its siblings'. The flags are
  // written directly, so the whole switch costs one rebuild.
  default_ = v;
  Changed();
}

void MenuItem::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed();
}

void MenuItem::SetImageIndex(int v) {
  if (v == image_index_) return;
  image_index_ = v;
  Changed();
}

void MenuItem::SetSubMenuImages(ImageList* images) {
  if (images == sub_menu_images_) return;
  sub_menu_images_ = images;
  Changed();
}

void MenuItem::Insert(int index, MenuItem* item) {
  if (!item || item == this) throw std::invalid_argument("a menu item cannot hold itself");
  // Walks from here up to the root: a cycle would make the climb in GetParentMenu endless.
  for (MenuItem* p = this; p; p = p->parent_)
    if (p == item) throw std::invalid_argument("a menu item cannot hold one of its parents");
  if (item->parent_) item->parent_->Remove(item);
  // Clamped only after the item has left its old parent, which may be this one. With A, B, C here,
  // Insert(3, A) first leaves two items, so 3 becomes 2 and the order is B, C, A.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void MenuItem::Remove(MenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  // An item being destroyed must not start a rebuild that would walk its own half-dismantled tree.
  if (!Destroying()) Changed();
}

int MenuItem::MenuIndex() const {
  if (!parent_) return -1;
  const auto& siblings = parent_->items_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

Menu* MenuItem::GetParentMenu() const {
  const MenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

Component* MenuItem::GetParentComponent() const {
  // A parent with menu_ set is the hidden root item, so the menu is reported in its place.
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

MenuItem* MenuItem::DefaultItem() const {
  for (MenuItem* item : items_)
    if (item->default_) return item;
  return nullptr;
}

// False for the top level of a pop-up menu, whose parent component is a PopupMenu, and for a loose
// item.
bool MenuItem::IsBarItem() const { return dynamic_cast<MainMenu*>(GetParentComponent()) != nullptr; }

void MenuItem::SetParentComponent(Component* parent) {
  // The reverse of GetParentComponent: a menu stands for its root item. A parent of any other type
  // is ignored.
  if (auto* menu = dynamic_cast<Menu*>(parent)) menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<MenuItem*>(parent)) item->Add(this);
}

void MenuItem::Click() {
  if (enabled_ && OnClick) OnClick(this);
}

void MenuItem::MeasureItem(Canvas& canvas, int& width, int& height) {
  // The default size: the caption (and shortcut) in the menu font, rows a
  // little taller than the text; a separator is a thin strip.
  const bool bar = IsBarItem();
  if (IsLine()) {
    width = 0;
    height = 8;
  } else {
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures, growing the empty rectangle to the text. A blank replaces an
    // empty caption so that the row still gets a text height.
    canvas.DrawText(caption_.empty() ? L" " : caption_, r, DT_CALCRECT | DT_SINGLELINE);
    width = r.right;
    height = r.bottom + 4;
    const std::wstring shortcut = ShortCutToText(shortcut_);
    // A caption 40 wide with a shortcut 30 wide gives 40 + 16 + 30 = 86. Bar items leave the
    // shortcut out because DefaultDraw does not show it there.
    if (!bar && !shortcut.empty()) width += 16 + canvas.TextWidth(shortcut);
  }
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
}

void MenuItem::AdvancedDrawItem(Canvas& canvas, const RECT& rect, OwnerDrawState state) {
  if (OnAdvancedDrawItem) OnAdvancedDrawItem(this, canvas, rect, state);
  else DefaultDraw(canvas, rect, state);
}

void MenuItem::DefaultDraw(Canvas& canvas, const RECT& rect, OwnerDrawState state) {
  const bool lit = (state & (odSelected | odHotLight)) != 0;
  canvas.GetBrush().SetStyle(BrushStyle::Solid);
  canvas.GetBrush().SetColor(lit ? clHighlight : clMenu);
  canvas.FillRect(rect);
  RECT r = rect;
  if (IsLine()) {
    const int y = (r.top + r.bottom) / 2;
    canvas.GetPen().SetColor(clBtnShadow);
    canvas.MoveTo(r.left + 2, y);
    canvas.LineTo(r.right - 2, y);
    return;
  }
  canvas.GetBrush().SetStyle(BrushStyle::Clear);
  // Disabled is tested before highlighted, so a disabled item keeps its grey text even under the
  // selection.
  canvas.GetFont().SetColor(!enabled_ ? clGrayText : lit ? clHighlightText : clMenuText);
  if (IsBarItem()) {
    canvas.DrawText(caption_, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    return;
  }
  if (checked_) {
    RECT mark{r.left, r.top, r.left + 16, r.bottom};
    canvas.DrawText(L"\u2713", mark, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  // The 16 pixels for the check mark are kept free on unchecked items too, so captions line up.
  // Caption and shortcut then share one rectangle, aligned to opposite sides.
  r.left += 16;
  r.right -= 4;
  canvas.DrawText(caption_, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  canvas.DrawText(ShortCutToText(shortcut_), r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

}  // namespace qrl::ui
