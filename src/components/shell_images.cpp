#include "components/shell_images.h"

#include <windows.h>
#include <shellapi.h>

namespace qrl {

std::unique_ptr<ui::ImageList> MakeSystemSmallImages() {
  auto images = std::make_unique<ui::ImageList>();
  SHFILEINFOW sfi{};
  auto list = reinterpret_cast<HIMAGELIST>(
      ::SHGetFileInfoW(L"", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (list) images->Attach(list, true);
  return images;
}

int IconHeightOf(const ui::ImageList& images) {
  return images.GetHandle() ? images.GetHeight() : ::GetSystemMetrics(SM_CYSMICON);
}

int IconWidthOf(const ui::ImageList& images) {
  return images.GetHandle() ? images.GetWidth() : ::GetSystemMetrics(SM_CXSMICON);
}

}  // namespace qrl
