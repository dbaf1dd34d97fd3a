// TQzDriveBox: the drive combo box drawn with the shell's icons and display
// names (the drive's own icon and label) instead of stock bitmaps. A drive is
// asked for them when it is first drawn; one that may be slow is drawn by its
// letter until it answers (see DriveNames).
#pragma once

#include <memory>

#include "components/drive_names.h"
#include "ui/controls/drive_lists.h"
#include "ui/gdi/image_list.h"

namespace qrl {

class TQzDriveBox : public ui::DriveComboBox {
 public:
  explicit TQzDriveBox(ui::Component* owner);
  ~TQzDriveBox() override;
  std::wstring_view ClassName() const override { return L"TQzDriveBox"; }

  // Item height = the larger of the font's text height on the screen and the
  // icon height + 2.
  void UpdateItemHeight();
  const ui::ImageList& Images() const { return *FImgs; }

  void WndProc(ui::Message& msg) override;

 protected:
  void DrawItem(int index, const RECT& rect, UINT state) override;
  void FontChanged() override;
  void HandleCreated() override;
  void HandleDestroying() override;
  void ScaleMetrics(int from, int to) override;

 private:
  std::unique_ptr<ui::ImageList> FImgs;
  int FDpi = 96;
  DriveNames names_;
};

}  // namespace qrl
