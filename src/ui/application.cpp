/*
 * Runs the program's message loop and owns the hidden window that stands for the application. Run
 * calls HandleMessage until terminated_ is set; ProcessMessage offers a message to OnMessage, then
 * to the listeners, then for keys to the form, and dispatches it if none took it. Messages to the
 * application's own window pass through hooks_ in AppWndProc. Exceptions caught on either path end
 * in HandleException, so a failing handler does not stop the loop.
 */
#include "ui/application.h"

#include <algorithm>
#include <stdexcept>

#include "core/encoding.h"
#include "ui/application_events.h"
#include "ui/form.h"
#include "ui/win_control.h"

namespace qrl::ui {

Application& GetApplication() {
  static Application app;
  return app;
}

std::wstring ExceptionText(const std::exception& error) { return Utf8ToText(error.what()); }

Application::Application() : Component(nullptr) {
  // The title starts as the program's file name without folder and extension.
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name = path;
  // C:\Tools\demo.v2.exe gives demo.v2: the folder goes first, so a dot in a folder name cannot be
  // taken for the start of the extension.
  if (auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos) name.erase(0, slash + 1);
  if (auto dot = name.rfind(L'.'); dot != std::wstring::npos) name.erase(dot);
  title_ = name;
}

Application::~Application() {
  BeginDestroy();
  DestroyComponents();
  if (handle_) ::DestroyWindow(handle_);
}

void Application::SetTitle(std::wstring title) {
  title_ = std::move(title);
  if (handle_) ::SetWindowTextW(handle_, title_.c_str());
}

void Application::SetIcon(HICON icon) { icon_ = icon; }

HWND Application::Handle() {
  if (handle_) return handle_;
  HINSTANCE inst = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (!::GetClassInfoExW(inst, L"QrlApplication", &wc)) {
    // The failed lookup may have touched wc, so it is filled from scratch.
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &AppWndProc;
    wc.hInstance = inst;
    wc.lpszClassName = L"QrlApplication";
    ::RegisterClassExW(&wc);
  }
  handle_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"QrlApplication", title_.c_str(), WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, inst, nullptr);
  if (!handle_) throw std::runtime_error("the application window could not be created");
  return handle_;
}

LRESULT CALLBACK Application::AppWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Application& app = GetApplication();
  // While CreateWindowExW runs, handle_ is still null, so the creation messages skip the hooks and
  // go to DefWindowProcW.
  if (wnd == app.handle_) {
    Message m{msg, wparam, lparam, 0};
    try {
      // A hook may remove itself (or others) while it runs.
      std::vector<HookMethod> hooks = app.hooks_;
      for (const HookMethod& h : hooks) {
        // Skips a hook that an earlier one in this round has removed; its object may be gone.
        if (std::find(app.hooks_.begin(), app.hooks_.end(), h) == app.hooks_.end()) continue;
        if (h(m)) return m.Result;
      }
    } catch (...) {
      // The system calls this procedure, so an exception must not leave it.
      app.HandleCurrentException();
      return 0;
    }
    if (msg == WM_CLOSE) {
      if (app.main_form_) app.main_form_->Close();
      // DefWindowProcW would destroy the application window on WM_CLOSE, so the message ends here.
      return 0;
    }
  }
  return ::DefWindowProcW(wnd, msg, wparam, lparam);
}

void Application::HookMainWindow(HookMethod hook) {
  if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
  Handle();
}

void Application::UnhookMainWindow(HookMethod hook) {
  hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

// WM_NULL does nothing itself, but its arrival runs the hooks, for instance the one that works off
// TQzSkinPlus's menu queue.
void Application::WakeMainWindow() { ::PostMessageW(Handle(), WM_NULL, 0, 0); }

void Application::SetMainForm(Form* form) {
  if (form == main_form_) return;
  if (main_form_) main_form_->RemoveFreeNotification(this);
  main_form_ = form;
  if (form) form->FreeNotification(this);
}

void Application::AddEventsListener(ApplicationEvents* events) {
  listeners_.push_back(events);
  events->FreeNotification(this);
}

void Application::RemoveEventsListener(ApplicationEvents* events) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), events), listeners_.end());
  events->RemoveFreeNotification(this);
}

HWND Application::FormOwnerWindow(const Form* form) {
  // A main form on the task bar has no owner and owns the other forms; until there is one, the
  // application window owns them.
  if (main_form_on_task_bar_) {
    if (main_form_ == form) return nullptr;
    if (main_form_) return main_form_->Handle();
  }
  return Handle();
}

void Application::Notification(Component* component, Operation operation) {
  Component::Notification(component, operation);
  if (operation != Operation::Remove) return;
  if (component == main_form_) main_form_ = nullptr;
  std::erase(listeners_, component);
}

bool Application::ProcessMessage(MSG& msg) {
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    // Quitting counts as a processed message, so HandleMessage does not wait afterwards.
    terminated_ = true;
    return true;
  }
  bool handled = false;
  try {
    if (OnMessage) OnMessage(msg, handled);
    std::vector<ApplicationEvents*> listeners = listeners_;
    for (ApplicationEvents* l : listeners) {
      if (handled) break;
      if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
      if (l->OnMessage) l->OnMessage(msg, handled);
    }
    // Asked before TranslateMessage, so a key the form takes produces no WM_CHAR.
    if (!handled && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      WinControl* c = WinControl::FindControl(msg.hwnd);
      Form* form = c ? c->ParentForm() : nullptr;
      if (form && form->PreProcessKey(msg)) handled = true;
    }
  } catch (...) {
    HandleCurrentException();
    handled = true;
  }
  if (!handled) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

void Application::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void Application::HandleMessage() {
  MSG msg;
  // Waits only when the queue was empty, so the loop uses no processor time while idle.
  if (!ProcessMessage(msg) && !terminated_) ::WaitMessage();
}

void Application::Run() {
  Handle();
  if (main_form_ && !main_form_->Visible()) main_form_->Show();
  while (!terminated_) HandleMessage();
}

void Application::Terminate() {
  terminated_ = true;
  ::PostQuitMessage(0);
}

void Application::ResetTerminated() {
  MSG msg;
  // A WM_QUIT left in the queue would set terminated_ again in the next loop.
  while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  terminated_ = false;
}

void Application::HandleException(const std::exception& error) {
  try {
    std::wstring text = ExceptionText(error);
    if (ShowErrorBox) {
      ShowErrorBox(text, title_);
    } else {
      HWND owner = ::GetActiveWindow();
      ::MessageBoxW(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
    }
  } catch (...) {
    // The error box is the last resort; nothing may escape from it.
  }
}

void Application::HandleCurrentException() {
  try {
    // Rethrows the exception in flight to sort it by type, so this must be called from inside a
    // catch block; elsewhere the bare throw ends the program.
    throw;
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(std::runtime_error("Unknown error"));
  }
}

}  // namespace qrl::ui
