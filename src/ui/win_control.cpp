/*
 * Ties a control object to a Win32 window and runs its messages, children, layout and focus. A
 * window property leads from the handle back to the object; StaticWndProc uses it to hand messages
 * to WindowProc, and DefaultHandler passes the system's messages on to the window's previous
 * procedure. Windows are made on demand: Handle calls CreateWnd, which needs the parent's window
 * first and makes the children's afterwards. While no window exists, text and bounds live in
 * fields. Loops that notify children run over a copy of controls_, since a handler may add or
 * remove controls.
 */
#include "ui/win_control.h"

#include <algorithm>
#include <stdexcept>

#include "core/dpi_scale.h"
#include "ui/application.h"
#include "ui/common_controls.h"
#include "ui/form.h"
#include "ui/gdi/color.h"
#include "ui/gdi/font.h"
#include "ui/graphic_control.h"

namespace qrl::ui {

namespace {

// The window property that leads from a window to its object.
ATOM PropAtom() {
  static ATOM atom = ::GlobalAddAtomW(L"QrlUiControl");
  return atom;
}
const wchar_t* PropKey() { return reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(PropAtom())); }

// Each block is 0x400 wide, as is the system's range below WM_USER, so a reflected message fits
// in: WM_COMMAND (0x111) lands at CN_BASE + 0x111.
bool IsFrameworkMessage(UINT msg) {
  return (msg >= CM_BASE && msg < CM_BASE + 0x400) || (msg >= CN_BASE && msg < CN_BASE + 0x400);
}

// Ids do not repeat among the program's controls, which lets ReflectToChild find a child by id
// alone for WM_MEASUREITEM.
UINT_PTR NextChildId() {
  static UINT_PTR id = 100;
  return ++id;
}

}  // namespace

WinControl::WinControl(Component* owner) : Control(owner) {}

WinControl::~WinControl() {
  BeginDestroy();
  // Children leave with their windows; each dies through its own owner.
  while (!controls_.empty()) LeaveWithParent(controls_.back());
  // Last, because DestroyWindow takes the child windows with it, and their text is saved only by
  // their own DestroyHandle.
  DestroyHandle();
}

void WinControl::LeaveWithParent(Control* child) {
  // As SetParent(nullptr) does, without laying out a parent that is going.
  auto* wc = dynamic_cast<WinControl*>(child);
  if (wc && !dynamic_cast<Form*>(wc)) wc->DestroyHandle();
  RemoveControl(child);
}

HWND WinControl::Handle() {
  if (!handle_) CreateWnd();
  return handle_;
}

WinControl* WinControl::FromHandle(HWND wnd) {
  if (!wnd) return nullptr;
  return static_cast<WinControl*>(::GetPropW(wnd, PropKey()));
}

// Climbs to the nearest window that has an object, so a window inside a standard control, such as
// the edit field of a combo box, leads to that control.
WinControl* WinControl::FindControl(HWND wnd) {
  while (wnd) {
    if (WinControl* c = FromHandle(wnd)) return c;
    wnd = ::GetParent(wnd);
  }
  return nullptr;
}

void WinControl::RegisterOwnClass(const CreateParams& params) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  // A class is registered once per name, so the first control to use a name settles the class
  // style for the rest.
  if (::GetClassInfoExW(inst, params.WinClassName.c_str(), &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = params.ClassStyle;
  wc.lpfnWndProc = &StaticWndProc;
  wc.hInstance = inst;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = params.WinClassName.c_str();
  if (!::RegisterClassExW(&wc)) throw std::runtime_error("window class could not be registered");
}

void WinControl::MakeWindowStyle(WindowStyle& s) const {
  s.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (Visible()) s.Style |= WS_VISIBLE;
  if (!Enabled()) s.Style |= WS_DISABLED;
  if (tab_stop_) s.Style |= WS_TABSTOP;
}

void WinControl::MakeCreateParams(CreateParams& p) {
  p.WinClassName = L"QrlControl";
  p.OwnClass = true;
  p.Caption = text_;
  WindowStyle style;
  MakeWindowStyle(style);
  p.Style = style.Style;
  p.ExStyle = style.ExStyle;
  p.X = left_;
  p.Y = top_;
  p.Width = width_;
  p.Height = height_;
}

// Creates the window, then those of the windowed children, then lays them out. The order matters:
// a child window needs its parent's handle, and Realign needs the real client area.
void WinControl::CreateWnd() {
  CreateParams p;
  MakeCreateParams(p);
  HMENU id = nullptr;
  if (p.Style & WS_CHILD) {
    if (!parent_) throw std::logic_error("a windowed control needs a parent before its window exists");
    if (!p.WndParent) p.WndParent = parent_->Handle();
    // Creating the parent's window creates ours too.
    if (handle_) return;
    id = reinterpret_cast<HMENU>(NextChildId());
  }
  if (p.OwnClass) RegisterOwnClass(p);
  if (p.CommonControlClasses) CommonControls(p.CommonControlClasses);
  // For an own class, StaticWndProc receives this pointer in WM_NCCREATE and sets handle_ before
  // the call returns. A standard class runs its own procedure until the branch below takes over.
  HWND wnd = ::CreateWindowExW(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y,
                               p.Width, p.Height, p.WndParent, id, ::GetModuleHandleW(nullptr), this);
  if (!wnd) throw std::runtime_error("a window could not be created");
  if (!p.OwnClass) {
    // A standard class: take its messages, keep its procedure for the rest.
    handle_ = wnd;
    ::SetPropW(wnd, PropKey(), this);
    // The property has to be there first, because StaticWndProc sends the messages of a window
    // without one to DefWindowProcW instead of the control's own procedure.
    default_proc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticWndProc)));
  }
  ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont().Handle()), FALSE);
  HandleCreated();
  for (Control* c : std::vector<Control*>(controls_))
    if (auto* wc = dynamic_cast<WinControl*>(c); wc && !wc->handle_) wc->CreateWnd();
  Realign();
}

void WinControl::DestroyHandle() {
  if (!handle_) return;
  text_ = Text();  // keep what was typed for a new window
  HandleDestroying();
  ::DestroyWindow(handle_);
  handle_ = nullptr;
}

void WinControl::DestroyWnd() { DestroyHandle(); }

void WinControl::RecreateWnd() {
  if (!handle_) return;
  // Set only while the old window goes, so code that runs during the destruction can tell a
  // rebuild from an end.
  recreating_ = true;
  DestroyWnd();
  recreating_ = false;
  CreateWnd();
}

LRESULT CALLBACK WinControl::StaticWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WinControl* self = FromHandle(wnd);
  if (!self) {
    if (msg == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
      self = static_cast<WinControl*>(cs->lpCreateParams);
      if (self) {
        self->handle_ = wnd;
        self->default_proc_ = &::DefWindowProcW;
        ::SetPropW(wnd, PropKey(), self);
      }
    }
    // Messages that arrive before WM_NCCREATE have no object to go to yet.
    if (!self) return ::DefWindowProcW(wnd, msg, wparam, lparam);
  }
  Message m{msg, wparam, lparam, 0};
  try {
    self->WindowProc(m);
  } catch (...) {
    // Nothing may cross into the system's code.
    GetApplication().HandleCurrentException();
  }
  // WM_NCDESTROY is the last message of a window, so the link is undone here, which also covers a
  // window destroyed along with its parent. With handle_ null, Handle can create a new one.
  if (msg == WM_NCDESTROY) {
    ::RemovePropW(wnd, PropKey());
    if (self->default_proc_ && self->default_proc_ != &::DefWindowProcW)
      ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->default_proc_));
    if (self->handle_ == wnd) self->handle_ = nullptr;
  }
  return m.Result;
}

// Framework messages stay inside the framework, since a window procedure of the system does not
// know them. Others go to the procedure the window had before, which is DefWindowProcW for an own
// class.
void WinControl::DefaultHandler(Message& msg) {
  if (IsFrameworkMessage(msg.Msg)) {
    switch (msg.Msg) {
      case CN_CTLCOLORBTN:
      case CN_CTLCOLOREDIT:
      case CN_CTLCOLORLISTBOX:
      case CN_CTLCOLORSTATIC:
      case CN_CTLCOLORSCROLLBAR:
      case CN_CTLCOLORDLG:
      case CN_CTLCOLORMSGBOX: {
        HDC dc = reinterpret_cast<HDC>(msg.WParam);
        ::SetTextColor(dc, ColorToRGB(GetFont().GetColor()));
        ::SetBkColor(dc, ColorToRGB(GetColor()));
        // The reply to a colour request is the background brush. The system does not free it, so
        // ColorBrush keeps it and hands out the same one until the colour changes.
        msg.Result = reinterpret_cast<LRESULT>(ColorBrush());
        break;
      }
      default:
        Control::DefaultHandler(msg);
        break;
    }
    return;
  }
  if (handle_ && default_proc_) {
    msg.Result = ::CallWindowProcW(default_proc_, handle_, msg.Msg, msg.WParam, msg.LParam);
  } else {
    Control::DefaultHandler(msg);
  }
}

HBRUSH WinControl::ColorBrush() {
  if (!brush_ || brush_color_ != GetColor()) {
    brush_.reset(::CreateSolidBrush(ColorToRGB(GetColor())));
    brush_color_ = GetColor();
  }
  return brush_.get();
}

// Windows sends a control's notifications to its parent. This passes them back to the control they
// came from as CN_BASE plus the message number. It returns false when the sender has no object, as
// for menu commands, whose LParam is null.
bool WinControl::ReflectToChild(Message& msg) {
  HWND child = nullptr;
  switch (msg.Msg) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(msg.LParam);
      break;
    case WM_NOTIFY:
      child = reinterpret_cast<NMHDR*>(msg.LParam)->hwndFrom;
      break;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(msg.LParam);
      if (dis->CtlType != ODT_MENU) child = dis->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(msg.LParam);
      if (mis->CtlType != ODT_MENU && handle_) child = ::GetDlgItem(handle_, static_cast<int>(mis->CtlID));
      break;
    }
    default:  // WM_CTLCOLOR*
      child = reinterpret_cast<HWND>(msg.LParam);
      break;
  }
  WinControl* target = FromHandle(child);
  if (!target || target == this) return false;
  msg.Result = target->Perform(CN_BASE + msg.Msg, msg.WParam, msg.LParam);
  return true;
}

Control* WinControl::ControlAtPos(POINT p, bool allowDisabled) const {
  // From the back, since PaintControls draws later controls over earlier ones. Windowed children
  // are passed over because the system sends them their mouse messages directly.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = *it;
    if (dynamic_cast<WinControl*>(c)) continue;
    if (!c->Visible() || (!c->Enabled() && !allowDisabled)) continue;
    RECT r = c->BoundsRect();
    if (::PtInRect(&r, p)) return c;
  }
  return nullptr;
}

void WinControl::MouseForGraphic(Message& msg) {
  // The casts keep the sign: with the mouse captured, a point left of the window arrives as 0xFFFB
  // and must read as -5, not 65531.
  POINT p{static_cast<short>(LOWORD(msg.LParam)), static_cast<short>(HIWORD(msg.LParam))};
  // From button down to button up the same control gets the mouse, wherever the pointer is.
  Control* target = capture_graphic_ ? capture_graphic_ : ControlAtPos(p);
  if (msg.Msg == WM_MOUSEMOVE && target != mouse_graphic_ && !capture_graphic_) {
    if (mouse_graphic_) mouse_graphic_->Perform(CM_MOUSELEAVE);
    mouse_graphic_ = target;
    if (target) target->Perform(CM_MOUSEENTER);
  }
  if (!target) return;
  if (msg.Msg == WM_LBUTTONDOWN || msg.Msg == WM_LBUTTONDBLCLK) {
    capture_graphic_ = target;
    ::SetCapture(handle_);
  }
  // Into the control's own coordinates: x 50 over a control at left 30 becomes 20.
  LPARAM local = MAKELPARAM(p.x - target->Left(), p.y - target->Top());
  target->Perform(msg.Msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg.Msg, msg.WParam, local);
  if (msg.Msg == WM_LBUTTONUP) {
    capture_graphic_ = nullptr;
    ::ReleaseCapture();
  }
}

void WinControl::WndProc(Message& msg) {
  switch (msg.Msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
      if (ReflectToChild(msg)) return;
      break;
    case WM_SETFOCUS:
      if (Form* f = ParentForm(); f && f != this) f->SetActiveControl(this);
      Perform(CM_ENTER);
      if (OnEnter) OnEnter(this);
      break;
    case WM_KILLFOCUS: {
      // Only a move within the same form counts as leaving the control.
      WinControl* to = FindControl(reinterpret_cast<HWND>(msg.WParam));
      if (to && to->ParentForm() == ParentForm()) {
        Perform(CM_EXIT);
        if (OnExit) OnExit(this);
      }
      break;
    }
    case WM_MOUSEMOVE:
      if (!mouse_in_ && handle_) {
        // Windows sends one WM_MOUSELEAVE per request, so it has to be asked for again on a new
        // entry.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, handle_, 0};
        ::TrackMouseEvent(&tme);
        Perform(CM_MOUSEENTER);
      }
      // mouse_graphic_ counts too: when the pointer moves from a graphic control to bare
      // background, that control still has to get its leave message.
      if (!controls_.empty() && (capture_graphic_ || mouse_graphic_ || ControlAtPos(
                                     {static_cast<short>(LOWORD(msg.LParam)), static_cast<short>(HIWORD(msg.LParam))}))) {
        MouseForGraphic(msg);
      }
      break;
    case WM_MOUSELEAVE:
      if (mouse_graphic_ && !capture_graphic_) {
        mouse_graphic_->Perform(CM_MOUSELEAVE);
        mouse_graphic_ = nullptr;
      }
      if (mouse_in_) Perform(CM_MOUSELEAVE);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
      POINT p{static_cast<short>(LOWORD(msg.LParam)), static_cast<short>(HIWORD(msg.LParam))};
      if (capture_graphic_ || (!controls_.empty() && ControlAtPos(p))) {
        MouseForGraphic(msg);
        // The click belongs to the graphic control, so this control must not act on it as well.
        return;
      }
      break;
    }
    case WM_WINDOWPOSCHANGED:
      // The default procedure comes first, as it turns this message into WM_MOVE and WM_SIZE. Then
      // the fields take over the new bounds.
      DefaultHandler(msg);
      UpdateBoundsFromWindow();
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      KeyEvent& ev = (msg.Msg == WM_KEYDOWN || msg.Msg == WM_SYSKEYDOWN) ? OnKeyDown : OnKeyUp;
      if (ev) {
        WORD key = static_cast<WORD>(msg.WParam);
        ev(this, key, KeyboardShiftState());
        // The handler can change the key: 0 swallows it, another value replaces it. OnKeyPress
        // works the same way below.
        if (key == 0) return;
        msg.WParam = key;
      }
      break;
    }
    case WM_CHAR:
      if (OnKeyPress) {
        wchar_t ch = static_cast<wchar_t>(msg.WParam);
        OnKeyPress(this, ch);
        if (ch == 0) return;
        msg.WParam = ch;
      }
      break;
    default:
      break;
  }
  Control::WndProc(msg);
}

void WinControl::UpdateBoundsFromWindow() {
  // A minimized window reports a placeholder position that must not overwrite the real bounds.
  if (!handle_ || ::IsIconic(handle_)) return;
  RECT r;
  ::GetWindowRect(handle_, &r);
  // GetWindowRect gives screen coordinates, while a child's bounds count from its parent's client
  // area.
  if (::GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD)
    ::MapWindowPoints(nullptr, ::GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
  // Stops BoundsChanged from sending the same bounds back to the window.
  updating_from_window_ = true;
  SetBoundsInternal(r.left, r.top, r.right - r.left, r.bottom - r.top);
  updating_from_window_ = false;
}

void WinControl::BoundsChanged() {
  if (handle_ && !updating_from_window_)
    ::SetWindowPos(handle_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WinControl::ClientRect() const {
  if (handle_) {
    RECT r;
    ::GetClientRect(handle_, &r);
    return r;
  }
  // Before the window exists: the frame its styles will give it.
  WindowStyle s;
  MakeWindowStyle(s);
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, s.Style & ~(WS_CHILD | WS_VISIBLE), FALSE, s.ExStyle);
  // An empty rectangle adjusted for the styles is just the frame: with -1, -1, 1, 1 a width of 100
  // leaves 98 inside. A control smaller than its frame gives 0.
  return {0, 0, std::max(0L, width_ - (frame.right - frame.left)),
          std::max(0L, height_ - (frame.bottom - frame.top))};
}

std::wstring WinControl::Text() const {
  if (!handle_) return text_;
  int n = ::GetWindowTextLengthW(handle_);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  n = ::GetWindowTextW(handle_, s.data(), n + 1);
  // The length reported beforehand can be too high, so the string is cut to what was really
  // copied.
  s.resize(static_cast<size_t>(std::max(n, 0)));
  return s;
}

void WinControl::SetParent(WinControl* parent) {
  if (parent == Parent()) return;
  // The window hangs below the old parent's, so it is dropped, and its text kept, before the
  // parent changes. A form keeps its window.
  if (handle_ && !dynamic_cast<Form*>(this)) DestroyHandle();
  Control::SetParent(parent);
  if (parent && parent->HandleAllocated() && !parent->Loading()) CreateWnd();
}

void WinControl::InsertControl(Control* control) {
  controls_.push_back(control);
  control->parent_ = this;
  if (auto* wc = dynamic_cast<WinControl*>(control)) tab_list_.push_back(wc);
  if (!dynamic_cast<WinControl*>(control)) control->Invalidate();
}

void WinControl::RemoveControl(Control* control) {
  // Before parent_ is cleared: a graphic control has no window of its own and is drawn on its
  // parent's.
  if (!dynamic_cast<WinControl*>(control)) control->Invalidate();
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), control), tab_list_.end());
  // Both pointers would otherwise outlive the child's stay here and send it further mouse
  // messages.
  if (mouse_graphic_ == control) mouse_graphic_ = nullptr;
  if (capture_graphic_ == control) capture_graphic_ = nullptr;
  control->parent_ = nullptr;
}

int WinControl::TabOrder() const {
  if (!parent_) return -1;
  const auto& list = parent_->tab_list_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void WinControl::SetTabOrder(int order) {
  if (!parent_) return;
  auto& list = parent_->tab_list_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The range is taken after the erase: of three controls, order 5 becomes 2, the last place.
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

bool WinControl::Focused() const { return handle_ && ::GetFocus() == handle_; }

bool WinControl::CanFocus() const {
  for (const Control* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void WinControl::SetFocus() {
  Form* f = ParentForm();
  if (f && f != this) f->SetActiveControl(this);
  if (f && !f->Visible()) return;  // focused when the form shows
  ::SetFocus(Handle());
}

void WinControl::GetTabOrderList(std::vector<WinControl*>& list) const {
  for (WinControl* c : tab_list_) {
    // A hidden or disabled container takes its whole subtree out. One without a tab stop is left
    // out itself, but its children still count.
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->tab_stop_) list.push_back(c);
    c->GetTabOrderList(list);
  }
}

void WinControl::SetBorderWidth(int v) {
  if (v == border_width_) return;
  border_width_ = v;
  Realign();
  Invalidate();
}

void WinControl::Realign() {
  // Placing children can lead back here, which realigning_ stops. While loading or scaling, bounds
  // are only partly set, so layout waits for Loaded or the end of ScaleForDpi.
  if (realigning_ || scaling_ || Loading()) return;
  realigning_ = true;
  RECT r = ClientRect();
  ::InflateRect(&r, -border_width_, -border_width_);
  AlignControls(r);
  realigning_ = false;
}

// Applies anchors, then gives out r edge by edge, each control taking its strip from what is left.
// In an area of 200 by 100, a Top control 20 high gets the full width, a Left control 50 wide then
// gets a height of 80, and a Client control the remaining 150 by 80.
void WinControl::AlignControls(RECT& r) {
  const int pw = ClientWidth(), ph = ClientHeight();
  for (Control* c : std::vector<Control*>(controls_))
    if (c->Align() == ControlAlign::None) c->ApplyAnchors(pw, ph);

  auto place = [&](ControlAlign kind) {
    std::vector<Control*> list;
    for (Control* c : controls_)
      if (c->Visible() && c->Align() == kind) list.push_back(c);
    // Controls nearest the edge are placed first, so they keep their sequence from one layout to
    // the next; equal positions keep insertion order.
    std::stable_sort(list.begin(), list.end(), [kind](Control* a, Control* b) {
      switch (kind) {
        case ControlAlign::Top: return a->Top() < b->Top();
        case ControlAlign::Bottom: return a->Top() + a->Height() > b->Top() + b->Height();
        case ControlAlign::Left: return a->Left() < b->Left();
        case ControlAlign::Right: return a->Left() + a->Width() > b->Left() + b->Width();
        default: return false;
      }
    });
    for (Control* c : list) {
      int w = std::max(0L, r.right - r.left), h = std::max(0L, r.bottom - r.top);
      c->setting_bounds_internally_ = true;
      switch (kind) {
        case ControlAlign::Top:
          c->SetBoundsInternal(r.left, r.top, w, c->Height());
          r.top += c->Height();
          break;
        case ControlAlign::Bottom:
          c->SetBoundsInternal(r.left, r.bottom - c->Height(), w, c->Height());
          r.bottom -= c->Height();
          break;
        case ControlAlign::Left:
          c->SetBoundsInternal(r.left, r.top, c->Width(), h);
          r.left += c->Width();
          break;
        case ControlAlign::Right:
          c->SetBoundsInternal(r.right - c->Width(), r.top, c->Width(), h);
          r.right -= c->Width();
          break;
        default:
          // r does not shrink here, so several Client controls lie on top of each other.
          c->SetBoundsInternal(r.left, r.top, w, h);
          break;
      }
      c->setting_bounds_internally_ = false;
    }
  };
  // Top and Bottom go first to span the full width; Left and Right get the height between them.
  place(ControlAlign::Top);
  place(ControlAlign::Bottom);
  place(ControlAlign::Left);
  place(ControlAlign::Right);
  place(ControlAlign::Client);
}

void WinControl::Invalidate() {
  if (handle_) ::InvalidateRect(handle_, nullptr, TRUE);
}

void WinControl::Repaint() {
  if (!handle_) return;
  ::InvalidateRect(handle_, nullptr, TRUE);
  ::UpdateWindow(handle_);
}

void WinControl::PaintControls(HDC dc, const RECT* clip) {
  for (Control* c : std::vector<Control*>(controls_)) {
    auto* g = dynamic_cast<GraphicControl*>(c);
    if (!g || !g->Visible()) continue;
    RECT bounds = g->BoundsRect(), dummy;
    if (clip && !::IntersectRect(&dummy, &bounds, clip)) continue;
    // The origin and clip set below hold for one control only; left in place, they would add up
    // from one control to the next.
    ScopedDcState state(dc);
    POINT org;
    ::GetViewportOrgEx(dc, &org);
    ::SetViewportOrgEx(dc, org.x + bounds.left, org.y + bounds.top, nullptr);
    ::IntersectClipRect(dc, 0, 0, g->Width(), g->Height());
    // The control draws from 0, 0: the origin was moved to its corner, on top of any offset dc
    // already had, and drawing is cut at its size.
    g->PaintTo(dc);
  }
}

void WinControl::Broadcast(Message& msg) {
  for (Control* c : std::vector<Control*>(controls_)) {
    c->WindowProc(msg);
    // The first child that sets a result ends the round.
    if (msg.Result != 0) return;
  }
}

void WinControl::ColorChanged() {
  Control::ColorChanged();
  Message m{CM_PARENTCOLORCHANGED, 0, 0, 0};
  for (Control* c : std::vector<Control*>(controls_)) c->WindowProc(m);
}

void WinControl::FontChanged() {
  if (handle_) ::SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont().Handle()), TRUE);
  Control::FontChanged();
  Message m{CM_PARENTFONTCHANGED, 0, 0, 0};
  for (Control* c : std::vector<Control*>(controls_)) c->WindowProc(m);
}

void WinControl::EnabledChanged() {
  if (handle_) ::EnableWindow(handle_, Enabled());
  Control::EnabledChanged();
}

void WinControl::VisibleChanged() {
  // SW_SHOWNA shows the window without activating it.
  if (handle_) ::ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE);
}

void WinControl::ScaleForDpi(int from, int to) {
  if (from == to) return;
  // Keeps Realign quiet until the children have their new sizes too; a layout in between would mix
  // old and new measures. One layout follows at the end.
  scaling_ = true;
  Control::ScaleForDpi(from, to);
  border_width_ = ScaleDpi(border_width_, to, from);
  for (Control* c : std::vector<Control*>(controls_)) c->ScaleForDpi(from, to);
  scaling_ = false;
  Realign();
  Invalidate();
}

void WinControl::Loaded() {
  Control::Loaded();
  // Layout requests were ignored while loading, so the layout is made here.
  Realign();
}

}  // namespace qrl::ui
