// The title of a timed message box while it counts down.
#pragma once

#include <string>
#include <string_view>

namespace qrl {

// The next title from the current one: the caption kept up to and including
// the character after its first hyphen (or, without a hyphen, the caption and
// " - "), then `secondsLeft` and "s". "Informação" gives "Informação - 4s",
// which in turn gives "Informação - 3s"; "A-B" gives "A-B2s".
std::wstring CountdownTitle(std::wstring_view caption, int secondsLeft);

}  // namespace qrl
