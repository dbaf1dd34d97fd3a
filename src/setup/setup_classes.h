// Makes every class the setup's form files name known to the form reader:
// the framework's controls, the TQz components and the skin manager.
#pragma once

namespace qrl {

// Call once at program start, before the first form is created. Safe to
// call again.
void RegisterSetupClasses();

}  // namespace qrl
