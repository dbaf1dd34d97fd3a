#include "components/drive_box.h"

#include <shellapi.h>

#include "components/shell_images.h"
#include "ui/gdi/canvas.h"
#include "ui/handles.h"

namespace qrl {

TQzDriveBox::TQzDriveBox(ui::Component* owner) : ui::DriveComboBox(owner), FImgs(MakeSystemSmallImages()) {
  UpdateItemHeight();
  SetWidth(200);
}

TQzDriveBox::~TQzDriveBox() = default;

void TQzDriveBox::UpdateItemHeight() {
  int text_height = 0;
  {
    ui::WindowDc screen(nullptr);
    ui::ScopedSelect select(screen.get(), GetFont().Handle());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(screen.get(), &tm);
    text_height = tm.tmHeight;
  }
  int icon = FImgs ? IconHeightOf(*FImgs) : ::GetSystemMetrics(SM_CYSMICON);
  SetItemHeight(std::max(text_height, icon + 2));
}

void TQzDriveBox::FontChanged() {
  ui::DriveComboBox::FontChanged();
  if (!FImgs) return;  // still being built
  UpdateItemHeight();
  RecreateWnd();
}

void TQzDriveBox::DrawItem(int index, const RECT& rect, UINT) {
  ui::Canvas& c = GetCanvas();
  std::wstring root{Items()[index][0], L':', L'\\'};
  SHFILEINFOW sfi{};
  ::SHGetFileInfoW(root.c_str(), 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME);
  c.FillRect(rect);
  int icon_h = IconHeightOf(*FImgs);
  FImgs->Draw(c, rect.left + 2, (rect.top + rect.bottom - icon_h) / 2, sfi.iIcon, true);
  RECT text = rect;
  text.left += 24;
  c.DrawText(sfi.szDisplayName, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace qrl
