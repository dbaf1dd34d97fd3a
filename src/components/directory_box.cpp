#include "components/directory_box.h"

#include <shellapi.h>

#include <algorithm>

#include "components/shell_images.h"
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
  if (ItemMarker(index) == ui::DirMarker::Closed) return 6 + 4 * CountBackslashes(Directory());
  return 2 + 4 * index;
}

int TQzDirectoryBox::IconTop(int index, const RECT& rect) const {
  return (rect.top + rect.bottom - IconHeightOf(*FImgs)) / 2 + (index > 0 ? 1 : 0);
}

void TQzDirectoryBox::DrawItem(int index, const RECT& rect, UINT) {
  ui::Canvas& c = GetCanvas();
  bool sub = ItemMarker(index) == ui::DirMarker::Closed;
  UINT flags = SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_USEFILEATTRIBUTES;
  if (!sub) flags |= SHGFI_OPENICON;
  int x = rect.left + ItemIndent(index);
  SHFILEINFOW sfi{};
  ::SHGetFileInfoW(Items()[index].c_str(), FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof(sfi), flags);
  c.FillRect(rect);
  FImgs->Draw(c, x, IconTop(index, rect), sfi.iIcon, true);
  RECT text = rect;
  text.left = x + IconWidthOf(*FImgs) + 4;
  c.DrawText(DisplayCase(sfi.szDisplayName), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace qrl
