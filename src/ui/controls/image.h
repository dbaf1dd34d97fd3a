// Image: a bitmap painted by the parent; centred, stretched or at the top
// left, optionally with its transparent colour left out.
#pragma once

#include <memory>
#include <string>

#include "ui/graphic_control.h"

namespace qrl::ui {

class Bitmap;

class Image : public GraphicControl {
 public:
  explicit Image(Component* owner);
  ~Image() override;
  std::wstring_view ClassName() const override { return L"TImage"; }

  // The picture; empty (0 x 0) until loaded.
  ui::Bitmap& Picture();
  // Loads the BITMAP resource of that name as the picture. Above 96 DPI the
  // resource name_192, when there is one, is taken instead: the same
  // picture drawn for 192 DPI, shown smaller where the display is less.
  void LoadPictureResource(const std::wstring& name);
  // The DPI the picture is drawn for; it shows at its size times the
  // control's DPI over this.
  int PictureDpi() const { return picture_dpi_; }

  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);

 protected:
  void Paint() override;
  void ScaleMetrics(int from, int to) override;

 private:
  // The picture from the resource, the larger one when the display needs it.
  void LoadSource();
  // The picture's size on the display.
  SIZE ShownSize() const;

  std::unique_ptr<ui::Bitmap> picture_;
  bool center_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
  bool auto_size_ = false;
  std::wstring resource_;
  int picture_dpi_ = 96;
  int dpi_ = 96;  // the control's
};

}  // namespace qrl::ui
