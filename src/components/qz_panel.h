// TQzPanel: a container panel that paints its whole client area itself: a
// flat frame, then a two-colour gradient or a solid fill, then its caption.
// TQzGradientOptions holds the panel's gradient settings.
#pragma once

#include <memory>

#include "core/gradient_arithmetic.h"
#include "ui/custom_control.h"
#include "ui/gdi/gradient_fill.h"

namespace qrl {

class TQzPanel;

class TQzGradientOptions {
 public:
  explicit TQzGradientOptions(TQzPanel* owner);
  TQzGradientOptions(const TQzGradientOptions&) = delete;
  TQzGradientOptions& operator=(const TQzGradientOptions&) = delete;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  Color FadeColor() const { return FFadeColor; }
  void SetFadeColor(Color v);
  TQzGradientDirection Direction() const { return FDirection; }
  void SetDirection(TQzGradientDirection v);

  // Copies the three settings (the owner stays), repainting the owner once
  // when anything changed.
  void Assign(const TQzGradientOptions& source);

 private:
  void Changed();

  bool FEnabled = true;
  Color FFadeColor = ui::clWindow;
  TQzGradientDirection FDirection = dgRadial;
  TQzPanel* FOwner;
};

class TQzPanel : public ui::CustomPanel {
 public:
  explicit TQzPanel(ui::Component* owner);
  ~TQzPanel() override;
  std::wstring_view ClassName() const override { return L"TQzPanel"; }

  Color BevelColor() const { return FBevelColor; }
  void SetBevelColor(Color v);
  // The frame's thickness; unlike the platform bevels it takes no room from
  // the children.
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int v);
  // Inner margin: aligned children keep this far from the edges, and the
  // caption is inset by it horizontally.
  int BorderWidth() const { return ui::WinControl::BorderWidth(); }
  void SetBorderWidth(int v);
  TQzGradientOptions& Gradient() { return *FGradient; }
  const TQzGradientOptions& Gradient() const { return *FGradient; }
  // Takes over the values of another options object; the panel keeps its own.
  void SetGradient(const TQzGradientOptions& v) { FGradient->Assign(v); }
  bool Spacer() const { return FSpacer; }
  void SetSpacer(bool v);

  void WndProc(ui::Message& msg) override;

 protected:
  void MakeCreateParams(ui::CreateParams& params) override;
  void Paint() override;

 private:
  Color FBevelColor = 12819829;
  int FBevelWidth = 1;
  std::unique_ptr<TQzGradientOptions> FGradient;
  bool FSpacer = false;
  // The diagonal gradient as last composed: repaints of an unchanged panel
  // copy it instead of composing it again.
  ui::DiagonalBands FDiagonal;
};

// Paints a two-colour gradient into r of the canvas: From at the start (top,
// left or top-left corner), To at the end. System colours are resolved first.
// `diagonal` keeps the composed diagonal bands for the next painting.
void PaintPanelGradient(ui::Canvas& canvas, const RECT& r, Color to, Color from,
                        TQzGradientDirection direction, ui::DiagonalBands& diagonal);

}  // namespace qrl
