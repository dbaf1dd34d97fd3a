// TQzDirectoryBox: the folder list drawn with the shell's folder icons and
// display names, indented by depth.
#pragma once

#include <memory>
#include <string_view>

#include "ui/controls/drive_lists.h"
#include "ui/gdi/image_list.h"

namespace qrl {

class TQzDirectoryBox : public ui::DirectoryListBox {
 public:
  explicit TQzDirectoryBox(ui::Component* owner);
  ~TQzDirectoryBox() override;
  std::wstring_view ClassName() const override { return L"TQzDirectoryBox"; }

  // Left edge of an item's icon, from the item rectangle's left: 2 + 4 x
  // index for the path, 6 + 4 x (backslashes of the directory) for subfolders.
  int ItemIndent(int index) const;
  // Top of an item's icon: centred, one pixel lower after the first item.
  int IconTop(int index, const RECT& rect) const;
  static int CountBackslashes(std::wstring_view path);
  const ui::ImageList& Images() const { return *FImgs; }

 protected:
  void DrawItem(int index, const RECT& rect, UINT state) override;
  void ScaleMetrics(int from, int to) override;

 private:
  std::unique_ptr<ui::ImageList> FImgs;
  int FDpi = 96;
};

}  // namespace qrl
