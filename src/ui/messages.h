// Window messages as the framework passes them around, the framework's own
// component messages (sent with Perform, never through the Win32 queue), the
// reflected notification messages and the modal results.
#pragma once

#include <windows.h>

namespace qrl::ui {

// One message on its way through a control's WindowProc. Handlers set Result.
struct Message {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// Component messages. The numbers are fixed: the skin recognises them.
inline constexpr UINT CM_BASE = 45056;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;            // WParam: virtual key; Result 1 = used
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;           // WParam: accelerator character
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;   // 45065
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;      // 45068, WParam always 0
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;         // 45074
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;          // 45075
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;          // 45076
inline constexpr UINT CM_ENTER = CM_BASE + 26;
inline constexpr UINT CM_EXIT = CM_BASE + 27;                // 45083
inline constexpr UINT CM_RELEASE = CM_BASE + 33;             // posted to a form by Release

// Notifications reflected by a parent to the child control that sent them:
// CN_COMMAND is WM_COMMAND reflected, and so on.
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
inline constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
inline constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
inline constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
inline constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
inline constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
inline constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
inline constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
inline constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;

// Modal results.
using ModalResult = int;
inline constexpr ModalResult mrNone = 0;
inline constexpr ModalResult mrOk = 1;
inline constexpr ModalResult mrCancel = 2;
inline constexpr ModalResult mrAbort = 3;
inline constexpr ModalResult mrRetry = 4;
inline constexpr ModalResult mrIgnore = 5;
inline constexpr ModalResult mrYes = 6;
inline constexpr ModalResult mrNo = 7;
inline constexpr ModalResult mrAll = 8;

// A "method pointer": a plain function (the code part) plus the object it
// works on (the data part). Every control's WindowProc is one of these, so
// whoever replaces it can later recognise its own hook by comparing Code alone.
struct WndMethod {
  using CodeFn = void (*)(void* data, Message& msg);
  CodeFn Code = nullptr;
  void* Data = nullptr;

  void operator()(Message& msg) const { Code(Data, msg); }
  explicit operator bool() const { return Code != nullptr; }
  bool operator==(const WndMethod&) const = default;

  // The method M of T as a WndMethod: WndMethod::Of<Hook, &Hook::HookWndProc>(this).
  template <class T, void (T::*M)(Message&)>
  static WndMethod Of(T* obj) {
    return {&Invoke<T, M>, obj};
  }
  template <class T, void (T::*M)(Message&)>
  static void Invoke(void* data, Message& msg) {
    (static_cast<T*>(data)->*M)(msg);
  }
};

// A main-window hook of the application: returns true when it handled the
// message. Also a method pointer, so it can be removed again by value.
struct HookMethod {
  using CodeFn = bool (*)(void* data, Message& msg);
  CodeFn Code = nullptr;
  void* Data = nullptr;

  bool operator()(Message& msg) const { return Code(Data, msg); }
  bool operator==(const HookMethod&) const = default;

  template <class T, bool (T::*M)(Message&)>
  static HookMethod Of(T* obj) {
    return {&Invoke<T, M>, obj};
  }
  template <class T, bool (T::*M)(Message&)>
  static bool Invoke(void* data, Message& msg) {
    return (static_cast<T*>(data)->*M)(msg);
  }
};

}  // namespace qrl::ui
