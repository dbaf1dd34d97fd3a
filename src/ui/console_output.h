// Text for the console of whoever started the program. A window program has
// no console of its own; when a script or a prompt started it, what it prints
// for them (help, a refused switch) goes to theirs.
#pragma once

#include <string_view>

namespace qrl::ui {

// Writes `text` to the standard output this program was given (a console, a
// file or a pipe; UTF-8 unless it is a console), or else to the console of
// the process that started it. False when there is neither.
bool WriteToConsole(std::wstring_view text);

}  // namespace qrl::ui
