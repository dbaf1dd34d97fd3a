// PageControl: a SysTabControl32 whose tabs switch between TabSheet children.
// Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is inside it.
// Each sheet is a windowed container filling the tab control's display
// rectangle; only the active sheet is visible. Sheets join the page control
// they are parented to (as a form file nests them).
#pragma once

#include <vector>

#include "ui/custom_control.h"

namespace qrl::ui {

class ImageList;
class PageControl;

class TabSheet : public CustomControl {
 public:
  explicit TabSheet(Component* owner);
  ~TabSheet() override;
  std::wstring_view ClassName() const override { return L"TTabSheet"; }

  ui::PageControl* PageControl() const { return page_control_; }
  void SetPageControl(ui::PageControl* pc);
  // Index among the page control's pages.
  int PageIndex() const;
  // Index of its tab among the visible tabs, -1 when its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool v);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int v);

  void SetParent(WinControl* parent) override;

 protected:
  void TextChanged() override;
  void EnabledChanged() override;

 private:
  friend class ui::PageControl;
  ui::PageControl* page_control_ = nullptr;
  bool tab_visible_ = true;
  int image_index_ = -1;
};

enum class TabStyle { Tabs, Buttons, FlatButtons };
enum class TabPosition { Top, Bottom, Left, Right };

class PageControl : public WinControl {
 public:
  explicit PageControl(Component* owner);
  ~PageControl() override;
  std::wstring_view ClassName() const override { return L"TPageControl"; }

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
  TabSheet* ActivePage() const { return active_; }
  // Shows the sheet (which must be one of ours, or null) and selects its tab.
  void SetActivePage(TabSheet* page);
  int ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }
  void SetActivePageIndex(int index);
  // The next (or previous) page with a visible tab, wrapping round; null if none.
  TabSheet* FindNextPage(TabSheet* current, bool forward) const;
  void SelectNextPage(bool forward);

  TabStyle Style() const { return style_; }
  void SetStyle(TabStyle v);
  ui::TabPosition TabPosition() const { return tab_position_; }
  void SetTabPosition(ui::TabPosition v);
  // Not owned; whoever sets it keeps it alive as long as the page control.
  ImageList* Images() const { return images_; }
  void SetImages(ImageList* images);
  // Client rectangle less the tabs: where the sheets go.
  RECT DisplayRect();

  // Raised when the user switched the page.
  NotifyEvent OnChange;
  void WndProc(Message& msg) override;
  void Loaded() override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  void AlignControls(RECT& rect) override;

 private:
  friend class TabSheet;
  void InsertPage(TabSheet* page);
  void RemovePage(TabSheet* page);
  // Rebuilds the window's tab items from the pages.
  void UpdateTabs();
  void PlaceSheets();

  std::vector<TabSheet*> pages_;
  TabSheet* active_ = nullptr;
  TabStyle style_ = TabStyle::Tabs;
  ui::TabPosition tab_position_ = ui::TabPosition::Top;
  ImageList* images_ = nullptr;
};

}  // namespace qrl::ui
