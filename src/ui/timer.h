// Timer: calls OnTimer every Interval milliseconds while Enabled. A handler
// may disable its timer (one-shot use) and may run a modal loop.
#pragma once

#include <windows.h>

#include "ui/component.h"
#include "ui/events.h"

namespace qrl::ui {

class Timer : public Component {
 public:
  explicit Timer(Component* owner);
  ~Timer() override;
  std::wstring_view ClassName() const override { return L"TTimer"; }

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  NotifyEvent OnTimer;

  void Loaded() override;
  // Runs OnTimer, handing an exception to the application (the timer window calls it).
  void Tick();

 private:
  void Update();

  unsigned interval_ = 1000;
  bool enabled_ = true;
  bool running_ = false;
  UINT_PTR id_ = 0;
};

}  // namespace qrl::ui
