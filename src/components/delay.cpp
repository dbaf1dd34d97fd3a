#include "components/delay.h"

#include <windows.h>

#include <stdexcept>

#include "ui/application.h"

namespace qrl {

void Delay(unsigned long milliseconds) {
  constexpr unsigned long kDay = 24ul * 60 * 60 * 1000;
  if (milliseconds >= kDay) throw std::out_of_range("Delay: 24 hours or more is not a valid time");
  ui::Application& app = ui::GetApplication();
  const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
  for (;;) {
    ULONGLONG now = ::GetTickCount64();
    if (now >= deadline || app.Terminated()) return;
    app.ProcessMessages();
    now = ::GetTickCount64();
    if (now >= deadline || app.Terminated()) return;
    // Sleep until a message arrives or the time is up: no busy loop.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

}  // namespace qrl
