// A Windows command line made from separate arguments, so that a path with
// blanks, quotes or trailing backslashes reaches the started program as the
// one argument it was (the rules of CommandLineToArgvW and the C runtime).
#pragma once

#include <string>
#include <vector>

namespace qrlpack {

std::wstring QuoteArgument(const std::wstring& argument);
std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments);

}  // namespace qrlpack
