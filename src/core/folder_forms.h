// A folder can be written in several forms that name it alike: with or
// without a trailing backslash, in its short (8.3) or long names, in any
// letter case. The setup stores a destination in one form only (the full
// long path, no trailing backslash but for a drive's root) and takes every
// equivalent form when it reads one back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qrl {

// The long form of an existing path ("C:\PROGRA~1" -> "C:\Program Files"),
// nothing when the path does not exist.
using LongNameLookup = std::function<std::optional<std::wstring>(const std::wstring& path)>;

// The path without trailing backslashes, but for a root ("C:\", "\\server\share\").
std::wstring WithoutTrailingBackslash(std::wstring_view path);

// The stored form: the longest leading part of the folder that exists, in
// its long names, followed by the rest as given; no trailing backslash but
// for a drive's root, whose letter is a capital.
std::wstring CanonicalFolder(std::wstring_view path, const LongNameLookup& longName);

// Whether two forms name one folder: both in the stored form, then compared
// ordinally without regard to case.
bool SameFolderAnyForm(std::wstring_view a, std::wstring_view b, const LongNameLookup& longName);

}  // namespace qrl
