// A file name matched against a mask as a folder listing matches it
// ("X*.*", "QRLLib140.*", "QRLLib.hlp"): '*' stands for any run of
// characters, '?' for any one, letters compare without regard to case (as
// Windows compares file names), and a mask that ends in ".*" also takes a
// name without an extension, so that "*.*" takes every name.
#pragma once

#include <string_view>

namespace qrl {

bool MatchesFileMask(std::wstring_view name, std::wstring_view mask);

}  // namespace qrl
