/*
 * Waits by alternating between handling queued messages and sleeping, against a deadline fixed
 * once at the start, so time spent in message handlers counts towards the wait.
 */
#include "components/delay.h"

#include <windows.h>

#include <stdexcept>

#include "ui/application.h"
#include "ui/system_exports.h"

namespace qrl {

void Delay(unsigned long milliseconds) {
  constexpr unsigned long kDay = 24ul * 60 * 60 * 1000;
  if (milliseconds >= kDay) throw std::out_of_range("Delay: 24 hours or more is not a valid time");
  ui::Application& app = ui::GetApplication();
  const ULONGLONG deadline = ui::TickCount64() + milliseconds;
  for (;;) {
    ULONGLONG now = ui::TickCount64();
    if (now >= deadline || app.Terminated()) return;
    app.ProcessMessages();
    // Handlers may have used up the time or ended the application. Checking again also keeps the
    // unsigned deadline - now below from wrapping.
    now = ui::TickCount64();
    if (now >= deadline || app.Terminated()) return;
    // Sleep until a message arrives or the time is up: no busy loop.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

}  // namespace qrl
