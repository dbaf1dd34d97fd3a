// CustomControl: a windowed control of our own window class, painted by its
// virtual Paint on a Canvas. CustomPanel: the base of panels (border width,
// caption, alignment, bevels).
#pragma once

#include <memory>

#include "ui/win_control.h"

namespace qrl::ui {

class Canvas;

class CustomControl : public WinControl {
 public:
  explicit CustomControl(Component* owner);
  ~CustomControl() override;
  std::wstring_view ClassName() const override { return L"TCustomControl"; }

  // The canvas over the window's DC while Paint runs.
  ui::Canvas& GetCanvas();
  void WndProc(Message& msg) override;

 protected:
  void MakeCreateParams(CreateParams& params) override;
  // Paints the control; the default fills the client area with Color.
  virtual void Paint();
  // Fills the background in WM_ERASEBKGND; the default uses Color.
  virtual void EraseBackground(HDC dc);
  void PaintWindow(HDC dc, const RECT* clip);

 private:
  std::unique_ptr<ui::Canvas> canvas_;
};

enum class PanelBevel { None, Lowered, Raised };

class CustomPanel : public CustomControl {
 public:
  explicit CustomPanel(Component* owner);
  std::wstring_view ClassName() const override { return L"TCustomPanel"; }

  ui::Alignment Alignment() const { return alignment_; }
  void SetAlignment(ui::Alignment v);
  PanelBevel BevelInner() const { return bevel_inner_; }
  void SetBevelInner(PanelBevel v);
  PanelBevel BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(PanelBevel v);
  int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int v);

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
  void AlignControls(RECT& rect) override;
  void ScaleMetrics(int from, int to) override;

 private:
  ui::Alignment alignment_ = ui::Alignment::Center;
  PanelBevel bevel_inner_ = PanelBevel::None;
  PanelBevel bevel_outer_ = PanelBevel::Raised;
  int bevel_width_ = 1;
};

}  // namespace qrl::ui
