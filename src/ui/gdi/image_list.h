// A list of same-sized images over an HIMAGELIST. A shared list (the shell's
// system image list) is only borrowed and never destroyed.
#pragma once

#include "ui/gdi/color.h"

#include <windows.h>
#include <commctrl.h>

namespace qrl::ui {

class Bitmap;
class Canvas;

class ImageList {
 public:
  ImageList() = default;
  ImageList(int width, int height);  // an owned, empty 32-bit masked list
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  // Replaces the list. With `shared` the handle is never destroyed by us.
  void Attach(HIMAGELIST list, bool shared);
  void Clear();  // lets the list go (destroying it unless shared)

  HIMAGELIST GetHandle() const { return list_; }
  bool IsShared() const { return shared_; }
  int GetWidth() const;
  int GetHeight() const;
  int GetCount() const;

  // Adds a picture, pixels of `mask_color` transparent; returns its index or -1.
  int AddMasked(Bitmap& image, Color mask_color);

  // Draws image `index` at (x, y) transparently; disabled images are drawn
  // blended with the button-face colour. False for a bad index or no list.
  bool Draw(Canvas& canvas, int x, int y, int index, bool enabled = true) const;
  // Draws image `index` at (x, y) as a size x size icon: as it is when the
  // list's images have that size, else resized (drawn down from a larger list
  // stays sharp).
  bool DrawSized(Canvas& canvas, int x, int y, int index, int size) const;

  // Paints image `index` over `background` into `out`, sized to the list.
  bool GetBitmap(int index, Bitmap& out, Color background = clWhite) const;

 private:
  HIMAGELIST list_ = nullptr;
  bool shared_ = false;
};

}  // namespace qrl::ui
