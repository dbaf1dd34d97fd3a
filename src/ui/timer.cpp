#include "ui/timer.h"

#include <set>

#include "ui/application.h"

namespace qrl::ui {

namespace {

// Timers live on one message-only window; the timer id is the object's address.
// Never destroyed, for the same reason as the screen: timers owned by forms go
// when the application object is destroyed at program exit.
std::set<Timer*>& LiveTimers() {
  static auto* timers = new std::set<Timer*>();
  return *timers;
}

LRESULT CALLBACK TimerWndProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_TIMER) {
    auto* t = reinterpret_cast<Timer*>(wparam);
    if (LiveTimers().count(t)) t->Tick();
    return 0;
  }
  return ::DefWindowProcW(wnd, msg, wparam, lparam);
}

HWND TimerWindow() {
  static HWND wnd = [] {
    HINSTANCE inst = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &TimerWndProc;
    wc.hInstance = inst;
    wc.lpszClassName = L"QrlTimerWindow";
    ::RegisterClassExW(&wc);
    return ::CreateWindowExW(0, L"QrlTimerWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, nullptr);
  }();
  return wnd;
}

}  // namespace

Timer::Timer(Component* owner) : Component(owner) {
  LiveTimers().insert(this);
  Update();
}

Timer::~Timer() {
  LiveTimers().erase(this);
  if (running_) ::KillTimer(TimerWindow(), reinterpret_cast<UINT_PTR>(this));
}

void Timer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void Timer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Update();
}

void Timer::Loaded() {
  Component::Loaded();
  Update();
}

void Timer::Update() {
  HWND wnd = TimerWindow();
  if (running_) ::KillTimer(wnd, reinterpret_cast<UINT_PTR>(this));
  running_ = false;
  if (enabled_ && interval_ > 0 && !Loading())
    running_ = ::SetTimer(wnd, reinterpret_cast<UINT_PTR>(this), interval_, nullptr) != 0;
}

void Timer::Tick() {
  try {
    if (OnTimer) OnTimer(this);
  } catch (...) {
    GetApplication().HandleCurrentException();
  }
}

}  // namespace qrl::ui
