/*
 * Implements a push button that paints its own face, glyph and caption. The window is created
 * owner-drawn, so drawing requests arrive in WndProc as CN_DRAWITEM and go on to DrawButton with
 * the item's state flags. The property setters only store a value and invalidate; the layout is
 * worked out afresh at each paint. Choosing a stock kind fills in the caption, modal result and
 * cancel flag that Button then acts on.
 */
#include "ui/controls/bit_btn.h"

#include <algorithm>

#include "core/dpi_scale.h"
#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"

namespace qrl::ui {

BitBtn::BitBtn(Component* owner) : Button(owner), glyph_(std::make_unique<ui::Bitmap>()) {}

BitBtn::~BitBtn() = default;

// Calls ButtonControl's version, not Button's: the button types are values of one field rather
// than independent flags, so BS_OWNERDRAW must not be mixed with a push-button type.
void BitBtn::MakeWindowStyle(WindowStyle& style) const {
  ButtonControl::MakeWindowStyle(style);
  style.Style |= BS_OWNERDRAW;
}

void BitBtn::SetGlyph(const ui::Bitmap& glyph) {
  glyph_->Assign(glyph);
  glyph_->SetTransparent(true);
  Invalidate();
}

void BitBtn::ClearGlyph() {
  glyph_->SetSize(0, 0);
  Invalidate();
}

void BitBtn::SetNumGlyphs(int n) {
  // The lower bound also protects DrawButton, which divides the bitmap width by this count: 0 is
  // stored as 1.
  n = std::clamp(n, 1, 4);
  if (n == num_glyphs_) return;
  num_glyphs_ = n;
  Invalidate();
}

void BitBtn::SetLayout(ButtonLayout v) {
  if (v == layout_) return;
  layout_ = v;
  Invalidate();
}

void BitBtn::SetSpacing(int v) {
  if (v == spacing_) return;
  spacing_ = v;
  Invalidate();
}

void BitBtn::SetMargin(int v) {
  if (v == margin_) return;
  margin_ = v;
  Invalidate();
}

const wchar_t* BitBtn::StockCaption(BitBtnKind kind) {
  switch (kind) {
    case BitBtnKind::OK: return L"&OK";
    case BitBtnKind::Cancel: return L"&Cancelar";
    case BitBtnKind::Help: return L"A&juda";
    case BitBtnKind::Yes: return L"&Sim";
    case BitBtnKind::No: return L"&N\u00E3o";
    case BitBtnKind::Close: return L"&Fechar";
    case BitBtnKind::Abort: return L"&Abortar";
    case BitBtnKind::Retry: return L"&Repetir";
    case BitBtnKind::Ignore: return L"&Ignorar";
    case BitBtnKind::All: return L"&Todos";
    case BitBtnKind::Custom: break;
  }
  return L"";
}

ModalResult BitBtn::StockModalResult(BitBtnKind kind) {
  switch (kind) {
    case BitBtnKind::OK: return mrOk;
    case BitBtnKind::Cancel: return mrCancel;
    case BitBtnKind::Yes: return mrYes;
    case BitBtnKind::No: return mrNo;
    case BitBtnKind::Abort: return mrAbort;
    case BitBtnKind::Retry: return mrRetry;
    case BitBtnKind::Ignore: return mrIgnore;
    case BitBtnKind::All: return mrAll;
    default: return mrNone;
  }
}

void BitBtn::SetKind(BitBtnKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  // Going back to Custom keeps the caption, modal result and cancel flag of the previous kind.
  if (kind == BitBtnKind::Custom) return;
  // While a form file is read, a caption it stores wins whatever the order.
  if (!Loading() || Caption().empty()) SetCaption(StockCaption(kind));
  SetModalResult(StockModalResult(kind));
  // Also clears the flag: changing from Cancel to OK stops the button answering Esc.
  SetCancel(kind == BitBtnKind::Cancel || kind == BitBtnKind::No);
  Invalidate();
}

// Disabled is tested before down, so a disabled button held down shows cell 1. With two cells a
// pressed button stays on cell 0.
int BitBtn::GlyphCell(int numGlyphs, bool enabled, bool down) {
  if (!enabled && numGlyphs > 1) return 1;
  if (down && numGlyphs > 2) return 2;
  return 0;
}

void BitBtn::Click() {
  // The Close kind has the modal result mrNone, so it closes the form directly; the ordinary click
  // handling still follows.
  if (kind_ == BitBtnKind::Close) {
    if (Form* f = ParentForm()) f->Close();
  }
  Button::Click();
}

void BitBtn::ScaleMetrics(int from, int to) {
  Button::ScaleMetrics(from, to);
  spacing_ = ScaleDpi(spacing_, to, from);
  if (margin_ >= 0) margin_ = ScaleDpi(margin_, to, from);  // -1: centred
}

void BitBtn::EnabledChanged() {
  Button::EnabledChanged();
  Invalidate();
}

void BitBtn::DrawButton(Canvas& c, const RECT& client, UINT state) {
  const bool down = (state & ODS_SELECTED) != 0;
  const bool enabled = (state & ODS_DISABLED) == 0;
  RECT r = client;

  c.GetBrush().SetColor(GetColor());
  c.FillRect(r);
  // The default ring takes the outermost pixel, and the edge is then drawn one pixel further in.
  if (Default() && enabled) {
    c.GetBrush().SetColor(clWindowFrame);
    c.FrameRect(r);
    ::InflateRect(&r, -1, -1);
  }
  ::DrawEdge(c.GetHandle(), &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

  // Glyph cell and caption sizes.
  int cellW = glyph_->Empty() ? 0 : glyph_->GetWidth() / num_glyphs_;
  int cellH = glyph_->Empty() ? 0 : glyph_->GetHeight();
  c.GetFont().Assign(GetFont());
  std::wstring caption = Caption();
  RECT tr{0, 0, 0, 0};
  // DT_CALCRECT only measures: it sets tr to the text size and draws nothing.
  if (!caption.empty()) c.DrawText(caption, tr, DT_CALCRECT | DT_SINGLELINE);
  int tw = tr.right - tr.left, th = tr.bottom - tr.top;
  // The gap counts only when both glyph and caption are present; otherwise it would push a lone
  // one off centre.
  int space = (cellW == 0 || caption.empty()) ? 0 : spacing_;

  int w = client.right - client.left, h = client.bottom - client.top;
  bool horizontal = layout_ == ButtonLayout::GlyphLeft || layout_ == ButtonLayout::GlyphRight;
  int total = horizontal ? cellW + space + tw : cellH + space + th;
  int extent = horizontal ? w : h;
  // Start is the distance from the side the glyph sits on. With width 75, a 16-pixel cell, spacing
  // 4 and a 30-pixel caption, total is 50 and start 12: GlyphLeft puts the glyph at 12 and the
  // text at 32, GlyphRight the glyph at 47 and the text at 13.
  int start = margin_ < 0 ? (extent - total) / 2 : margin_;
  POINT g{}, t{};
  switch (layout_) {
    case ButtonLayout::GlyphLeft:
      g = {start, (h - cellH) / 2};
      t = {start + cellW + space, (h - th) / 2};
      break;
    case ButtonLayout::GlyphRight:
      g = {w - start - cellW, (h - cellH) / 2};
      t = {w - start - cellW - space - tw, (h - th) / 2};
      break;
    case ButtonLayout::GlyphTop:
      g = {(w - cellW) / 2, start};
      t = {(w - tw) / 2, start + cellH + space};
      break;
    case ButtonLayout::GlyphBottom:
      g = {(w - cellW) / 2, h - start - cellH};
      t = {(w - tw) / 2, h - start - cellH - space - th};
      break;
  }
  // Glyph and caption move one pixel right and down together while the button is pressed.
  int shift = down ? 1 : 0;
  if (cellW > 0 && cellH > 0) {
    int cell = GlyphCell(num_glyphs_, enabled, down);
    // Cells lie side by side: in a 64-pixel strip of four, cell 1 covers columns 16 to 31, the
    // right bound 32 being exclusive.
    RECT src{cell * cellW, 0, (cell + 1) * cellW, cellH};
    RECT dest{client.left + g.x + shift, client.top + g.y + shift, 0, 0};
    dest.right = dest.left + cellW;
    dest.bottom = dest.top + cellH;
    c.GetBrush().SetStyle(BrushStyle::Clear);
    c.BrushCopy(dest, *glyph_, src, glyph_->GetTransparentColor());
  }
  if (!caption.empty()) {
    RECT cr{client.left + t.x + shift, client.top + t.y + shift, 0, 0};
    cr.right = cr.left + tw;
    cr.bottom = cr.top + th;
    c.GetBrush().SetStyle(BrushStyle::Clear);
    // Disabled text looks engraved: a highlight copy one pixel down and right, then the
    // shadow-coloured text over it. The order matters, as the second pass must end up on top.
    if (!enabled) {
      RECT lit = cr;
      ::OffsetRect(&lit, 1, 1);
      c.GetFont().SetColor(clBtnHighlight);
      c.DrawText(caption, lit, DT_SINGLELINE);
      c.GetFont().SetColor(clBtnShadow);
    }
    c.DrawText(caption, cr, DT_SINGLELINE);
  }
  if ((state & ODS_FOCUS) && !down) {
    RECT fr = client;
    ::InflateRect(&fr, -4, -4);
    c.GetBrush().SetColor(GetColor());
    c.DrawFocusRect(fr);
  }
}

void BitBtn::WndProc(Message& msg) {
  switch (msg.Msg) {
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(msg.LParam);
      Canvas c(dis->hDC);
      DrawButton(c, dis->rcItem, dis->itemState);
      msg.Result = TRUE;
      return;
    }
    case BM_SETSTYLE:
      // A default button must stay owner-drawn; the ring is drawn by us.
      msg.WParam = (msg.WParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
      Button::WndProc(msg);
      // DrawButton paints the default ring from Default(), so a style change needs a repaint to
      // show or remove it.
      Invalidate();
      return;
    case WM_LBUTTONDBLCLK:
      // Owner-drawn buttons report double clicks; treat them as presses.
      msg.Msg = WM_LBUTTONDOWN;
      break;
    default:
      break;
  }
  Button::WndProc(msg);
}

}  // namespace qrl::ui
