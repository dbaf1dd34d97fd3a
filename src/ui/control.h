// Control: a component with a place on a parent, a size, a caption, a colour
// and a font. Windowed controls (WinControl) own a real window; graphic
// controls (GraphicControl) are painted by their parent.
//
// Every control receives its messages through the public WindowProc member,
// which by default calls the virtual WndProc. Whoever wants to watch or alter
// a control's messages replaces WindowProc and passes the messages on to the
// previous value.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ui/component.h"
#include "ui/events.h"
#include "ui/gdi/color.h"
#include "ui/gdi/font.h"
#include "ui/messages.h"

namespace qrl::ui {


class WinControl;
class Form;

enum class ControlAlign { None, Top, Bottom, Left, Right, Client };

// Anchors: which parent edges a control keeps its distance to.
using AnchorSet = unsigned;
inline constexpr AnchorSet akLeft = 1;
inline constexpr AnchorSet akTop = 2;
inline constexpr AnchorSet akRight = 4;
inline constexpr AnchorSet akBottom = 8;

enum class Alignment { LeftJustify, RightJustify, Center };

class Control : public Component {
 public:
  explicit Control(Component* owner);
  ~Control() override;
  std::wstring_view ClassName() const override { return L"TControl"; }

  // The replaceable window method; see the file comment.
  WndMethod WindowProc;
  // Sends a message straight through WindowProc and returns its Result.
  LRESULT Perform(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);

  WinControl* Parent() const { return parent_; }
  virtual void SetParent(WinControl* parent);
  // The form this control sits on (itself for a form); null when none.
  Form* ParentForm() const;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  RECT BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  void SetBoundsRect(const RECT& r) { SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); }
  // Position relative to the parent's client area (screen for a form).
  virtual void SetBounds(int left, int top, int width, int height);

  // Client area in the control's own coordinates.
  virtual RECT ClientRect() const;
  int ClientWidth() const;
  int ClientHeight() const;
  virtual void SetClientSize(int width, int height);
  void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
  void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }
  // Coordinate helpers.
  POINT ClientOrigin() const;  // screen position of the client area's top-left
  POINT ClientToScreen(POINT p) const;
  POINT ScreenToClient(POINT p) const;

  ControlAlign Align() const { return align_; }
  void SetAlign(ControlAlign align);
  AnchorSet Anchors() const { return anchors_; }
  void SetAnchors(AnchorSet anchors);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and along the whole parent chain.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Caption and Text are the same string (as for the standard controls).
  virtual std::wstring Text() const { return text_; }
  void SetText(const std::wstring& text);
  std::wstring Caption() const { return Text(); }
  void SetCaption(const std::wstring& text) { SetText(text); }

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool v);

  ui::Font& GetFont();
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool v);

  // Painting requests.
  virtual void Invalidate();
  virtual void Repaint();
  void Update();

  // Events.
  NotifyEvent OnClick;
  MouseEvent OnMouseDown;
  MouseEvent OnMouseUp;
  MouseMoveEvent OnMouseMove;
  virtual void Click();

  // True while the mouse is inside the control (between CM_MOUSEENTER and
  // CM_MOUSELEAVE).
  bool MouseInControl() const { return mouse_in_; }

  // The window method WindowProc points to by default.
  virtual void WndProc(Message& msg);
  // Where messages end that no handler took.
  virtual void DefaultHandler(Message& msg);

  // Accelerator test: the caption's "&" letter is ch (case-insensitive).
  static bool IsAccel(wchar_t ch, std::wstring_view caption);

  void Loaded() override;

  // Scales the control from the DPI its values are in (`from`) to `to`: its
  // bounds, its own font and the metrics of its kind (ScaleMetrics); a
  // windowed control's children follow. Anchors and alignment move nothing
  // meanwhile; they keep the scaled places as their new origin.
  virtual void ScaleForDpi(int from, int to);

 protected:
  // Scales the bounds, each edge on its own so that neighbours that touch
  // still touch.
  virtual void ScaleBounds(int from, int to);
  // Scales what a control kind keeps in pixels besides its bounds (border
  // widths, item heights, spacings).
  virtual void ScaleMetrics(int /*from*/, int /*to*/) {}
  // Hooks for derived classes.
  virtual void BoundsChanged() {}
  // The text as the control keeps it, for every SetText.
  virtual std::wstring NormalizeText(const std::wstring& text) const { return text; }
  virtual void TextChanged() {}
  virtual void ColorChanged();
  virtual void FontChanged();
  virtual void EnabledChanged();
  virtual void VisibleChanged();
  // Called by the parent when its client area changed size: re-applies the
  // anchors of a control that is not aligned.
  friend class WinControl;
  void ApplyAnchors(int parentWidth, int parentHeight);
  void RememberAnchorOrigin();
  // Sets the bounds without touching the anchor origin (alignment, anchoring).
  void SetBoundsInternal(int left, int top, int width, int height);
  void RequestParentRealign();
  void HandleMouseEnterLeave(Message& msg);

  WinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::wstring text_;
  bool mouse_in_ = false;

 private:
  void ParentColorChanged();
  void ParentFontChanged();

  ControlAlign align_ = ControlAlign::None;
  AnchorSet anchors_ = akLeft | akTop;
  RECT anchor_origin_{};       // bounds when the anchors were last taken
  SIZE anchor_parent_size_{};  // the parent's client size at that time
  bool anchor_origin_set_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  Color color_ = 0xFF00000F;  // button face
  bool parent_color_ = false;
  std::unique_ptr<ui::Font> font_;
  bool parent_font_ = true;
  bool assigning_parent_font_ = false;
  bool setting_bounds_internally_ = false;
};

}  // namespace qrl::ui
