/*
 * Wraps an HIMAGELIST and tracks whether it may be destroyed, with every list call going through
 * CommonControls(). Attach and the destructor both let the old list go through Clear, so the
 * ownership rule is applied in one place. The drawing methods check list, canvas and index before
 * calling the API and report failure as false; GetBitmap builds on Draw, as does DrawSized when no
 * resizing is needed.
 */
#include "ui/gdi/image_list.h"

#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"
#include "ui/common_controls.h"
#include "ui/handles.h"

namespace qrl::ui {

ImageList::ImageList(int width, int height) {
  Attach(CommonControls().ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 4, 4), false);
}

ImageList::~ImageList() { Clear(); }

void ImageList::Attach(HIMAGELIST list, bool shared) {
  // Attaching the list already held only changes its ownership; going on to Clear could destroy
  // the very handle about to be stored.
  if (list == list_) {
    shared_ = shared;
    return;
  }
  Clear();
  list_ = list;
  shared_ = shared;
}

void ImageList::Clear() {
  if (list_ && !shared_) CommonControls().ImageList_Destroy(list_);
  list_ = nullptr;
  shared_ = false;
}

int ImageList::GetWidth() const {
  int w = 0, h = 0;
  if (list_) CommonControls().ImageList_GetIconSize(list_, &w, &h);
  return w;
}

int ImageList::GetHeight() const {
  int w = 0, h = 0;
  if (list_) CommonControls().ImageList_GetIconSize(list_, &w, &h);
  return h;
}

int ImageList::GetCount() const { return list_ ? CommonControls().ImageList_GetImageCount(list_) : 0; }

int ImageList::AddMasked(Bitmap& image, Color mask_color) {
  if (!list_ || image.Empty()) return -1;
  // The list copies the pixels; the bitmap must not be selected while it does.
  Bitmap copy;
  copy.SetPixelFormat(image.GetPixelFormat());
  copy.Assign(image);
  return CommonControls().ImageList_AddMasked(list_, copy.GetHandle(), ColorToRGB(mask_color));
}

bool ImageList::Draw(Canvas& canvas, int x, int y, int index, bool enabled) const {
  if (!list_ || !canvas.HasHandle() || index < 0 || index >= GetCount()) return false;
  if (enabled) return CommonControls().ImageList_Draw(list_, index, canvas.GetHandle(), x, y, ILD_TRANSPARENT) != FALSE;
  // The two zeros after the position ask for the image's full size; ILD_BLEND50 mixes in the
  // button-face colour at half strength.
  return CommonControls().ImageList_DrawEx(list_, index, canvas.GetHandle(), x, y, 0, 0, CLR_NONE, ColorToRGB(clBtnFace),
                            ILD_TRANSPARENT | ILD_BLEND50) != FALSE;
}

bool ImageList::DrawSized(Canvas& canvas, int x, int y, int index, int size) const {
  if (GetWidth() == size && GetHeight() == size) return Draw(canvas, x, y, index);
  if (!list_ || !canvas.HasHandle() || index < 0 || index >= GetCount()) return false;
  // ImageList_GetIcon creates a new icon that the caller must destroy, which UniqueIcon does. A
  // 32-pixel list asked for size 16 comes this way.
  const UniqueIcon icon(CommonControls().ImageList_GetIcon(list_, index, ILD_TRANSPARENT));
  return icon && ::DrawIconEx(canvas.GetHandle(), x, y, icon.get(), size, size, 0, nullptr, DI_NORMAL) != FALSE;
}

bool ImageList::GetBitmap(int index, Bitmap& out, Color background) const {
  if (!list_ || index < 0 || index >= GetCount()) return false;
  out.SetSize(GetWidth(), GetHeight());
  Canvas& c = out.GetCanvas();
  // The background must be filled before drawing, because the image's transparent pixels leave
  // what is already there. The bitmap's canvas keeps this brush colour afterwards.
  c.GetBrush().SetColor(background);
  RECT all{0, 0, out.GetWidth(), out.GetHeight()};
  c.FillRect(all);
  return Draw(c, 0, 0, index, true);
}

}  // namespace qrl::ui
