// ";"-separated list values (library paths, palette pages): what an
// installation added to one, and taking that out again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// The entries of `after` that `before` does not hold: what the setup added to
// a ";"-separated list (empty entries and entries already there do not count;
// compared without regard to case or surrounding blanks).
std::vector<std::wstring> AddedListEntries(std::wstring_view before, std::wstring_view after);

// `text` without the first occurrence of each of `entries` (without regard
// to case), the rest and its separators kept as they are. `removed` counts
// the entries found.
std::wstring RemoveListEntries(std::wstring_view text, const std::vector<std::wstring>& entries,
                               int* removed = nullptr);

}  // namespace qrl
