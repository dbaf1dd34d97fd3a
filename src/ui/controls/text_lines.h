// TextLines: the lines of a multi-line text control, read from and written to
// the control's text (the window's while it exists). A line break is CR LF,
// LF or CR; a break at the very end does not start another line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qrl::ui {

class Control;

class TextLines {
 public:
  explicit TextLines(Control& owner) : owner_(owner) {}
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;

  int Count() const { return static_cast<int>(Strings().size()); }
  // std::out_of_range for a bad index.
  std::wstring Get(int index) const;
  std::wstring operator[](int index) const { return Get(index); }
  std::vector<std::wstring> Strings() const;
  // Appends a line (each line ends with CR LF in the text).
  void Add(std::wstring_view line);
  void Clear();
  void Assign(const std::vector<std::wstring>& lines);
  // Every line followed by CR LF.
  std::wstring GetText() const;
  void SetText(std::wstring_view text);

  // The lines of a text, split as above.
  static std::vector<std::wstring> Split(std::wstring_view text);

 private:
  Control& owner_;
};

}  // namespace qrl::ui
