// Delay: waits while the program stays responsive.
#pragma once

namespace qrl {

// Handles messages until milliseconds have passed or the application
// terminates, sleeping until the next message or the deadline in between.
// Throws std::out_of_range for 24 hours or more.
void Delay(unsigned long milliseconds);

}  // namespace qrl
