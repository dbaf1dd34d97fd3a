// The shell's small-icon system image list, shared by the drive and folder
// lists, and the icon size their layout uses.
#pragma once

#include <memory>

#include "ui/gdi/image_list.h"

namespace qrl {

// A new image list object over the system's small-icon list (shared: it is
// never destroyed by us). Empty when the shell gives no list.
std::unique_ptr<ui::ImageList> MakeSystemSmallImages();

// The icon height the lists lay out with: the image list's, or the system's
// small-icon size when the shell gave no list (nothing is drawn then).
int IconHeightOf(const ui::ImageList& images);
int IconWidthOf(const ui::ImageList& images);

}  // namespace qrl
