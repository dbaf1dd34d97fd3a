// Read access to an INI file through the system's profile functions.
#pragma once

#include <string>

namespace qrl::ui {

class StringList;

class IniFile {
 public:
  // A relative name is made absolute first: the profile functions would
  // otherwise look for it in the Windows folder.
  explicit IniFile(const std::wstring& file_name);

  const std::wstring& GetFileName() const { return file_name_; }

  // The value, with surrounding blanks and quotes removed as the profile
  // functions do, or `default_value` when the file, section or key is missing.
  std::wstring ReadString(const std::wstring& section, const std::wstring& ident,
                          const std::wstring& default_value) const;
  // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
  int ReadInteger(const std::wstring& section, const std::wstring& ident, int default_value) const;
  // An integer value, true when not 0.
  bool ReadBool(const std::wstring& section, const std::wstring& ident, bool default_value) const;

  bool SectionExists(const std::wstring& section) const;
  bool ValueExists(const std::wstring& section, const std::wstring& ident) const;
  // Key names of a section / section names, in file order.
  void ReadSection(const std::wstring& section, StringList& idents) const;
  void ReadSections(StringList& sections) const;

 private:
  std::wstring Profile(const wchar_t* section, const wchar_t* ident, const wchar_t* default_value) const;

  std::wstring file_name_;
};

// Parses an integer as IniFile does; false when `text` is not one.
bool ParseIniInteger(const std::wstring& text, int& value);

}  // namespace qrl::ui
