// A text font: face name, height, style set, colour, character set, pitch.
// Its height is in pixels of its PixelsPerInch (96 until a form scales it to
// its display), so Size (points) and Height (pixels) are tied by 72 points =
// PixelsPerInch pixels; a negative height is the character height without
// internal leading, as in a LOGFONT.
#pragma once

#include "ui/gdi/color.h"
#include "ui/gdi/graphics_object.h"
#include "ui/handles.h"

#include <cstdint>
#include <string>

namespace qrl::ui {

// Style bits; the same order as the stored font record of the registry manager.
using FontStyles = std::uint8_t;
inline constexpr FontStyles fsBold = 1;
inline constexpr FontStyles fsItalic = 2;
inline constexpr FontStyles fsUnderline = 4;
inline constexpr FontStyles fsStrikeOut = 8;

enum class FontPitch : std::uint8_t { Default = 0, Variable = 1, Fixed = 2 };

// Pixel height (negative: character height) at dpi from points and back,
// rounded as MulDiv rounds.
int FontHeightFromSize(int points, int dpi = 96);
int FontSizeFromHeight(int height, int dpi = 96);

class Font : public GraphicsObject {
 public:
  Font() = default;
  ~Font() { ReleaseHandle(); }

  const std::wstring& GetName() const { return name_; }
  void SetName(const std::wstring& name);  // an empty name is ignored
  int GetHeight() const { return height_; }
  void SetHeight(int h);
  // The size in points, taken from the height at 96 DPI (which the sizes of
  // a form file are chosen at), so that a scaled font keeps its size.
  int GetSize() const;
  void SetSize(int points) { SetHeight(FontHeightFromSize(points, pixels_per_inch_)); }
  // The DPI the height is in pixels of.
  int PixelsPerInch() const { return pixels_per_inch_; }
  // Scales the height to dpi and keeps that as the font's DPI; nothing
  // happens when the font is at dpi already.
  void ScaleTo(int dpi);
  FontStyles GetStyle() const { return style_; }
  void SetStyle(FontStyles s);
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  std::uint8_t GetCharset() const { return charset_; }
  void SetCharset(std::uint8_t cs);
  FontPitch GetPitch() const { return pitch_; }
  void SetPitch(FontPitch p);

  // Copies every property from `other`, its DPI included, with one change
  // notification.
  void Assign(const Font& other);
  // Takes face, height, style, charset and pitch from a LOGFONT (colour kept).
  void AssignLogFont(const LOGFONTW& lf);
  LOGFONTW GetLogFont() const;

  // The GDI font, created on first use and again after any change.
  HFONT Handle();

 private:
  void DropHandle() override { font_.reset(); }

  std::wstring name_ = L"Tahoma";
  int height_ = -11;  // 8 points
  int pixels_per_inch_ = 96;
  FontStyles style_ = 0;
  Color color_ = clWindowText;
  std::uint8_t charset_ = DEFAULT_CHARSET;
  FontPitch pitch_ = FontPitch::Default;
  UniqueFont font_;
};

}  // namespace qrl::ui
