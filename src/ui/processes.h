// The running processes of a program, found by its file name, with the full
// path of the program each one runs.
#pragma once

#include <string_view>
#include <vector>

#include "core/running_ide.h"

namespace qrl::ui {

// Every process whose program is named `exeName` (letter case aside). A
// process whose program path cannot be read (another user's, when this one
// may not query it) keeps an empty path and the system's error code.
std::vector<ProcessImage> ProcessesNamed(std::wstring_view exeName);

}  // namespace qrl::ui
