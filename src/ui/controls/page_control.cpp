/*
 * Keeps a list of sheets, the active sheet and the native tab control in step. A sheet joins or
 * leaves through SetParent, which calls InsertPage and RemovePage; both rebuild the tabs from the
 * list. Page indexes count all sheets while tab indexes skip those with hidden tabs, so the two
 * must not be mixed. Each page switch ends in SetActivePage, which shows one sheet and hides the
 * other; OnChange is raised by its callers for user actions, not by itself.
 */
#include "ui/controls/page_control.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/events.h"
#include "ui/gdi/image_list.h"
#include "ui/messages.h"

namespace qrl::ui {

// A sheet starts hidden and is shown by SetActivePage. The size is provisional until PlaceSheets
// fits it to the display rectangle.
TabSheet::TabSheet(Component* owner) : CustomControl(owner) {
  SetVisible(false);
  SetBounds(0, 0, 100, 100);
}

// Leaves the list so that no dangling pointer stays in it. If the page control's destructor ran
// first, it has already set page_control_ to null.
TabSheet::~TabSheet() {
  if (page_control_) page_control_->RemovePage(this);
}

// The old page control is left before the new one is joined, because RemovePage clears
// page_control_ and InsertPage sets it. A parent that is not a page control gives a null pc, and
// the sheet then belongs to none.
void TabSheet::SetParent(WinControl* parent) {
  CustomControl::SetParent(parent);
  auto* pc = dynamic_cast<ui::PageControl*>(parent);
  if (pc != page_control_) {
    if (page_control_) page_control_->RemovePage(this);
    if (pc) pc->InsertPage(this);
  }
}

void TabSheet::SetPageControl(ui::PageControl* pc) { SetParent(pc); }

int TabSheet::PageIndex() const {
  if (!page_control_) return -1;
  const auto& p = page_control_->pages_;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

// Counts the visible tabs before this one. With pages A, B and C where B's tab is hidden, C has
// page index 2 but tab index 1.
int TabSheet::TabIndex() const {
  if (!page_control_ || !tab_visible_) return -1;
  int index = 0;
  for (TabSheet* s : page_control_->pages_) {
    if (s == this) return index;
    if (s->tab_visible_) ++index;
  }
  return -1;
}

void TabSheet::SetTabVisible(bool v) {
  if (v == tab_visible_) return;
  tab_visible_ = v;
  if (page_control_) {
    page_control_->UpdateTabs();
    // tab_visible_ is already false here, so the search cannot return this sheet. It yields null
    // when no visible tab is left, and then no page is active.
    if (!v && page_control_->active_ == this)
      page_control_->SetActivePage(page_control_->FindNextPage(this, true));
  }
}

void TabSheet::SetImageIndex(int v) {
  if (v == image_index_) return;
  image_index_ = v;
  if (page_control_) page_control_->UpdateTabs();
}

void TabSheet::TextChanged() {
  CustomControl::TextChanged();
  if (page_control_) page_control_->UpdateTabs();
}

void TabSheet::EnabledChanged() {
  CustomControl::EnabledChanged();
  if (page_control_) page_control_->Invalidate();
}

PageControl::PageControl(Component* owner) : WinControl(owner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

// Clearing the back pointers keeps the sheets' destructors from calling RemovePage on a page
// control that is gone.
PageControl::~PageControl() {
  // The sheets outlive this part of the object while the parent deletes them.
  for (TabSheet* s : pages_) s->page_control_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

void PageControl::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style |= WS_CLIPCHILDREN;
  if (style_ == TabStyle::Buttons) style.Style |= TCS_BUTTONS;
  if (style_ == TabStyle::FlatButtons) style.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
  switch (tab_position_) {
    case ui::TabPosition::Bottom: style.Style |= TCS_BOTTOM; break;
    case ui::TabPosition::Left: style.Style |= TCS_VERTICAL | TCS_MULTILINE; break;
    // TCS_RIGHT has the same value as TCS_BOTTOM; it is TCS_VERTICAL that makes it mean the
    // right-hand side.
    case ui::TabPosition::Right: style.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE; break;
    case ui::TabPosition::Top: break;
  }
}

void PageControl::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.CommonControlClasses = ICC_TAB_CLASSES;
  params.WinClassName = WC_TABCONTROLW;
  params.OwnClass = false;
}

void PageControl::HandleCreated() {
  if (images_ && images_->GetHandle())
    ::SendMessageW(handle_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_->GetHandle()));
  UpdateTabs();
}

void PageControl::Loaded() {
  WinControl::Loaded();
  // InsertPage activates nothing during loading, so a start page is chosen here: the first with a
  // visible tab, unless one was already set.
  if (!active_) SetActivePage(FindNextPage(nullptr, true));
  PlaceSheets();
}

// The back pointer must be set before SetActivePage, which rejects a sheet whose page_control_ is
// not this one.
void PageControl::InsertPage(TabSheet* page) {
  pages_.push_back(page);
  page->page_control_ = this;
  UpdateTabs();
  if (!active_ && !Loading()) SetActivePage(page);
  PlaceSheets();
}

// The successor is looked up before the erase, since FindNextPage starts from the page's place in
// the list. With no other visible tab the search wraps round to the page itself, which then counts
// as none.
void PageControl::RemovePage(TabSheet* page) {
  TabSheet* next = active_ == page ? FindNextPage(page, true) : active_;
  if (next == page) next = nullptr;
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
  page->page_control_ = nullptr;
  if (active_ == page) {
    // Cleared first so that SetActivePage does not touch the leaving sheet, which may be in its
    // destructor.
    active_ = nullptr;
    if (!Destroying()) SetActivePage(next);
  }
  if (!Destroying()) UpdateTabs();
}

// Deletes all tabs and inserts those of the visible sheets, numbered without gaps as in TabIndex.
// Deleting them loses the selection, so it is set again, and the sheets are placed last because
// new tabs can change the space left.
void PageControl::UpdateTabs() {
  if (!HandleAllocated()) return;
  ::SendMessageW(handle_, TCM_DELETEALLITEMS, 0, 0);
  int index = 0;
  for (TabSheet* s : pages_) {
    if (!s->tab_visible_) continue;
    std::wstring text = s->Caption();
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = text.data();
    item.iImage = s->image_index_;
    item.lParam = reinterpret_cast<LPARAM>(s);
    ::SendMessageW(handle_, TCM_INSERTITEMW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&item));
  }
  if (active_) ::SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(active_->TabIndex()), 0);
  PlaceSheets();
}

// TCM_ADJUSTRECT with FALSE turns the window area into the area beside the tabs. Without a window
// the whole client rectangle is returned.
RECT PageControl::DisplayRect() {
  RECT r = ClientRect();
  if (HandleAllocated()) ::SendMessageW(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

// Hidden sheets are placed too, so a page switch needs no new layout.
void PageControl::PlaceSheets() {
  RECT d = DisplayRect();
  for (TabSheet* s : pages_) s->SetBounds(d.left, d.top, d.right - d.left, d.bottom - d.top);
}

void PageControl::AlignControls(RECT& rect) {
  WinControl::AlignControls(rect);
  PlaceSheets();
}

// Shows the new sheet before hiding the old one, so the area is not left bare in between. Null
// hides the current sheet and leaves none active.
void PageControl::SetActivePage(TabSheet* page) {
  if (page && page->page_control_ != this) return;
  TabSheet* old = active_;
  active_ = page;
  if (page) {
    page->SetVisible(true);
    if (HandleAllocated()) ::SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(page->TabIndex()), 0);
  }
  if (old && old != page) old->SetVisible(false);
}

// An index out of range deactivates the current page.
void PageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

// Tries up to n steps from the start, so the last one reaches the current page again and may
// return it. Without a current page the search begins at the first page going forward and at the
// last going back.
TabSheet* PageControl::FindNextPage(TabSheet* current, bool forward) const {
  if (pages_.empty()) return nullptr;
  int n = PageCount();
  int start = current ? current->PageIndex() : (forward ? n - 1 : 0);
  if (start < 0) start = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // Adding n keeps the remainder from being negative: with 3 pages, one step back from 0 gives
    // -1, then 2.
    int i = ((start + (forward ? step : -step)) % n + n) % n;
    if (pages_[static_cast<size_t>(i)]->tab_visible_) return pages_[static_cast<size_t>(i)];
  }
  return nullptr;
}

void PageControl::SelectNextPage(bool forward) {
  TabSheet* next = FindNextPage(active_, forward);
  if (next && next != active_) {
    SetActivePage(next);
    if (OnChange) OnChange(this);
  }
}

void PageControl::SetStyle(TabStyle v) {
  if (v == style_) return;
  style_ = v;
  RecreateWnd();
}

void PageControl::SetTabPosition(ui::TabPosition v) {
  if (v == tab_position_) return;
  tab_position_ = v;
  RecreateWnd();
}

void PageControl::SetImages(ImageList* images) {
  images_ = images;
  if (HandleAllocated()) {
    ::SendMessageW(handle_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->GetHandle() : nullptr));
    // The size of the images can change the tabs and so the room for the sheets.
    PlaceSheets();
  }
}

void PageControl::WndProc(Message& msg) {
  if (msg.Msg == CM_DIALOGKEY && msg.WParam == VK_TAB && HandleAllocated()) {
    // Ctrl+Tab turns the pages while the focus is on the tabs or a page.
    const ShiftState shift = KeyboardShiftState();
    const HWND focus = ::GetFocus();
    if ((shift & ssCtrl) && focus && (focus == handle_ || ::IsChild(handle_, focus))) {
      SelectNextPage(!(shift & ssShift));
      msg.Result = 1;
      return;
    }
  }
  if (msg.Msg == CN_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(msg.LParam);
    if (hdr->code == TCN_SELCHANGE) {
      // The window has already moved its selection when this arrives. Its number is a tab index,
      // hence the comparison with TabIndex. TCM_SETCURSEL sends no TCN_SELCHANGE, so SetActivePage
      // does not lead back here.
      int tab = static_cast<int>(::SendMessageW(handle_, TCM_GETCURSEL, 0, 0));
      for (TabSheet* s : pages_)
        if (s->TabIndex() == tab) {
          SetActivePage(s);
          break;
        }
      if (OnChange) OnChange(this);
      msg.Result = 0;
      return;
    }
  }
  WinControl::WndProc(msg);
}

}  // namespace qrl::ui
