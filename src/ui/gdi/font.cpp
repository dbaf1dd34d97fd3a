/*
 * Keeps the properties of a font and turns them into a GDI font on demand. A property setter
 * returns early when the value is already there; otherwise it stores the value and calls Changed,
 * which drops the handle and notifies the owner, and the next Handle call builds a font from
 * GetLogFont. The colour goes through ChangedKeepingHandle instead, since a LOGFONT holds no
 * colour. Height and DPI belong together: ScaleTo changes both and GetSize reads both.
 */
#include "ui/gdi/font.h"

#include <algorithm>
#include <cwchar>

#include "core/dpi_scale.h"

namespace qrl::ui {

// The minus sign makes a point size a character height: 8 points at 96 DPI are 10.67 pixels,
// rounded to 11 and returned as -11.
int FontHeightFromSize(int points, int dpi) { return -::MulDiv(points, dpi, 72); }
int FontSizeFromHeight(int height, int dpi) { return -::MulDiv(height, 72, dpi); }

void Font::SetName(const std::wstring& name) {
  if (name.empty() || name == name_) return;
  name_ = name;
  Changed();
}

void Font::SetHeight(int h) {
  if (h == height_) return;
  height_ = h;
  Changed();
}

int Font::GetSize() const { return FontSizeFromHeight(ScaleDpi(height_, kDesignDpi, pixels_per_inch_)); }

void Font::ScaleTo(int dpi) {
  if (dpi <= 0 || dpi == pixels_per_inch_) return;
  // The old DPI is the divisor here, so the height has to be scaled before pixels_per_inch_ is
  // overwritten.
  height_ = ScaleDpi(height_, dpi, pixels_per_inch_);
  pixels_per_inch_ = dpi;
  Changed();
}

void Font::SetStyle(FontStyles s) {
  s &= fsBold | fsItalic | fsUnderline | fsStrikeOut;
  if (s == style_) return;
  style_ = s;
  Changed();
}

void Font::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  // The colour is the text colour of each drawing, not part of the font.
  ChangedKeepingHandle();
}

void Font::SetCharset(std::uint8_t cs) {
  if (cs == charset_) return;
  charset_ = cs;
  Changed();
}

void Font::SetPitch(FontPitch p) {
  if (p == pitch_) return;
  pitch_ = p;
  Changed();
}

void Font::Assign(const Font& other) {
  if (&other == this) return;
  // Canvases take their control's font before every painting: the same font
  // keeps its handle instead of being made again each time.
  if (name_ == other.name_ && height_ == other.height_ && pixels_per_inch_ == other.pixels_per_inch_ &&
      style_ == other.style_ && charset_ == other.charset_ && pitch_ == other.pitch_) {
    SetColor(other.color_);
    return;
  }
  name_ = other.name_;
  height_ = other.height_;
  pixels_per_inch_ = other.pixels_per_inch_;
  style_ = other.style_;
  color_ = other.color_;
  charset_ = other.charset_;
  pitch_ = other.pitch_;
  Changed();
}

void Font::AssignLogFont(const LOGFONTW& lf) {
  // The length is bounded because a face name filling the whole array may have no terminating
  // null.
  std::wstring face(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
  if (!face.empty()) name_ = face;
  height_ = lf.lfHeight;
  // Weights collapse to two: 600 becomes regular, 700 and above bold, so GetLogFont can give back
  // another weight than came in.
  style_ = static_cast<FontStyles>((lf.lfWeight >= FW_BOLD ? fsBold : 0) | (lf.lfItalic ? fsItalic : 0) |
                                   (lf.lfUnderline ? fsUnderline : 0) | (lf.lfStrikeOut ? fsStrikeOut : 0));
  charset_ = lf.lfCharSet;
  switch (lf.lfPitchAndFamily & 0x03) {
    case FIXED_PITCH: pitch_ = FontPitch::Fixed; break;
    case VARIABLE_PITCH: pitch_ = FontPitch::Variable; break;
    default: pitch_ = FontPitch::Default; break;
  }
  Changed();
}

LOGFONTW Font::GetLogFont() const {
  LOGFONTW lf{};
  lf.lfHeight = height_;
  lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
  lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  switch (pitch_) {
    case FontPitch::Default: lf.lfPitchAndFamily = DEFAULT_PITCH; break;
    case FontPitch::Variable: lf.lfPitchAndFamily = VARIABLE_PITCH; break;
    case FontPitch::Fixed: lf.lfPitchAndFamily = FIXED_PITCH; break;
  }
  // Leaves room for the terminating null, so a name longer than 31 characters is cut.
  size_t n = std::min<size_t>(name_.size(), LF_FACESIZE - 1);
  std::wmemcpy(lf.lfFaceName, name_.data(), n);
  lf.lfFaceName[n] = L'\0';
  return lf;
}

HFONT Font::Handle() {
  if (!font_) {
    LOGFONTW lf = GetLogFont();
    font_.reset(::CreateFontIndirectW(&lf));
  }
  return font_.get();
}

}  // namespace qrl::ui
