// Delay: it handles the application's messages while it waits, returns no
// earlier than asked, stops when the application terminates.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

#include "components/delay.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "win/ui/test_support.h"

namespace qrl::ui::test {
namespace {

class DelayTest : public UiTest {};

TEST_F(DelayTest, HandlesPostedMessagesAndWaitsItsTime) {
  Form f(nullptr);
  bool received = false;
  // Stands in for the form's window procedure and passes each message on to the old one, so the
  // form goes on working while it is watched.
  struct Watch {
    WndMethod old;
    bool* received;
    void Hook(Message& m) {
      if (m.Msg == WM_APP + 3) *received = true;
      old(m);
    }
  } watch{f.WindowProc, &received};
  f.WindowProc = WndMethod::Of<Watch, &Watch::Hook>(&watch);
  ::PostMessageW(f.Handle(), WM_APP + 3, 0, 0);
  // The message is already queued here, so only the message handling inside Delay can set the flag
  // before it is checked.
  ULONGLONG start = ::GetTickCount64();
  Delay(120);
  ULONGLONG elapsed = ::GetTickCount64() - start;
  EXPECT_TRUE(received) << "messages are handled while waiting";
  EXPECT_GE(elapsed, 120u) << "Delay does not return early";
  // The hook points at a local that is destroyed before the form, so the old procedure must be
  // back by then.
  f.WindowProc = watch.old;
}

TEST_F(DelayTest, StopsWhenTheApplicationTerminates) {
  Timer t(nullptr);
  t.SetInterval(30);
  t.OnTimer = [&](Component*) {
    t.SetEnabled(false);
    GetApplication().Terminate();
  };
  ULONGLONG start = ::GetTickCount64();
  Delay(20000);
  EXPECT_LT(::GetTickCount64() - start, 20000u);
  EXPECT_TRUE(GetApplication().Terminated());
}

TEST_F(DelayTest, RejectsADayOrMore) {
  // 24 x 60 x 60 x 1000 = 86,400,000 ms is refused with an exception instead of being waited out;
  // zero is a valid wait.
  EXPECT_THROW(Delay(24ul * 60 * 60 * 1000), std::out_of_range);
  EXPECT_NO_THROW(Delay(0));
}

}  // namespace
}  // namespace qrl::ui::test
