/*
 * Keeps strings and their object pointers in one vector, in the caller's order or, when sorted, in
 * the order of CompareTextOrder. Find's binary search relies on that order, so Put and Insert
 * refuse a sorted list and new strings go in through Add. Ordering follows the user's locale,
 * while IndexOf and the name lookups scan from the front with SameText. Changes are reported
 * through Changed, and some bulk calls report more than once.
 */
#include "ui/string_list.h"

#include "core/encoding.h"
#include "core/ordinal_case.h"
#include "ui/file_io.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace qrl::ui {

int CompareTextOrder(std::wstring_view a, std::wstring_view b) {
  int r = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                           static_cast<int>(b.size()));
  // CompareStringW answers 1, 2 or 3 for below, equal and above, which becomes -1, 0 or 1. Its
  // failure value 0 counts as equal.
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

bool SameText(std::wstring_view a, std::wstring_view b) { return EqualsOrdinalNoCase(a, b); }

void StringList::Check(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("string list index out of range");
}

const std::wstring& StringList::Get(int index) const {
  Check(index);
  return items_[static_cast<size_t>(index)].text;
}

void StringList::Put(int index, std::wstring s) {
  if (sorted_) throw std::logic_error("cannot set a string of a sorted list");
  Check(index);
  items_[static_cast<size_t>(index)].text = std::move(s);
  Changed();
}

void* StringList::GetItemObject(int index) const {
  Check(index);
  return items_[static_cast<size_t>(index)].object;
}

void StringList::SetItemObject(int index, void* object) {
  Check(index);
  items_[static_cast<size_t>(index)].object = object;
  Changed();
}

int StringList::Add(std::wstring s, void* object) {
  int index = Count();
  if (sorted_) {
    // Find leaves the first equal string or the insertion point in index. Adding B to a, b, b, c
    // under Accept starts at 1 and walks on to 3.
    if (Find(s, index)) {
      if (duplicates_ == Duplicates::Ignore) return index;
      if (duplicates_ == Duplicates::Error) throw std::invalid_argument("string list does not allow duplicates");
      // Accept: after the equal ones, so equal strings keep their order of arrival.
      while (index < Count() && CompareTextOrder(items_[static_cast<size_t>(index)].text, s) == 0) ++index;
    }
  }
  items_.insert(items_.begin() + index, Item{std::move(s), object});
  Changed();
  return index;
}

void StringList::Insert(int index, std::wstring s, void* object) {
  if (sorted_) throw std::logic_error("cannot insert into a sorted list");
  if (index < 0 || index > Count()) throw std::out_of_range("string list index out of range");
  items_.insert(items_.begin() + index, Item{std::move(s), object});
  Changed();
}

void StringList::AddStrings(const StringList& other) {
  // Adding a list to itself would grow the vector being walked.
  if (&other == this) return;
  for (const auto& it : other.items_) Add(it.text, it.object);
}

void StringList::Assign(const StringList& other) {
  if (&other == this) return;
  items_.clear();
  for (const auto& it : other.items_) {
    if (sorted_) {
      // Through Add, so this list's own order and duplicate rule apply; each string added also
      // reports a change.
      Add(it.text, it.object);
    } else {
      items_.push_back(it);
    }
  }
  Changed();
}

void StringList::Delete(int index) {
  Check(index);
  items_.erase(items_.begin() + index);
  Changed();
}

void StringList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

void StringList::Exchange(int a, int b) {
  Check(a);
  Check(b);
  std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
  Changed();
}

int StringList::IndexOf(std::wstring_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[static_cast<size_t>(i)].text, s)) return i;
  return -1;
}

int StringList::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].object == object) return i;
  return -1;
}

bool StringList::Find(std::wstring_view s, int& index) const {
  int lo = 0, hi = Count();
  bool found = false;
  while (lo < hi) {  // first position whose string is not below s
    int mid = lo + (hi - lo) / 2;
    int c = CompareTextOrder(items_[static_cast<size_t>(mid)].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      // An equal string does not end the search: hi moves down to it so that the first of several
      // is found. In a, b, b, c, looking for b tries 2, 1 and 0 and ends with index 1.
      if (c == 0) found = true;
      hi = mid;
    }
  }
  index = lo;
  return found;
}

void StringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Turning sorting off leaves the order as it is. Turning it on keeps duplicates already in the
  // list, whatever duplicates_ says.
  sorted_ = sorted;
  if (sorted_) Sort();
}

void StringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return CompareTextOrder(a.text, b.text) < 0; });
  Changed();
}

std::wstring StringList::GetText() const {
  std::wstring text;
  for (const auto& it : items_) {
    text += it.text;
    text += L"\r\n";
  }
  return text;
}

void StringList::SetText(std::wstring_view text) {
  // The handler is set aside so that the Adds below stay silent and the whole text counts as one
  // change.
  auto saved = std::move(on_change_);
  on_change_ = nullptr;
  items_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) {
      Add(std::wstring(text.substr(start)));
      break;
    }
    Add(std::wstring(text.substr(start, end - start)));
    // CR LF is one break, so a CR LF CR LF b gives a, an empty string and b. A break at the very
    // end adds nothing, which suits the CR LF that GetText puts after the last string.
    start = end + ((text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? 2 : 1);
  }
  on_change_ = std::move(saved);
  Changed();
}

// Only the first '=' splits: a=b=c has the name a and the value b=c. A line without one yields an
// empty string here and in GetValueFromIndex.
std::wstring StringList::GetName(int index) const {
  const std::wstring& s = Get(index);
  size_t eq = s.find(L'=');
  return eq == std::wstring::npos ? std::wstring() : s.substr(0, eq);
}

std::wstring StringList::GetValueFromIndex(int index) const {
  const std::wstring& s = Get(index);
  size_t eq = s.find(L'=');
  return eq == std::wstring::npos ? std::wstring() : s.substr(eq + 1);
}

int StringList::IndexOfName(std::wstring_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::wstring& s = items_[static_cast<size_t>(i)].text;
    size_t eq = s.find(L'=');
    if (eq != std::wstring::npos && SameText(std::wstring_view(s).substr(0, eq), name)) return i;
  }
  return -1;
}

std::wstring StringList::GetValue(std::wstring_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::wstring() : GetValueFromIndex(i);
}

void StringList::SetValue(std::wstring_view name, std::wstring_view value) {
  int i = IndexOfName(name);
  // Built before the list changes, since name and value may be views into its own strings.
  std::wstring line = std::wstring(name) + L"=" + std::wstring(value);
  if (value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(std::move(line));
  } else if (sorted_) {
    // Put refuses a sorted list, and the new line may belong at another place.
    Delete(i);
    Add(std::move(line));
  } else {
    Put(i, std::move(line));
  }
}

void StringList::LoadFromFile(const std::wstring& path) {
  std::string bytes = ReadFileBytes(path);
  std::string_view b(bytes);
  std::wstring text;
  if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") {
    text = Utf8ToText(b.substr(3));
  } else if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") {
    text = Utf16LeToText(b.substr(2));
  } else if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") {
    std::string swapped(b.substr(2));
    // Big-endian units become little-endian ones pair by pair: 00 41 turns into 41 00. An odd last
    // byte stays as it is.
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    text = Utf16LeToText(swapped);
  } else {
    text = AnsiToText(b);
  }
  SetText(text);
}

void StringList::SaveToFile(const std::wstring& path) const { ReplaceFileContents(path, TextToAnsi(GetText())); }

std::vector<std::wstring> StringList::Strings() const {
  std::vector<std::wstring> out;
  out.reserve(items_.size());
  for (const auto& it : items_) out.push_back(it.text);
  return out;
}

}  // namespace qrl::ui
