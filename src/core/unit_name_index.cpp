/*
 * Keys a hash map by each name's ordinal capitals and folds the sought name the same way, so one
 * lookup replaces a scan.
 */
#include "core/unit_name_index.h"

#include "core/ordinal_case.h"

namespace qrl {

UnitNameIndex::UnitNameIndex(const std::vector<std::wstring>& names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    firstByName_.emplace(OrdinalUpperText(names[i]), i);  // the first of equal names stays
}

std::size_t UnitNameIndex::Find(std::wstring_view name) const {
  const auto found = firstByName_.find(OrdinalUpperText(name));
  return found == firstByName_.end() ? npos : found->second;
}

}  // namespace qrl
