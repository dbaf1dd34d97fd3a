#include "components/drive_box.h"

#include <cwctype>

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

void TQzDriveBox::HandleCreated() {
  ui::DriveComboBox::HandleCreated();
  names_.SetWindow(Handle());
}

void TQzDriveBox::HandleDestroying() {
  names_.SetWindow(nullptr);
  ui::DriveComboBox::HandleDestroying();
}

void TQzDriveBox::WndProc(ui::Message& msg) {
  if (msg.Msg != DriveNames::kAnsweredMessage) {
    ui::DriveComboBox::WndProc(msg);
    return;
  }
  // A slow drive answered: the closed box and, when open, its list.
  ::InvalidateRect(Handle(), nullptr, FALSE);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (::SendMessageW(Handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.hwndList)
    ::InvalidateRect(info.hwndList, nullptr, FALSE);
  msg.Result = 0;
}

void TQzDriveBox::DrawItem(int index, const RECT& rect, UINT) {
  ui::Canvas& c = GetCanvas();
  const wchar_t letter = Items()[index][0];
  const ui::ShellDriveInfo* info = names_.Lookup(letter, DriveKindOf(letter));
  c.FillRect(rect);
  int icon_h = IconHeightOf(*FImgs);
  if (info && info->icon >= 0) FImgs->Draw(c, rect.left + 2, (rect.top + rect.bottom - icon_h) / 2, info->icon, true);
  RECT text = rect;
  text.left += 24;
  // By its letter while the drive has not answered.
  const std::wstring name = info ? info->name : std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':'};
  c.DrawText(name, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace qrl
