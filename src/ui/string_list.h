// An ordered list of strings, each with an optional object pointer (not
// owned). Names are compared without regard to case.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl::ui {

// What Add does in a sorted list with a string that is already there.
enum class Duplicates { Accept, Ignore, Error };

class StringList {
 public:
  StringList() = default;
  StringList(const StringList&) = delete;
  StringList& operator=(const StringList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // Index checks throw std::out_of_range.
  const std::wstring& Get(int index) const;
  const std::wstring& operator[](int index) const { return Get(index); }
  void Put(int index, std::wstring s);  // std::logic_error in a sorted list
  void* GetItemObject(int index) const;
  void SetItemObject(int index, void* object);

  // Appends, or inserts in order when sorted; returns the index (in a sorted
  // list with Duplicates::Ignore, the index of the string already there).
  int Add(std::wstring s, void* object = nullptr);
  void Insert(int index, std::wstring s, void* object = nullptr);  // std::logic_error in a sorted list
  void AddStrings(const StringList& other);
  void Assign(const StringList& other);  // strings and objects; keeps own sorting settings
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);

  // First index of `s` (ignoring case), or -1.
  int IndexOf(std::wstring_view s) const;
  int IndexOfObject(const void* object) const;
  // Binary search of a sorted list: true if found; `index` is where it is or
  // would be inserted.
  bool Find(std::wstring_view s, int& index) const;

  bool GetSorted() const { return sorted_; }
  void SetSorted(bool sorted);
  void Sort();  // case-insensitive, stable
  Duplicates GetDuplicates() const { return duplicates_; }
  void SetDuplicates(Duplicates d) { duplicates_ = d; }

  // Every string followed by CR LF. Setting splits at CR LF, LF or CR.
  std::wstring GetText() const;
  void SetText(std::wstring_view text);

  // "Name=Value" lines.
  std::wstring GetName(int index) const;
  std::wstring GetValueFromIndex(int index) const;
  std::wstring GetValue(std::wstring_view name) const;
  int IndexOfName(std::wstring_view name) const;
  void SetValue(std::wstring_view name, std::wstring_view value);  // an empty value removes the line

  // Reads a file: a UTF-8 or UTF-16 byte-order mark selects that encoding,
  // otherwise the ANSI code page. Throws FileError.
  void LoadFromFile(const std::wstring& path);
  // Writes the text in the ANSI code page with CR LF line ends, through a
  // temporary file moved over the old one (see ReplaceFileContents).
  void SaveToFile(const std::wstring& path) const;

  std::vector<std::wstring> Strings() const;

  void SetOnChange(std::function<void()> fn) { on_change_ = std::move(fn); }

 private:
  struct Item {
    std::wstring text;
    void* object = nullptr;
  };
  void Check(int index) const;
  void Changed() {
    if (on_change_) on_change_();
  }

  std::vector<Item> items_;
  bool sorted_ = false;
  Duplicates duplicates_ = Duplicates::Accept;
  std::function<void()> on_change_;
};

// Case-insensitive order of two strings as the user's locale sorts them.
int CompareTextOrder(std::wstring_view a, std::wstring_view b);
// Case-insensitive equality, character by character (file and registry names).
bool SameText(std::wstring_view a, std::wstring_view b);

}  // namespace qrl::ui
