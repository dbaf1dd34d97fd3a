// WinControl: a control that owns a real window. The window is made on demand
// (Handle()) from CreateParams, which derived classes fill: a standard window
// class (BUTTON, EDIT, ...) is subclassed, its original window procedure
// being called last by DefaultHandler; our own classes (panels, forms) use
// DefWindowProc. Notifications a child sends to its parent (WM_COMMAND,
// WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*) are reflected back to
// the child's object as CN_* messages, so each control handles its own.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/handles.h"

namespace qrl::ui {

// The styles a control's window is made with: computed from the control's
// properties alone, so that queries (ClientRect) can use them before the
// window exists without making anything.
struct WindowStyle {
  DWORD Style = 0;
  DWORD ExStyle = 0;
};

struct CreateParams {
  std::wstring WinClassName;  // window class: a standard one or one of ours
  std::wstring Caption;
  DWORD Style = 0;    // from MakeWindowStyle
  DWORD ExStyle = 0;  // from MakeWindowStyle
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  // For our own classes: registered on first use with these settings.
  bool OwnClass = false;
  UINT ClassStyle = CS_DBLCLKS;
  // For a common control: the ICC_ flags its library registers the class
  // under, the library being loaded only when the window is made.
  DWORD CommonControlClasses = 0;
};

class WinControl : public Control {
 public:
  explicit WinControl(Component* owner);
  ~WinControl() override;
  std::wstring_view ClassName() const override { return L"TWinControl"; }

  // The window, created (with those of all windowed children) when first asked.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }
  // Destroys the window and makes a new one; the object, its children and its
  // WindowProc stay. The old window's WM_DESTROY arrives while the object is
  // not in its destroying state.
  void RecreateWnd();

  // Child controls, windowed and graphic, in the order they were added.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  Control* Controls(int index) const { return controls_.at(index); }
  // Graphic child at a client point (topmost visible and enabled), or null.
  Control* ControlAtPos(POINT p, bool allowDisabled = false) const;

  // Keyboard focus and tab order.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool v) { tab_stop_ = v; }
  bool Focused() const;
  virtual bool CanFocus() const;
  void SetFocus();
  // Focusable windowed controls below this one, in tab order, depth first.
  void GetTabOrderList(std::vector<WinControl*>& list) const;

  // Aligned children keep this far away from the edges.
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int v);
  // Lays out aligned and anchored children again.
  void Realign();

  std::wstring Text() const override;

  NotifyEvent OnEnter;
  NotifyEvent OnExit;
  KeyEvent OnKeyDown;
  KeyEvent OnKeyUp;
  KeyPressEvent OnKeyPress;

  void SetParent(WinControl* parent) override;
  RECT ClientRect() const override;
  void Invalidate() override;
  void Repaint() override;
  void WndProc(Message& msg) override;
  void DefaultHandler(Message& msg) override;
  void Loaded() override;
  void ScaleForDpi(int from, int to) override;

  // A solid brush of Color, kept until Color changes (WM_CTLCOLOR* answers).
  HBRUSH ColorBrush();

  // Sends msg through WindowProc of every child (and their children).
  void Broadcast(Message& msg);

  // The object behind a window made by the framework; null for other windows.
  static WinControl* FromHandle(HWND wnd);
  // The framework control that owns wnd or one of its ancestors.
  static WinControl* FindControl(HWND wnd);

 protected:
  // The window's styles; no side effects (a query calls it). Derived classes
  // add theirs to what the base class gives.
  virtual void MakeWindowStyle(WindowStyle& style) const;
  // Everything the window is made with: class, caption, bounds, parent and
  // the styles above. Called only to make the window: it may load the
  // library of a window class or need the owner's window.
  virtual void MakeCreateParams(CreateParams& params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Called once the window exists (fonts, texts and states set on the window).
  virtual void HandleCreated() {}
  // Called just before the window goes.
  virtual void HandleDestroying() {}
  void DestroyHandle();
  // Paints the graphic children onto dc (which is in this control's client
  // coordinates), after the control painted itself.
  void PaintControls(HDC dc, const RECT* clip);
  // Aligns the children; derived classes may adjust the available rectangle.
  virtual void AlignControls(RECT& rect);

  void BoundsChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
  void EnabledChanged() override;
  void VisibleChanged() override;

  friend class Control;
  void InsertControl(Control* control);
  void RemoveControl(Control* control);

  static LRESULT CALLBACK StaticWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);
  static void RegisterOwnClass(const CreateParams& params);

  HWND handle_ = nullptr;
  WNDPROC default_proc_ = nullptr;  // original procedure of a subclassed class

 private:
  void UpdateBoundsFromWindow();
  // A child leaves this control, which is being destroyed.
  void LeaveWithParent(Control* child);
  bool ReflectToChild(Message& msg);
  void MouseForGraphic(Message& msg);

  std::vector<Control*> controls_;
  std::vector<WinControl*> tab_list_;
  bool tab_stop_ = false;
  int border_width_ = 0;
  bool realigning_ = false;
  bool scaling_ = false;  // children are being scaled: no realignment yet
  bool recreating_ = false;
  bool updating_from_window_ = false;
  UniqueBrush brush_;  // Color, for WM_CTLCOLOR*
  Color brush_color_ = 0;
  Control* mouse_graphic_ = nullptr;   // graphic child under the mouse
  Control* capture_graphic_ = nullptr; // graphic child that got the button down
};

}  // namespace qrl::ui
