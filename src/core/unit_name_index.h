// Finds which of a list of names equals a given one by TextEquals, without
// comparing against every name: the copy stage asks this for each file of
// the archive, and a library may list thousands of units.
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

  // The list must outlive the index and stay unchanged.
  explicit UnitNameIndex(const std::vector<std::wstring>& names);

  // The first i with TextEquals(names[i], name), or npos: the same answer as
  // a search from the front.
  std::size_t Find(std::wstring_view name) const;

 private:
  std::size_t FindByComparing(std::wstring_view name) const;

  const std::vector<std::wstring>& names_;
  std::unordered_map<std::string, std::size_t> firstByKey_;
  // Empty names have no key; they are compared.
  std::vector<std::size_t> emptyAt_;
  // False when some name had no key: every search compares then.
  bool keyed_ = true;
};

}  // namespace qrl
