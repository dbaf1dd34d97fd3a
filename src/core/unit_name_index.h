// Finds which of a list of names equals a given one, ordinally and without
// regard to case as Windows compares file names (core/ordinal_case.h),
// without comparing against every name: the copy stage asks this for each
// file of the archive, and a library may list thousands of units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qrl {

class UnitNameIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  explicit UnitNameIndex(const std::vector<std::wstring>& names);

  // The first i with EqualsOrdinalNoCase(names[i], name), or npos: the same
  // answer as a search from the front.
  std::size_t Find(std::wstring_view name) const;

 private:
  // Each name folded to its capitals, with the first entry that has it.
  std::unordered_map<std::wstring, std::size_t> firstByName_;
};

}  // namespace qrl
