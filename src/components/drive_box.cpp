/*
 * Draws the drive list with icons and names obtained through names_, which is tied to the
 * control's window for as long as the handle exists. Drawing looks a drive up and falls back to
 * its letter; when an answer arrives as a window message, the control is repainted and the lookup
 * is made again. Font and DPI changes both lead to a new item height.
 */
#include "components/drive_box.h"

#include <cwctype>

#include "components/shell_images.h"
#include "core/dpi_scale.h"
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
    // The inner block deselects the font and then releases the screen DC before the height is set.
    ui::WindowDc screen(nullptr);
    ui::ScopedSelect select(screen.get(), GetFont().Handle());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(screen.get(), &tm);
    text_height = tm.tmHeight;
  }
  // For example, 13-pixel text beside a 16-pixel icon at 96 dpi gives max(13, 16 + 2) = 18.
  SetItemHeight(std::max(text_height, SmallIconSize(FDpi) + ScaleDpi(2, FDpi)));
}

void TQzDriveBox::ScaleMetrics(int from, int to) {
  ui::DriveComboBox::ScaleMetrics(from, to);
  FDpi = to;
  FImgs = MakeSystemImages(SmallIconSize(to));
  UpdateItemHeight();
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
  // Detached first, while the window still exists, in the reverse order of HandleCreated.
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
  // The drop-down list is a window of its own, so invalidating the combo box does not repaint it.
  if (::SendMessageW(Handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) && info.hwndList)
    ::InvalidateRect(info.hwndList, nullptr, FALSE);
  msg.Result = 0;
}

void TQzDriveBox::DrawItem(int index, const RECT& rect, UINT) {
  ui::Canvas& c = GetCanvas();
  const wchar_t letter = Items()[index][0];
  const ui::ShellDriveInfo* info = names_.Lookup(letter, DriveKindOf(letter));
  c.FillRect(rect);
  const int icon = SmallIconSize(FDpi);
  if (info && info->icon >= 0)
    FImgs->DrawSized(c, rect.left + ScaleDpi(2, FDpi), (rect.top + rect.bottom - icon) / 2, info->icon, icon);
  RECT text = rect;
  // The offset is the same with or without an icon, so the text does not shift when the drive
  // answers.
  text.left += ScaleDpi(24, FDpi);
  // By its letter while the drive has not answered.
  const std::wstring name = info ? info->name : std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':'};
  c.DrawText(name, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace qrl
