/*
 * Wraps the shell's own image lists in new list objects, starting from the small icons and
 * replacing them with the large ones only when the small icons are narrower than the requested
 * size.
 */
#include "components/shell_images.h"

#include <windows.h>
#include <shellapi.h>

#include "core/dpi_scale.h"

namespace qrl {

std::unique_ptr<ui::ImageList> MakeSystemSmallImages() {
  auto images = std::make_unique<ui::ImageList>();
  SHFILEINFOW sfi{};
  auto list = reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoW(L"", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (list) images->Attach(list, true);
  return images;
}

std::unique_ptr<ui::ImageList> MakeSystemImages(int size) {
  auto images = MakeSystemSmallImages();
  if (!images->GetHandle() || images->GetWidth() >= size) return images;
  SHFILEINFOW sfi{};
  auto large = reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoW(L"", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_LARGEICON));
  // When the shell gives no large list, the small one stays attached.
  if (large) images->Attach(large, true);
  return images;
}

int SmallIconSize(int dpi) { return ScaleDpi(16, dpi); }

}  // namespace qrl
