/*
 * Paints a panel's whole client area in one pass: the frame, the gradient or solid fill inside it,
 * the caption, and a dotted outline for spacers at design time. Setters store the new value and
 * request a repaint, and the gradient options do so through their owner pointer. Because painting
 * covers everything, background erasing is suppressed and a move or resize invalidates the full
 * area.
 */
#include "components/qz_panel.h"

#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"
#include "ui/gdi/gradient_fill.h"
#include "ui/handles.h"

namespace qrl {

// The end colour comes before the start colour in the parameters. Only dgRadial uses the cached
// diagonal bands; the other directions compute their bands at each call.
void PaintPanelGradient(ui::Canvas& canvas, const RECT& r, Color to, Color from,
                        TQzGradientDirection direction, ui::DiagonalBands& diagonal) {
  if (!canvas.HasHandle()) return;
  const Color f = ui::ColorToRGB(from);
  const Color t = ui::ColorToRGB(to);
  if (direction == dgRadial) {
    diagonal.Paint(canvas.GetHandle(), r.left, r.top, r.right - r.left, r.bottom - r.top, ui::GradientSteps(f, t));
    return;
  }
  ui::FillGradientBands(canvas.GetHandle(), PanelGradientBands(Rect{r.left, r.top, r.right, r.bottom}, direction, f, t));
}

// TQzGradientOptions

TQzGradientOptions::TQzGradientOptions(TQzPanel* owner) : FOwner(owner) {}

void TQzGradientOptions::Changed() {
  if (FOwner) FOwner->Invalidate();
}

void TQzGradientOptions::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  Changed();
}

void TQzGradientOptions::SetFadeColor(Color v) {
  if (v == FFadeColor) return;
  FFadeColor = v;
  Changed();
}

void TQzGradientOptions::SetDirection(TQzGradientDirection v) {
  if (v == FDirection) return;
  FDirection = v;
  Changed();
}

void TQzGradientOptions::Assign(const TQzGradientOptions& source) {
  if (&source == this) return;
  // Compared before copying, since afterwards both objects hold the same values. Bypassing the
  // setters keeps it to one repaint.
  const bool changed =
      FEnabled != source.FEnabled || FFadeColor != source.FFadeColor || FDirection != source.FDirection;
  FEnabled = source.FEnabled;
  FFadeColor = source.FFadeColor;
  FDirection = source.FDirection;
  if (changed) Changed();
}

// TQzPanel

TQzPanel::TQzPanel(ui::Component* owner)
    : ui::CustomPanel(owner), FGradient(std::make_unique<TQzGradientOptions>(this)) {
  // The inherited bevel is switched off because Paint draws its own frame.
  SetBevelOuter(ui::PanelBevel::None);
  SetBorderWidth(1);
}

TQzPanel::~TQzPanel() = default;

void TQzPanel::MakeCreateParams(ui::CreateParams& params) {
  ui::CustomPanel::MakeCreateParams(params);
  // No full repaint by the class: moves and resizes invalidate the whole panel
  // themselves (WM_WINDOWPOSCHANGED), and there is no erase pass.
  params.WinClassName = L"QrlQzPanel";
  // Replaces the inherited class styles instead of adding to them. CS_DBLCLKS is what makes
  // Windows send double-click messages.
  params.ClassStyle = CS_DBLCLKS;
}

void TQzPanel::SetBevelColor(Color v) {
  if (v == FBevelColor) return;
  FBevelColor = v;
  Invalidate();
}

void TQzPanel::SetBevelWidth(int v) {
  if (v == FBevelWidth) return;
  FBevelWidth = v;
  Invalidate();
}

void TQzPanel::SetBorderWidth(int v) {
  // The framework's border width re-aligns the children and repaints.
  ui::WinControl::SetBorderWidth(v);
}

void TQzPanel::SetSpacer(bool v) {
  if (v == FSpacer) return;
  FSpacer = v;
  if (v) {
    SetCaption(L"");
    // Written directly, as the single Invalidate below covers all the changes. Switching the
    // spacer off restores neither the caption nor the frame.
    FBevelWidth = 0;
    if (BorderWidth() == 0) SetBorderWidth(1);
  }
  Invalidate();
}

void TQzPanel::WndProc(ui::Message& msg) {
  switch (msg.Msg) {
    case WM_ERASEBKGND:
      // Paint covers the whole client area.
      msg.Result = 1;
      return;
    case WM_WINDOWPOSCHANGED:
      if (HandleAllocated()) ::InvalidateRect(handle_, nullptr, FALSE);
      break;
    default:
      break;
  }
  ui::CustomPanel::WndProc(msg);
}

void TQzPanel::Paint() {
  ui::Canvas& c = GetCanvas();
  RECT r = ClientRect();

  c.GetBrush().SetStyle(ui::BrushStyle::Solid);
  c.GetBrush().SetColor(FBevelColor);
  // Each pass draws a one-pixel frame and shrinks r. With width 2 on a 100x50 panel, the fill
  // below gets (2,2)-(98,48).
  for (int i = 0; i < FBevelWidth; ++i) {
    c.FrameRect(r);
    ::InflateRect(&r, -1, -1);
  }

  if (FGradient->Enabled()) {
    PaintPanelGradient(c, r, GetColor(), FGradient->FadeColor(), FGradient->Direction(), FDiagonal);
  } else {
    c.GetBrush().SetStyle(ui::BrushStyle::Solid);
    c.GetBrush().SetColor(GetColor());
    c.FillRect(r);
  }

  const std::wstring caption = Caption();
  if (!caption.empty()) {
    r.left += BorderWidth();
    r.right -= BorderWidth();
    r.top += FBevelWidth;
    r.bottom -= FBevelWidth;
    // A clear brush lets the fill show behind the text.
    c.GetBrush().SetStyle(ui::BrushStyle::Clear);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS;
    switch (Alignment()) {
      case ui::Alignment::LeftJustify: flags |= DT_LEFT; break;
      case ui::Alignment::RightJustify: flags |= DT_RIGHT; break;
      case ui::Alignment::Center: flags |= DT_CENTER; break;
    }
    c.DrawText(caption, r, flags);
  }

  if ((ComponentState() & ui::csDesigning) != 0 && FSpacer) {
    RECT all = ClientRect();
    // XOR with 0x808080 shifts each colour channel by 128 (0x00 becomes 0x80, 0xFF becomes 0x7F),
    // so the outline shows on any fill. The pen is declared before its selection so that it is
    // deselected before being deleted.
    ui::UniquePen pen(::CreatePen(PS_DOT, 1, 0x808080));
    HDC dc = c.GetHandle();
    ui::ScopedSelect selPen(dc, pen.get());
    ui::ScopedSelect selBrush(dc, ::GetStockObject(NULL_BRUSH));
    const int rop = ::SetROP2(dc, R2_XORPEN);
    ::Rectangle(dc, all.left, all.top, all.right, all.bottom);
    ::SetROP2(dc, rop);
  }
}

}  // namespace qrl
