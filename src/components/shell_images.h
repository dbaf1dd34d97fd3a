// The shell's system image lists, shared by the drive and folder lists, and
// the icon size their layout uses.
#pragma once

#include <memory>

#include "ui/gdi/image_list.h"

namespace qrl {

// A new image list object over the system's small-icon list (shared: it is
// never destroyed by us). Empty when the shell gives no list.
std::unique_ptr<ui::ImageList> MakeSystemSmallImages();
// The system list to draw icons of `size` pixels from: the small-icon list
// when its icons are that large, else the large-icon one, drawn down.
std::unique_ptr<ui::ImageList> MakeSystemImages(int size);
// The size of a small icon at a DPI: 16 pixels at 96, scaled.
int SmallIconSize(int dpi);

}  // namespace qrl
