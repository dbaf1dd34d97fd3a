/*
 * Draws each folder with an icon from the system image list and the shell's display name, placed
 * by depth. A change of DPI replaces the image list and the DPI that the drawing code measures
 * with.
 */
#include "components/directory_box.h"

#include <shellapi.h>

#include <algorithm>

#include "components/shell_images.h"
#include "core/dpi_scale.h"
#include "ui/gdi/canvas.h"

namespace qrl {

TQzDirectoryBox::TQzDirectoryBox(ui::Component* owner)
    : ui::DirectoryListBox(owner), FImgs(MakeSystemSmallImages()) {
  SetItemHeight(17);
  SetBounds(Left(), Top(), 200, 123);
}

TQzDirectoryBox::~TQzDirectoryBox() = default;

int TQzDirectoryBox::CountBackslashes(std::wstring_view path) {
  return static_cast<int>(std::count(path.begin(), path.end(), L'\\'));
}

int TQzDirectoryBox::ItemIndent(int index) const {
  // Subfolders share one indent, whatever their index. At 96 dpi in C:\Windows\System32 the path
  // items stand at 2, 6 and 10, and the subfolders, with two backslashes, at 6 + 4 x 2 = 14.
  if (ItemMarker(index) == ui::DirMarker::Closed) return ScaleDpi(6 + 4 * CountBackslashes(Directory()), FDpi);
  return ScaleDpi(2 + 4 * index, FDpi);
}

int TQzDirectoryBox::IconTop(int index, const RECT& rect) const {
  return (rect.top + rect.bottom - SmallIconSize(FDpi)) / 2 + (index > 0 ? ScaleDpi(1, FDpi) : 0);
}

void TQzDirectoryBox::ScaleMetrics(int from, int to) {
  ui::DirectoryListBox::ScaleMetrics(from, to);
  FDpi = to;
  FImgs = MakeSystemImages(SmallIconSize(to));
}

void TQzDirectoryBox::DrawItem(int index, const RECT& rect, UINT) {
  ui::Canvas& c = GetCanvas();
  bool sub = ItemMarker(index) == ui::DirMarker::Closed;
  // With SHGFI_USEFILEATTRIBUTES the shell goes by the directory attribute passed in and does not
  // access the folder, so drawing does not wait for the disk.
  UINT flags = SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_USEFILEATTRIBUTES;
  if (!sub) flags |= SHGFI_OPENICON;
  int x = rect.left + ItemIndent(index);
  SHFILEINFOW sfi{};
  ::SHGetFileInfoW(Items()[index].c_str(), FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof(sfi), flags);
  c.FillRect(rect);
  FImgs->DrawSized(c, x, IconTop(index, rect), sfi.iIcon, SmallIconSize(FDpi));
  RECT text = rect;
  text.left = x + SmallIconSize(FDpi) + ScaleDpi(4, FDpi);
  c.DrawText(DisplayCase(sfi.szDisplayName), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace qrl
