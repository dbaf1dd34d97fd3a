// BitBtn: a push button with a picture. The picture (Glyph) holds NumGlyphs
// cells side by side: normal, disabled, down, and a fourth the platform keeps
// for buttons that stay down. The button draws itself (owner-drawn) plainly;
// the skin paints over it and reads the same properties.
#pragma once

#include <memory>

#include "ui/controls/button.h"

namespace qrl::ui {

class Bitmap;
class Canvas;

enum class BitBtnKind { Custom, OK, Cancel, Help, Yes, No, Close, Abort, Retry, Ignore, All };

// Where the glyph sits relative to the caption (numbered as the skin reads it).
enum class ButtonLayout { GlyphLeft = 0, GlyphRight = 1, GlyphTop = 2, GlyphBottom = 3 };

class BitBtn : public Button {
 public:
  explicit BitBtn(Component* owner);
  ~BitBtn() override;
  std::wstring_view ClassName() const override { return L"TBitBtn"; }

  // The picture; changes made through it show after Invalidate.
  ui::Bitmap& Glyph() { return *glyph_; }
  void SetGlyph(const ui::Bitmap& glyph);
  // Removes the picture (an empty 0 x 0 bitmap stays).
  void ClearGlyph();
  int NumGlyphs() const { return num_glyphs_; }
  void SetNumGlyphs(int n);  // kept within 1..4
  ButtonLayout Layout() const { return layout_; }
  void SetLayout(ButtonLayout v);
  // Pixels between glyph and caption.
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  // Pixels from the edge to the glyph; -1 centres glyph and caption together.
  int Margin() const { return margin_; }
  void SetMargin(int v);

  // A stock kind sets its caption (unless a form file gave one), its modal
  // result and, for Cancel and No, makes the button a cancel button; set
  // Cancel afterwards to switch that off.
  BitBtnKind Kind() const { return kind_; }
  void SetKind(BitBtnKind kind);
  static const wchar_t* StockCaption(BitBtnKind kind);
  static ModalResult StockModalResult(BitBtnKind kind);

  // The glyph cell shown: 1 when disabled (with 2 or more cells), 2 while
  // held down (with 3 or more), otherwise 0.
  static int GlyphCell(int numGlyphs, bool enabled, bool down);

  // Draws the button as it is with the given owner-draw state (ODS_*).
  void DrawButton(Canvas& canvas, const RECT& r, UINT state);

  void Click() override;
  void WndProc(Message& msg) override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void EnabledChanged() override;
  void ScaleMetrics(int from, int to) override;

 private:
  std::unique_ptr<ui::Bitmap> glyph_;
  int num_glyphs_ = 1;
  ButtonLayout layout_ = ButtonLayout::GlyphLeft;
  int spacing_ = 4;
  int margin_ = -1;
  BitBtnKind kind_ = BitBtnKind::Custom;
};

}  // namespace qrl::ui
