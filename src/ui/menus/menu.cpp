/*
 * Turns the tree of menu items into a platform menu and keeps the two in step. Handle creates and
 * fills the menu on first request; after that ItemsChanged empties and refills the same handle, so
 * a window holding it need not be given a new one. Build puts each item's command number and
 * address into its entry, which is how a choice finds its way back to the item.
 */
#include "ui/menus/menu.h"

#include "ui/form.h"
#include "ui/screen.h"

namespace qrl::ui {

Menu::Menu(Component* owner) : Component(owner), items_(new MenuItem(this)) { items_->menu_ = this; }

Menu::~Menu() {
  BeginDestroy();
  // The root item is owned like any other component; it goes with the rest.
  items_->menu_ = nullptr;
  // The root no longer points to this menu, so items freed here find no menu to rebuild.
  DestroyComponents();
  if (window_ && ::IsWindow(window_) && ::GetMenu(window_) == handle_) ::SetMenu(window_, nullptr);
  if (handle_) ::DestroyMenu(handle_);
}

void Menu::SetImages(ImageList* images) {
  if (images == images_) return;
  images_ = images;
  ItemsChanged();
}

void Menu::SetOwnerDraw(bool v) {
  if (v == owner_draw_) return;
  owner_draw_ = v;
  ItemsChanged();
}

HMENU Menu::Handle() {
  if (!handle_) {
    handle_ = CreateHandle();
    Build(handle_, *items_);
  }
  return handle_;
}

void Menu::ItemsChanged() {
  // Without a handle there is nothing to refresh, as Handle builds from the current items later.
  // Changes during loading are gathered into the single rebuild made by Loaded.
  if (!handle_ || Destroying() || Loading()) return;
  // Deleting an entry also destroys its sub-menu.
  while (::GetMenuItemCount(handle_) > 0) ::DeleteMenu(handle_, 0, MF_BYPOSITION);
  Build(handle_, *items_);
  Rebuilt();
}

void Menu::Loaded() {
  Component::Loaded();
  ItemsChanged();
}

void Menu::Build(HMENU target, MenuItem& parent) {
  // Counts visible items only, so a platform position can be lower than the item's MenuIndex.
  UINT position = 0;
  for (MenuItem* item : parent.items_) {
    if (!item->Visible()) continue;
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING;
    mii.fType = item->IsLine() ? MFT_SEPARATOR : MFT_STRING;
    if (owner_draw_) mii.fType |= MFT_OWNERDRAW;
    if (!item->Enabled()) mii.fState |= MFS_DISABLED;
    if (item->Checked()) mii.fState |= MFS_CHECKED;
    if (item->Default()) mii.fState |= MFS_DEFAULT;
    mii.wID = item->Command();
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(item);
    std::wstring text = item->Caption();
    if (!item->IsLine()) {
      if (const std::wstring shortcut = ShortCutToText(item->ShortCut()); !shortcut.empty()) text += L"\t" + shortcut;
    }
    mii.dwTypeData = text.data();
    mii.cch = static_cast<UINT>(text.size());
    if (item->Count() > 0) {
      HMENU sub = ::CreatePopupMenu();
      Build(sub, *item);
      mii.fMask |= MIIM_SUBMENU;
      mii.hSubMenu = sub;
    }
    ::InsertMenuItemW(target, position++, TRUE, &mii);
  }
}

void MainMenu::Rebuilt() {
  if (window_ && ::IsWindow(window_)) ::DrawMenuBar(window_);
}

void PopupMenu::Popup(int x, int y) {
  Form* form = dynamic_cast<Form*>(Owner());
  if (!form) form = GetScreen().ActiveForm();
  if (!form) return;
  window_ = form->Handle();
  // TPM_RETURNCMD makes the call return the chosen command number. 0 means no choice or a failure,
  // and cannot be an item because item numbers start at 100.
  const UINT command = static_cast<UINT>(::TrackPopupMenu(
      Handle(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, 0, window_, nullptr));
  if (command == 0) return;
  if (MenuItem* item = MenuItem::FromCommand(command)) item->Click();
}

}  // namespace qrl::ui
