#include "ui/form.h"

#include <algorithm>
#include <stdexcept>

#include "core/dpi_scale.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/drive_query.h"
#include "ui/form_reader.h"
#include "ui/gdi/color.h"
#include "ui/menus/menu.h"
#include "ui/menus/menu_messages.h"
#include "ui/screen.h"

namespace qrl::ui {

namespace {

// WM_DPICHANGED, which Windows sends from 8.1 on (older headers lack it).
constexpr UINT kWmDpiChanged = 0x02E0;

// Sends msg to every control below parent, depth first, until one answers.
bool BroadcastDeep(WinControl& parent, Message& msg) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    Control* c = parent.Controls(i);
    if (!c->Visible()) continue;
    c->WindowProc(msg);
    if (msg.Result != 0) return true;
    if (auto* wc = dynamic_cast<WinControl*>(c); wc && BroadcastDeep(*wc, msg)) return true;
  }
  return false;
}

struct ThreadWindows {
  HWND except;
  std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOne(HWND wnd, LPARAM param) {
  auto* tw = reinterpret_cast<ThreadWindows*>(param);
  if (wnd != tw->except && ::IsWindowVisible(wnd) && ::IsWindowEnabled(wnd)) {
    tw->disabled.push_back(wnd);
    ::EnableWindow(wnd, FALSE);
  }
  return TRUE;
}

}  // namespace

Form::Form(Component* owner) : CustomControl(owner) {
  Control::SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  GetScreen().AddForm(this);
  GetApplication().WakeMainWindow();
}

Form::~Form() {
  BeginDestroy();
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      GetApplication().HandleCurrentException();
    }
  }
  GetScreen().RemoveForm(this);
  DetachFromOwner();
  DestroyComponents();
}

void Form::LoadForm(std::wstring_view resourceName) { LoadFormText(LoadTextResource(resourceName)); }

void Form::LoadFormText(std::wstring_view text) {
  ReadFormText(*this, text);
  DoCreate();
}

void Form::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    GetApplication().HandleCurrentException();
  }
}

const std::any* Form::FindHandler(std::wstring_view name) const {
  for (const auto& [n, h] : handlers_)
    if (SameName(n, name)) return &h;
  return nullptr;
}

bool Form::AssignField(std::wstring_view name, Component* component) {
  for (auto& [n, assign] : fields_)
    if (SameName(n, name)) return assign(component);
  return true;  // no field of that name: nothing to fill
}

void Form::SetBorderStyle(FormBorderStyle v) {
  if (v == border_style_) return;
  // While a form file is read the client size it already set stays.
  const bool keep_client = Loading() && !HandleAllocated();
  const int cw = ClientWidth(), ch = ClientHeight();
  border_style_ = v;
  if (keep_client) SetClientSize(cw, ch);
  RecreateWnd();
}

void Form::MakeWindowStyle(WindowStyle& s) const {
  // A top-level window: none of a child control's styles.
  s.Style = WS_CLIPCHILDREN;
  s.ExStyle = 0;
  switch (border_style_) {
    case FormBorderStyle::None:
      s.Style |= WS_POPUP;
      break;
    case FormBorderStyle::Single:
      s.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
    case FormBorderStyle::Dialog:
      s.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
      s.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case FormBorderStyle::Sizeable:
      s.Style |= WS_OVERLAPPEDWINDOW;
      break;
  }
  if (!Enabled()) s.Style |= WS_DISABLED;
  const Application& app = GetApplication();
  if (app.MainFormOnTaskBar() && app.MainForm() == this) s.ExStyle |= WS_EX_APPWINDOW;
}

void Form::MakeCreateParams(CreateParams& p) {
  CustomControl::MakeCreateParams(p);
  p.WinClassName = L"QrlForm";
  p.ClassStyle = CS_DBLCLKS;
  // The owner window: the main form's (made now when it is not yet) or the
  // application's.
  p.WndParent = GetApplication().FormOwnerWindow(this);
}

RECT Form::ClientRect() const {
  if (HandleAllocated() || !menu_) return CustomControl::ClientRect();
  // Before the window exists the bar is counted as one row.
  WindowStyle s;
  MakeWindowStyle(s);
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, s.Style, TRUE, s.ExStyle);
  return {0, 0, std::max(0L, Width() - (frame.right - frame.left)),
          std::max(0L, Height() - (frame.bottom - frame.top))};
}

void Form::SetMenu(MainMenu* menu) {
  if (menu == menu_) return;
  // The client area keeps its size; the window grows or shrinks by the bar.
  const int cw = ClientWidth(), ch = ClientHeight();
  if (menu_) {
    menu_->SetWindowHandle(nullptr);
    menu_->RemoveFreeNotification(this);
  }
  menu_ = menu;
  if (menu_) menu_->FreeNotification(this);
  if (HandleAllocated()) {
    ::SetMenu(handle_, menu_ ? menu_->Handle() : nullptr);
    if (menu_) menu_->SetWindowHandle(handle_);
  }
  SetClientSize(cw, ch);
}

void Form::SetClientSize(int width, int height) {
  if (HandleAllocated()) {
    RECT cr, wr;
    ::GetClientRect(handle_, &cr);
    ::GetWindowRect(handle_, &wr);
    SetBounds(Left(), Top(), width + (wr.right - wr.left) - cr.right,
              height + (wr.bottom - wr.top) - cr.bottom);
    return;
  }
  WindowStyle s;
  MakeWindowStyle(s);
  RECT r{0, 0, width, height};
  ::AdjustWindowRectEx(&r, s.Style, menu_ != nullptr, s.ExStyle);
  SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

void Form::ScaleForDpi(int from, int to) {
  if (from == to) return;
  CustomControl::ScaleForDpi(from, to);
  pixels_per_inch_ = to;
}

void Form::ScaleBounds(int from, int to) {
  // A top-level window: its place is on the screen and its frame is the
  // system's; what scales is its client area. A form not yet shown keeps its
  // centre, so that one placed in the middle of the screen stays there, but
  // does not leave the screen at its top or left for it.
  const int w = Width(), h = Height();
  SetClientSize(ScaleDpi(ClientWidth(), to, from), ScaleDpi(ClientHeight(), to, from));
  if (Visible()) return;
  const auto keepCentre = [](int place, int grown) { return place < 0 ? place : std::max(0, place - grown / 2); };
  SetBounds(keepCentre(Left(), Width() - w), keepCentre(Top(), Height() - h), Width(), Height());
}

int Form::Scaled(int value) const { return ScaleDpi(value, pixels_per_inch_); }

RECT Form::Scaled(const RECT& r) const {
  return {Scaled(r.left), Scaled(r.top), Scaled(r.right), Scaled(r.bottom)};
}

void Form::HandleCreated() {
  // Made for the monitor it is on: the form's values go from 96 DPI to that
  // monitor's before its controls' windows are made.
  ScaleToDpi(WindowDpi(handle_));
  if (menu_) {
    ::SetMenu(handle_, menu_->Handle());
    menu_->SetWindowHandle(handle_);
  }
  if (HICON icon = GetApplication().Icon()) {
    ::SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

void Form::HandleDestroying() {
  // The window would destroy the menu it carries; the menu outlives it.
  if (menu_) {
    ::SetMenu(handle_, nullptr);
    menu_->SetWindowHandle(nullptr);
  }
}

void Form::SetVisible(bool visible) {
  if (visible == Visible()) return;
  if (visible) {
    HandleNeeded();
    if (!shown_once_ && position_ == FormPosition::ScreenCenter) {
      Screen& s = GetScreen();
      SetBounds((s.Width() - Width()) / 2, (s.Height() - Height()) / 2, Width(), Height());
    }
    shown_once_ = true;
    if (OnShow) OnShow(this);
    Control::SetVisible(true);
    ::ShowWindow(handle_, SW_SHOW);
    ::SetForegroundWindow(handle_);
    ::SetActiveWindow(handle_);
  } else {
    if (OnHide) OnHide(this);
    Control::SetVisible(false);
    if (handle_) ::ShowWindow(handle_, SW_HIDE);
  }
}

void Form::Show() {
  SetVisible(true);
  BringToFront();
}

void Form::Hide() { SetVisible(false); }

void Form::BringToFront() {
  if (!handle_) return;
  ::SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetActiveWindow(handle_);
}

void Form::SetActiveControl(WinControl* control) {
  if (control == this) control = nullptr;
  if (control != active_control_) {
    if (active_control_) active_control_->RemoveFreeNotification(this);
    active_control_ = control;
    if (control) control->FreeNotification(this);
  }
  if (control && Visible() && handle_ && control->CanFocus() && !control->Focused())
    ::SetFocus(control->Handle());
}

void Form::SelectNext(WinControl* current, bool forward) {
  std::vector<WinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), current);
  const int n = static_cast<int>(list.size());
  int index;
  if (it == list.end()) {
    index = forward ? 0 : n - 1;
  } else {
    int i = static_cast<int>(it - list.begin());
    index = forward ? (i + 1) % n : (i + n - 1) % n;
  }
  WinControl* next = list[index];
  next->SetFocus();
  // Text boxes reached with Tab show their whole text selected.
  if (next->HandleAllocated() &&
      (::SendMessageW(next->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
    ::SendMessageW(next->Handle(), EM_SETSEL, 0, -1);
}

bool Form::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void Form::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  CloseAction action = CloseAction::Hide;
  if (OnClose) OnClose(this, action);
  if (action == CloseAction::None) return;
  Application& app = GetApplication();
  if (app.MainForm() == this) {
    app.Terminate();
    return;
  }
  switch (action) {
    case CloseAction::Hide: Hide(); break;
    case CloseAction::Free: Release(); break;
    case CloseAction::Minimize: if (handle_) ::ShowWindow(handle_, SW_MINIMIZE); break;
    default: break;
  }
}

void Form::CloseModal() {
  CloseAction action = CloseAction::None;
  if (CloseQuery()) {
    action = CloseAction::Hide;
    if (OnClose) OnClose(this, action);
  }
  if (action == CloseAction::None) modal_result_ = mrNone;
  else if (action == CloseAction::Free) Release();
}

void Form::SetModalResult(ModalResult v) {
  modal_result_ = v;
  // Set inside a message sent from another thread or program (a click), which
  // the loop handles within its PeekMessage: that finds nothing posted and
  // the loop would go back to waiting before seeing the result. A posted
  // message of its own wakes it.
  if (modal_ && v != mrNone && handle_) ::PostMessageW(handle_, WM_NULL, 0, 0);
}

ModalResult Form::ShowModal() {
  if (Visible() || modal_) throw std::logic_error("Cannot make a visible window modal");
  if (!Enabled()) throw std::logic_error("Cannot make a disabled window modal");
  Application& app = GetApplication();
  if (HWND cap = ::GetCapture()) ::SendMessageW(cap, WM_CANCELMODE, 0, 0);
  ::ReleaseCapture();
  HWND previous = ::GetActiveWindow();
  HandleNeeded();
  ThreadWindows tw{handle_, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&tw));
  modal_ = true;
  modal_result_ = mrNone;
  auto restore = [&] {
    for (HWND w : tw.disabled)
      if (::IsWindow(w)) ::EnableWindow(w, TRUE);
    modal_ = false;
    if (Visible()) Hide();
    if (previous && ::IsWindow(previous) && ::IsWindowVisible(previous)) ::SetActiveWindow(previous);
  };
  try {
    Show();
    while (true) {
      app.HandleMessage();
      if (app.Terminated()) modal_result_ = mrCancel;
      else if (modal_result_ != mrNone) CloseModal();
      if (modal_result_ != mrNone) break;
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return modal_result_;
}

void Form::Release() {
  if (handle_) ::PostMessageW(handle_, CM_RELEASE, 0, 0);
  else CustomControl::Release();
}

void Form::Notification(Component* component, Operation operation) {
  CustomControl::Notification(component, operation);
  if (operation == Operation::Remove && component == active_control_) active_control_ = nullptr;
  if (operation == Operation::Remove && component == menu_) {
    if (HandleAllocated()) ::SetMenu(handle_, nullptr);
    menu_ = nullptr;
  }
}

void Form::WndProc(Message& msg) {
  if (AnswerDriveQuery(*this, msg)) return;
  switch (msg.Msg) {
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_COMMAND:
      if (HandleMenuMessage(msg)) return;
      break;
    case WM_CLOSE:
      Close();
      return;
    case WM_ACTIVATE:
      if (LOWORD(msg.WParam) != WA_INACTIVE) {
        GetScreen().SetActiveForm(this);
        GetApplication().WakeMainWindow();
        if (OnActivate) OnActivate(this);
      }
      break;
    case WM_SETFOCUS:
      // The form passes its focus on to the active control.
      if (active_control_ && active_control_->CanFocus()) {
        ::SetFocus(active_control_->Handle());
      } else {
        std::vector<WinControl*> list;
        GetTabOrderList(list);
        if (!list.empty()) list.front()->SetFocus();
      }
      return;
    case CM_RELEASE:
      CustomControl::Release();  // nothing of this form may be touched after this
      return;
    case kWmDpiChanged:
      DpiChanged(msg);
      return;
    default:
      break;
  }
  CustomControl::WndProc(msg);
}

void Form::DpiChanged(Message& msg) {
  ScaleToDpi(SaneDpi(HIWORD(msg.WParam)));
  // Windows proposes where the window goes so that it stays on the monitor
  // under the same part of it; taking that rectangle keeps a dragged window
  // from jumping between monitors.
  if (const auto* proposed = reinterpret_cast<const RECT*>(msg.LParam)) SetBoundsRect(*proposed);
  msg.Result = 0;
}

bool Form::WantsKey(HWND focus, UINT vk) {
  if (!focus) return false;
  MSG m{focus, WM_KEYDOWN, vk, 0, 0, {0, 0}};
  LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(&m));
  if (code & DLGC_WANTALLKEYS) return true;
  if (vk == VK_TAB) return (code & DLGC_WANTTAB) != 0;
  return (code & DLGC_WANTMESSAGE) != 0;
}

bool Form::PreProcessKey(MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      WORD key = static_cast<WORD>(msg.wParam);
      if (key_preview_ && OnKeyDown) {
        OnKeyDown(this, key, KeyboardShiftState());
        if (key == 0) return true;
        msg.wParam = key;
      }
      ShiftState shift = KeyboardShiftState();
      if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
        if (WantsKey(msg.hwnd, VK_TAB)) return false;
        SelectNext(FindControl(msg.hwnd), !(shift & ssShift));
        return true;
      }
      // Ctrl+Tab (with Shift: backwards) is a dialog key too: a page control
      // that holds the focus turns its pages with it.
      if (key == VK_TAB && (shift & ssCtrl) && !(shift & ssAlt)) {
        Message m{CM_DIALOGKEY, key, 0, 0};
        return BroadcastDeep(*this, m);
      }
      if (key == VK_RETURN || key == VK_ESCAPE) {
        if (WantsKey(msg.hwnd, key)) return false;
        WinControl* focused = FindControl(msg.hwnd);
        if (focused && focused != this && focused->Perform(CM_DIALOGKEY, key, 0)) return true;
        Message m{CM_DIALOGKEY, key, 0, 0};
        return BroadcastDeep(*this, m);
      }
      return false;
    }
    case WM_CHAR:
    case WM_SYSCHAR: {
      wchar_t ch = static_cast<wchar_t>(msg.wParam);
      if (msg.message == WM_CHAR && key_preview_ && OnKeyPress) {
        OnKeyPress(this, ch);
        if (ch == 0) return true;
        msg.wParam = ch;
      }
      // Accelerators: Alt+letter always, the letter alone outside text boxes.
      bool alone_ok = msg.hwnd && !(::SendMessageW(msg.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
      if (msg.message == WM_SYSCHAR || alone_ok) {
        if (ch < 32) return false;
        Message m{CM_DIALOGCHAR, ch, 0, 0};
        if (BroadcastDeep(*this, m)) return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace qrl::ui
