/*
 * Keeps a control's bounds, text, colour, font and visibility, and carries each change to whoever
 * depends on it. Setters store the value first, then call a virtual hook, and several also send a
 * CM_ message through WindowProc so that replaced window methods see it. Painting and layout
 * requests climb to the parent, while colour and font come down from it as long as the parent
 * flags are set. Anchoring works from a remembered origin, which must be taken anew after each
 * deliberate move.
 */
#include "ui/control.h"

#include <algorithm>

#include "core/dpi_scale.h"
#include "ui/form.h"
#include "ui/gdi/font.h"
#include "ui/screen.h"
#include "ui/win_control.h"

namespace qrl::ui {

// GetKeyState sets the high bit of its SHORT while a key is down, hence the tests for a negative
// value.
ShiftState KeyboardShiftState() {
  ShiftState s = 0;
  if (::GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (::GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (::GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  return s;
}

Control::Control(Component* owner)
    : Component(owner), font_(std::make_unique<ui::Font>()) {
  WindowProc = WndMethod::Of<Control, &Control::WndProc>(this);
  font_->Assign(GetScreen().DefaultFont());
  // Installed after the first Assign, so that copying the default font neither clears parent_font_
  // nor calls FontChanged.
  font_->SetOnChange([this] {
    if (!assigning_parent_font_) parent_font_ = false;
    FontChanged();
  });
}

Control::~Control() {
  // Watchers hear first, while the parent link still stands. The base destructor calls
  // BeginDestroy again and finds no watchers from this round left.
  BeginDestroy();
  if (parent_) parent_->RemoveControl(this);
  parent_ = nullptr;
}

// Runs synchronously. Result starts at 0, which is what the caller gets when no handler sets it.
LRESULT Control::Perform(UINT msg, WPARAM wparam, LPARAM lparam) {
  Message m{msg, wparam, lparam, 0};
  WindowProc(m);
  return m.Result;
}

// The old parent lets go before the new one takes the control. The anchor origin is taken only
// after insertion, because it needs the new parent's client size.
void Control::SetParent(WinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw std::logic_error("a control cannot be its own parent");
  if (parent_) parent_->RemoveControl(this);
  parent_ = nullptr;
  if (parent) {
    parent->InsertControl(this);
    if (parent_color_) ParentColorChanged();
    if (parent_font_) ParentFontChanged();
    RememberAnchorOrigin();
    RequestParentRealign();
  }
}

// Only the topmost control of the parent chain is tested, so the result is null when that one is
// no form.
Form* Control::ParentForm() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<Form*>(const_cast<Control*>(c));
}

void Control::SetBounds(int left, int top, int width, int height) {
  SetBoundsInternal(left, top, width, height);
  if (!setting_bounds_internally_) RememberAnchorOrigin();
}

// Negative sizes become 0, and unchanged bounds return before any repaint or hook. A changed size
// also realigns the children of a windowed control.
void Control::SetBoundsInternal(int left, int top, int width, int height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  bool sized = width != width_ || height != height_;
  if (parent_ && visible_) Invalidate();  // the old place
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
  if (parent_ && visible_) Invalidate();
  // The flag is up while anchors or DPI scaling move the control, which keeps those moves from
  // starting another layout of the parent.
  if (align_ != ControlAlign::None && !setting_bounds_internally_) RequestParentRealign();
  if (sized) {
    if (auto* wc = dynamic_cast<WinControl*>(this)) wc->Realign();
  }
}

RECT Control::ClientRect() const { return {0, 0, width_, height_}; }
int Control::ClientWidth() const {
  RECT r = ClientRect();
  return r.right - r.left;
}
int Control::ClientHeight() const {
  RECT r = ClientRect();
  return r.bottom - r.top;
}
// Adds the wanted change of the client area to the outer size. With width 200 and client width
// 184, asking for 300 gives 200 + 300 - 184 = 316.
void Control::SetClientSize(int width, int height) {
  RECT r = ClientRect();
  SetBounds(left_, top_, width_ + width - (r.right - r.left), height_ + height - (r.bottom - r.top));
}

// A control with a window asks the system; others add their position to the parent's origin. At
// (10, 20) on a parent whose origin is (300, 400) the result is (310, 420).
POINT Control::ClientOrigin() const {
  if (auto* wc = dynamic_cast<const WinControl*>(this); wc && wc->HandleAllocated()) {
    POINT p{0, 0};
    ::ClientToScreen(const_cast<WinControl*>(wc)->Handle(), &p);
    return p;
  }
  if (!parent_) return {left_, top_};
  POINT p = parent_->ClientOrigin();
  return {p.x + left_, p.y + top_};
}
POINT Control::ClientToScreen(POINT p) const {
  POINT o = ClientOrigin();
  return {p.x + o.x, p.y + o.y};
}
POINT Control::ScreenToClient(POINT p) const {
  POINT o = ClientOrigin();
  return {p.x - o.x, p.y - o.y};
}

void Control::SetAlign(ControlAlign align) {
  if (align == align_) return;
  align_ = align;
  if (align == ControlAlign::Client || align == ControlAlign::Top || align == ControlAlign::Bottom)
    anchors_ = akLeft | akTop | akRight | (align == ControlAlign::Client || align == ControlAlign::Bottom ? akBottom : 0);
  RequestParentRealign();
}

void Control::SetAnchors(AnchorSet anchors) {
  anchors_ = anchors;
  RememberAnchorOrigin();
}

// Without a parent there is no size to measure against, so an earlier origin stays as it is.
void Control::RememberAnchorOrigin() {
  if (!parent_) return;
  anchor_origin_ = BoundsRect();
  anchor_parent_size_ = {parent_->ClientWidth(), parent_->ClientHeight()};
  anchor_origin_set_ = true;
}

// Works from the remembered origin, not the current bounds, so halved differences do not add up
// over many resizes. Take left 10, width 100 and a parent grown from 300 to 340: left and right
// anchors give width 140, right alone gives left 50, neither gives left 30.
void Control::ApplyAnchors(int parentWidth, int parentHeight) {
  if (align_ != ControlAlign::None || !anchor_origin_set_) return;
  int dw = parentWidth - anchor_parent_size_.cx;
  int dh = parentHeight - anchor_parent_size_.cy;
  RECT r = anchor_origin_;
  int w = r.right - r.left, h = r.bottom - r.top;
  int l = r.left, t = r.top;
  if (anchors_ & akRight) {
    if (anchors_ & akLeft) w += dw;
    else l += dw;
  } else if (!(anchors_ & akLeft)) {
    l += dw / 2;  // neither edge: keep the centre
  }
  if (anchors_ & akBottom) {
    if (anchors_ & akTop) h += dh;
    else t += dh;
  } else if (!(anchors_ & akTop)) {
    t += dh / 2;
  }
  setting_bounds_internally_ = true;
  SetBoundsInternal(l, t, w, h);
  setting_bounds_internally_ = false;
}

void Control::RequestParentRealign() {
  if (parent_) parent_->Realign();
}

// The repaint is requested while visible_ is true both times: before hiding and after showing.
void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (!visible) Invalidate();
  visible_ = visible;
  VisibleChanged();
  if (visible) Invalidate();
  if (align_ != ControlAlign::None) RequestParentRealign();
}

void Control::VisibleChanged() {}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  EnabledChanged();
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void Control::EnabledChanged() { Invalidate(); }

// The comparison uses the normalised text, so input that normalises to the present text raises no
// change.
void Control::SetText(const std::wstring& given) {
  const std::wstring text = NormalizeText(given);
  if (text == Text()) return;
  text_ = text;
  if (auto* wc = dynamic_cast<WinControl*>(this); wc && wc->HandleAllocated())
    ::SetWindowTextW(wc->Handle(), text.c_str());
  TextChanged();
  Perform(CM_TEXTCHANGED, 0, 0);
}

// Setting a colour explicitly ends following the parent, even when the colour is the same.
void Control::SetColor(Color color) {
  if (color == color_) {
    parent_color_ = false;
    return;
  }
  color_ = color;
  parent_color_ = false;
  ColorChanged();
}

void Control::ColorChanged() {
  Invalidate();
  Perform(CM_COLORCHANGED, 0, 0);
}

void Control::SetParentColor(bool v) {
  parent_color_ = v;
  if (v && parent_) ParentColorChanged();
}

void Control::ParentColorChanged() {
  if (parent_color_ && parent_ && color_ != parent_->GetColor()) {
    // Stored directly, because SetColor would clear parent_color_.
    color_ = parent_->GetColor();
    ColorChanged();
    // ColorChanged runs overrides and message handlers. If one of them calls SetColor the flag is
    // cleared, so it is set again here.
    parent_color_ = true;
  }
}

ui::Font& Control::GetFont() { return *font_; }

void Control::SetParentFont(bool v) {
  parent_font_ = v;
  if (v && parent_) ParentFontChanged();
}

void Control::ParentFontChanged() {
  if (!parent_font_ || !parent_) return;
  // Tells the font's change callback that this change comes from the parent; otherwise it would
  // clear parent_font_.
  assigning_parent_font_ = true;
  font_->Assign(parent_->GetFont());
  assigning_parent_font_ = false;
}

void Control::FontChanged() {
  Invalidate();
  Perform(CM_FONTCHANGED, 0, 0);
}

void Control::Invalidate() {
  if (parent_) parent_->Invalidate();
}

void Control::Repaint() {
  if (parent_) parent_->Repaint();
}

// Climbs to the nearest control that has a window handle and updates that window; without one
// nothing happens.
void Control::Update() {
  if (auto* wc = dynamic_cast<WinControl*>(this); wc && wc->HandleAllocated())
    ::UpdateWindow(wc->Handle());
  else if (parent_)
    parent_->Update();
}

void Control::Click() {
  if (OnClick) OnClick(this);
}

// The first single "&" decides, and one at the very end counts for nothing. In "Save && &Exit" the
// pair is skipped and E is compared, so 'e' matches.
bool Control::IsAccel(wchar_t ch, std::wstring_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;  // "&&" is a plain ampersand
      continue;
    }
    wchar_t a[2] = {caption[i + 1], 0}, b[2] = {ch, 0};
    ::CharUpperW(a);
    ::CharUpperW(b);
    return a[0] == b[0];
  }
  return false;
}

// Parent values are taken again once loading is over, and the anchors start from the bounds then
// in place.
void Control::Loaded() {
  Component::Loaded();
  if (parent_color_) ParentColorChanged();
  if (parent_font_) ParentFontChanged();
  RememberAnchorOrigin();
}

// Width and height come from the scaled edges. From 96 to 120 DPI, edges 4 and 12 become 5 and 15,
// and a neighbour starting at 12 also lands on 15.
void Control::ScaleBounds(int from, int to) {
  const RECT b = BoundsRect();
  const int l = ScaleDpi(b.left, to, from), t = ScaleDpi(b.top, to, from);
  setting_bounds_internally_ = true;
  SetBoundsInternal(l, t, ScaleDpi(b.right, to, from) - l, ScaleDpi(b.bottom, to, from) - t);
  setting_bounds_internally_ = false;
}

void Control::ScaleForDpi(int from, int to) {
  if (from == to) return;
  ScaleBounds(from, to);
  // A parent font follows the parent's, scaled there.
  if (!parent_font_ || !parent_) font_->ScaleTo(to);
  ScaleMetrics(from, to);
  // Comes last: with the old origin, the next ApplyAnchors would bring back the unscaled bounds.
  RememberAnchorOrigin();
}

void Control::HandleMouseEnterLeave(Message& msg) {
  if (msg.Msg == CM_MOUSEENTER) mouse_in_ = true;
  if (msg.Msg == CM_MOUSELEAVE) mouse_in_ = false;
}

void Control::WndProc(Message& msg) {
  switch (msg.Msg) {
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      break;
    case CM_PARENTFONTCHANGED:
      ParentFontChanged();
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      HandleMouseEnterLeave(msg);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      // The casts to short keep the sign: a low word of 0xFFFB is x = -5, left of the client area.
      int x = static_cast<short>(LOWORD(msg.LParam)), y = static_cast<short>(HIWORD(msg.LParam));
      MouseButton b = (msg.Msg == WM_LBUTTONDOWN || msg.Msg == WM_LBUTTONUP) ? MouseButton::Left
                                                                                : MouseButton::Right;
      ShiftState s = KeyboardShiftState();
      if ((msg.Msg == WM_LBUTTONDOWN || msg.Msg == WM_RBUTTONDOWN) && OnMouseDown)
        OnMouseDown(this, b, s, x, y);
      if ((msg.Msg == WM_LBUTTONUP || msg.Msg == WM_RBUTTONUP) && OnMouseUp) OnMouseUp(this, b, s, x, y);
      break;
    }
    case WM_MOUSEMOVE:
      if (OnMouseMove)
        OnMouseMove(this, KeyboardShiftState(), static_cast<short>(LOWORD(msg.LParam)),
                    static_cast<short>(HIWORD(msg.LParam)));
      break;
    default:
      break;
  }
  // Each case above breaks out to here, so messages already handled reach DefaultHandler too.
  DefaultHandler(msg);
}

void Control::DefaultHandler(Message& msg) {
  switch (msg.Msg) {
    case WM_GETTEXTLENGTH:
      msg.Result = static_cast<LRESULT>(text_.size());
      break;
    default:
      break;
  }
}

}  // namespace qrl::ui
