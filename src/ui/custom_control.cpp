/*
 * Gives a control its own window class and draws it in code. WM_PAINT and WM_PRINTCLIENT both end
 * in PaintWindow, which lends the DC to the control's one canvas, runs the virtual Paint and then
 * calls PaintControls. CustomPanel overrides Paint to draw bevels and a caption; its bevels also
 * take room from the controls inside, so their setters realign before they repaint.
 */
#include "ui/custom_control.h"

#include "core/dpi_scale.h"
#include "ui/gdi/canvas.h"
#include "ui/gdi/color.h"

namespace qrl::ui {

CustomControl::CustomControl(Component* owner)
    : WinControl(owner), canvas_(std::make_unique<ui::Canvas>()) {}

CustomControl::~CustomControl() = default;

ui::Canvas& CustomControl::GetCanvas() { return *canvas_; }

void CustomControl::MakeCreateParams(CreateParams& params) {
  WinControl::MakeCreateParams(params);
  params.WinClassName = L"QrlCustomControl";
  // The redraw flags repaint the whole client area when the size changes; without them old bevel
  // edges and a centred caption could stay where they were.
  params.ClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
}

void CustomControl::Paint() {
  auto& c = GetCanvas();
  c.GetBrush().SetColor(GetColor());
  c.GetBrush().SetStyle(BrushStyle::Solid);
  RECT r = ClientRect();
  c.FillRect(r);
}

void CustomControl::EraseBackground(HDC dc) {
  RECT r = ClientRect();
  ::FillRect(dc, &r, ColorBrush());
}

void CustomControl::PaintWindow(HDC dc, const RECT* clip) {
  canvas_->SetHandle(dc);
  canvas_->GetFont().Assign(GetFont());
  {
    // The destructor lets go of the DC even when Paint throws, and does so before PaintControls is
    // given the same DC.
    struct Release {
      ui::Canvas& c;
      ~Release() { c.ReleaseHandle(); }
    } release{*canvas_};
    Paint();
  }
  PaintControls(dc, clip);
}

void CustomControl::WndProc(Message& msg) {
  switch (msg.Msg) {
    case WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<HDC>(msg.WParam));
      msg.Result = 1;
      return;
    case WM_PAINT: {
      if (msg.WParam) {  // WM_PRINTCLIENT-style painting into a given DC
        PaintWindow(reinterpret_cast<HDC>(msg.WParam), nullptr);
        return;
      }
      PaintDc dc(handle_);
      RECT clip = dc.info().rcPaint;
      PaintWindow(dc.get(), &clip);
      return;
    }
    case WM_PRINTCLIENT:
      PaintWindow(reinterpret_cast<HDC>(msg.WParam), nullptr);
      return;
    default:
      break;
  }
  WinControl::WndProc(msg);
}

// CustomPanel

CustomPanel::CustomPanel(Component* owner) : CustomControl(owner) {
  SetBounds(0, 0, 185, 41);
}

void CustomPanel::SetAlignment(ui::Alignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Invalidate();
}
void CustomPanel::SetBevelInner(PanelBevel v) {
  if (v == bevel_inner_) return;
  bevel_inner_ = v;
  Realign();
  Invalidate();
}
void CustomPanel::SetBevelOuter(PanelBevel v) {
  if (v == bevel_outer_) return;
  bevel_outer_ = v;
  Realign();
  Invalidate();
}
void CustomPanel::ScaleMetrics(int from, int to) {
  CustomControl::ScaleMetrics(from, to);
  bevel_width_ = ScaleDpi(bevel_width_, to, from);
}

void CustomPanel::SetBevelWidth(int v) {
  if (v == bevel_width_) return;
  bevel_width_ = v;
  Realign();
  Invalidate();
}

// With both bevels on and a width of 2, each side loses 4 pixels.
void CustomPanel::AlignControls(RECT& rect) {
  // Bevels take room as the border does.
  int bevel = (bevel_outer_ != PanelBevel::None ? bevel_width_ : 0) +
              (bevel_inner_ != PanelBevel::None ? bevel_width_ : 0);
  ::InflateRect(&rect, -bevel, -bevel);
  CustomControl::AlignControls(rect);
}

namespace {
// Draws one-pixel rings from the outside in and leaves r as the area within them: width 2 turns
// {0, 0, 100, 40} into {2, 2, 98, 38}. LineTo leaves out its end point, so the last line runs to
// left - 1 to fill the corner.
void Frame3D(Canvas& c, RECT& r, Color topLeft, Color bottomRight, int width) {
  for (int i = 0; i < width; ++i) {
    c.GetPen().SetColor(topLeft);
    c.MoveTo(r.left, r.bottom - 1);
    c.LineTo(r.left, r.top);
    c.LineTo(r.right - 1, r.top);
    c.GetPen().SetColor(bottomRight);
    c.LineTo(r.right - 1, r.bottom - 1);
    c.LineTo(r.left - 1, r.bottom - 1);
    ::InflateRect(&r, -1, -1);
  }
}
}  // namespace

void CustomPanel::Paint() {
  auto& c = GetCanvas();
  RECT r = ClientRect();
  auto bevel = [&](PanelBevel b) {
    if (b == PanelBevel::None) return;
    bool raised = b == PanelBevel::Raised;
    Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
            bevel_width_);
  };
  // The steps share r: each one shrinks it for the next, and the fill and the caption get what is
  // left.
  bevel(bevel_outer_);
  ::InflateRect(&r, -BorderWidth(), -BorderWidth());
  bevel(bevel_inner_);
  // The canvas outlives a single paint, so its brush may still be Clear from the last caption.
  c.GetBrush().SetStyle(BrushStyle::Solid);
  c.GetBrush().SetColor(GetColor());
  c.FillRect(r);
  std::wstring text = Caption();
  if (!text.empty()) {
    c.GetBrush().SetStyle(BrushStyle::Clear);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    flags |= alignment_ == ui::Alignment::Center       ? DT_CENTER
             : alignment_ == ui::Alignment::RightJustify ? DT_RIGHT
                                                        : DT_LEFT;
    c.DrawText(text, r, flags);
  }
}

}  // namespace qrl::ui
