// Fitting a path into a label of limited width by replacing leading folders
// with "...". The width of a text is measured by the caller's function (the
// label's font), so the rules stay free of drawing code.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qrl {

using TextMeasure = std::function<int(std::wstring_view text)>;

// The destination label: drive ("C:"), folder part and last component. While
// too wide, the first remaining folder is replaced by "..." ("C:\...\B\D7",
// then "C:\...\D7"); once only "\...\" is left the drive goes ("\...\D7"),
// then the "..." ("D7"). The last component always stays, even when it alone
// is too wide.
std::wstring ShortenInstallPath(std::wstring_view path, int maxWidth, const TextMeasure& measure);

// The file label of the copy stage: the root (drive or \\server\share) and
// the file name are kept while leading folders give way to "..."
// ("C:\...\Source\Unit.pas"); then only "...\Unit.pas" is left, then the bare
// name; a name that still does not fit is cut at its end with "...".
std::wstring ShortenFilePath(std::wstring_view path, int maxWidth, const TextMeasure& measure);

}  // namespace qrl
