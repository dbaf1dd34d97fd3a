// ItemList: the items of a list or combo box, each a string with an object
// pointer (not owned). The list keeps them itself, so they exist before and
// between windows; the owning control mirrors every change into its window
// through the hooks below.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl::ui {

class ItemList {
 public:
  ItemList() = default;
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // std::out_of_range for a bad index.
  const std::wstring& Get(int index) const;
  const std::wstring& operator[](int index) const { return Get(index); }
  void* Object(int index) const;
  void SetObject(int index, void* object);

  // Appends, or inserts in order when sorted; returns the index.
  int Add(std::wstring_view s, void* object = nullptr);
  // In a sorted list the item still goes where the order puts it.
  int Insert(int index, std::wstring_view s, void* object = nullptr);
  void Delete(int index);
  void Clear();
  void Assign(const std::vector<std::wstring>& strings);
  std::vector<std::wstring> Strings() const;
  // First index of s, ignoring case; -1 when none.
  int IndexOf(std::wstring_view s) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);

  // Set by the owning control.
  std::function<void(int index, const std::wstring& s)> OnInserted;
  std::function<void(int index)> OnDeleted;
  std::function<void()> OnReset;  // everything changed (clear, sort)

 private:
  struct Item {
    std::wstring text;
    void* object = nullptr;
  };
  void Check(int index) const;
  int SortedIndex(std::wstring_view s) const;

  std::vector<Item> items_;
  bool sorted_ = false;
};

// Case-insensitive order as the user's locale sorts (negative, 0, positive).
int CompareItemText(std::wstring_view a, std::wstring_view b);

}  // namespace qrl::ui
