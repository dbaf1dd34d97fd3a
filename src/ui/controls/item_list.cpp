/*
 * Stores strings with their object pointers and reports changes through hooks. Each hook runs
 * after the vector has changed, so a listener sees the new state. While the list is sorted,
 * insertion finds its place by binary search, which depends on the same comparison having ordered
 * the items before.
 */
#include "ui/controls/item_list.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace qrl::ui {

int CompareItemText(std::wstring_view a, std::wstring_view b) {
  int r = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                           static_cast<int>(b.size()));
  // CompareStringW answers 1, 2 or 3 for less, equal and greater; taking off CSTR_EQUAL (2) gives
  // -1, 0 or 1.
  return r - CSTR_EQUAL;
}

void ItemList::Check(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("item index out of range");
}

const std::wstring& ItemList::Get(int index) const {
  Check(index);
  return items_[static_cast<size_t>(index)].text;
}

void* ItemList::Object(int index) const {
  Check(index);
  return items_[static_cast<size_t>(index)].object;
}

void ItemList::SetObject(int index, void* object) {
  Check(index);
  items_[static_cast<size_t>(index)].object = object;
}

// With "apple" and "Pear" stored, "APPLE" gets index 1, behind its equal.
int ItemList::SortedIndex(std::wstring_view s) const {
  // After equal items, so equal strings keep their order of arrival.
  auto it = std::upper_bound(items_.begin(), items_.end(), s, [](std::wstring_view v, const Item& item) {
    return CompareItemText(v, item.text) < 0;
  });
  return static_cast<int>(it - items_.begin());
}

int ItemList::Add(std::wstring_view s, void* object) {
  return Insert(sorted_ ? SortedIndex(s) : Count(), s, object);
}

int ItemList::Insert(int index, std::wstring_view s, void* object) {
  if (sorted_) index = SortedIndex(s);
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) throw std::out_of_range("item index out of range");
  items_.insert(items_.begin() + index, Item{std::wstring(s), object});
  if (OnInserted) OnInserted(index, items_[static_cast<size_t>(index)].text);
  return index;
}

void ItemList::Delete(int index) {
  Check(index);
  items_.erase(items_.begin() + index);
  if (OnDeleted) OnDeleted(index);
}

void ItemList::Clear() {
  items_.clear();
  if (OnReset) OnReset();
}

// Replaces the items and clears their objects to null. One OnReset stands for the whole change
// instead of a hook call per item.
void ItemList::Assign(const std::vector<std::wstring>& strings) {
  items_.clear();
  for (const auto& s : strings) items_.push_back(Item{s, nullptr});
  if (sorted_)
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return CompareItemText(a.text, b.text) < 0; });
  if (OnReset) OnReset();
}

std::vector<std::wstring> ItemList::Strings() const {
  std::vector<std::wstring> out;
  for (const auto& i : items_) out.push_back(i.text);
  return out;
}

// A linear search, so it works on unsorted lists as well.
int ItemList::IndexOf(std::wstring_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareItemText(items_[static_cast<size_t>(i)].text, s) == 0) return i;
  return -1;
}

void ItemList::SetSorted(bool v) {
  if (v == sorted_) return;
  sorted_ = v;
  // Turning sorting off keeps the present order, so there is nothing to report.
  if (!v) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return CompareItemText(a.text, b.text) < 0; });
  if (OnReset) OnReset();
}

}  // namespace qrl::ui
