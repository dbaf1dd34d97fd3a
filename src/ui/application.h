// Application: owner of the forms, the message loop and the error box.
// One object per program, reached with GetApplication(). It keeps a hidden
// window of its own ("the application's main window"); hooks installed with
// HookMainWindow see every message that reaches it, and the framework posts
// it a message whenever a form is created or activated.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/events.h"
#include "ui/messages.h"

namespace qrl::ui {

class Form;
class ApplicationEvents;

class Application : public Component {
 public:
  Application();
  ~Application() override;
  std::wstring_view ClassName() const override { return L"TApplication"; }

  const std::wstring& Title() const { return title_; }
  void SetTitle(std::wstring title);
  HICON Icon() const { return icon_; }
  void SetIcon(HICON icon);  // not owned: pass a resource icon

  // The main form has the task-bar button itself (other forms are owned by it)
  // instead of the hidden application window.
  bool MainFormOnTaskBar() const { return main_form_on_task_bar_; }
  void SetMainFormOnTaskBar(bool v) { main_form_on_task_bar_ = v; }

  // Creates a form of type T owned by the application; the first one created
  // this way becomes the main form.
  template <class T>
  T* CreateForm() {
    T* form = new T(this);
    if (!main_form_) SetMainForm(form);
    return form;
  }
  Form* MainForm() const { return main_form_; }
  void SetMainForm(Form* form);

  // Shows the main form and handles messages until Terminate.
  void Run();
  // Handles every message waiting in the queue, then returns.
  void ProcessMessages();
  // Waits for one message and handles it (used by modal loops).
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Shows the standard error box for an exception that escaped an event
  // handler. The box can be replaced (tests record the text instead).
  void HandleException(const std::exception& error);
  void HandleCurrentException();
  std::function<void(const std::wstring& text, const std::wstring& title)> ShowErrorBox;

  // The hidden application window and its hook chain.
  HWND Handle();
  void HookMainWindow(HookMethod hook);
  void UnhookMainWindow(HookMethod hook);
  // Posts a message to the application window so that its hooks run soon.
  void WakeMainWindow();

  // Every message taken from the queue, before dispatch.
  MessageEvent OnMessage;
  // A listener stays until it goes (or is removed).
  void AddEventsListener(ApplicationEvents* events);
  void RemoveEventsListener(ApplicationEvents* events);

  // The window new top-level forms are owned by.
  HWND FormOwnerWindow(const Form* form);

  void Notification(Component* component, Operation operation) override;

  // For tests: leave the terminated state so that later loops run again.
  void ResetTerminated();

 private:
  bool ProcessMessage(MSG& msg);
  static LRESULT CALLBACK AppWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);

  std::wstring title_;
  HICON icon_ = nullptr;
  bool main_form_on_task_bar_ = false;
  Form* main_form_ = nullptr;  // watched: see Component
  bool terminated_ = false;
  HWND handle_ = nullptr;
  std::vector<HookMethod> hooks_;
  std::vector<ApplicationEvents*> listeners_;  // watched: see Component
};

Application& GetApplication();

// Converts an exception's text to UTF-16 (what() is taken as UTF-8).
std::wstring ExceptionText(const std::exception& error);

}  // namespace qrl::ui
