#include "core/unit_name_index.h"

#include "core/text_functions.h"

namespace qrl {

UnitNameIndex::UnitNameIndex(const std::vector<std::wstring>& names) : names_(names) {
  std::string key;
  for (std::size_t i = 0; i < names.size() && keyed_; ++i) {
    if (names[i].empty()) {
      emptyAt_.push_back(i);
      continue;
    }
    if (!TextKey(names[i], key)) {
      keyed_ = false;
      break;
    }
    firstByKey_.emplace(key, i);  // the first of equal names stays
  }
  if (!keyed_) firstByKey_.clear();
}

std::size_t UnitNameIndex::Find(std::wstring_view name) const {
  std::string key;
  if (name.empty() || !keyed_ || !TextKey(name, key)) return FindByComparing(name);
  std::size_t first = npos;
  const auto found = firstByKey_.find(key);
  if (found != firstByKey_.end()) {
    // A key match is confirmed by the comparison itself, so the index can
    // never name an entry the comparison would not.
    if (!TextEquals(names_[found->second], name)) return FindByComparing(name);
    first = found->second;
  }
  for (const std::size_t e : emptyAt_) {
    if (e >= first) break;
    if (TextEquals(names_[e], name)) return e;
  }
  return first;
}

std::size_t UnitNameIndex::FindByComparing(std::wstring_view name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (TextEquals(names_[i], name)) return i;
  return npos;
}

}  // namespace qrl
