// The library's package sources (QRLLib{v}0.dpk, QRLDsg{v}0.dpk) as lists of
// lines: reading them, finding their sections, and the two rewrites that make
// a package name exactly the components chosen (package_source_text.h reads
// and edits them for those). Files are read and written by the caller;
// everything here works on lines.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

using TextLines = std::vector<std::wstring>;

// Decodes a file's bytes: a byte-order mark selects UTF-8 or UTF-16 (either
// byte order), otherwise the bytes are in the ANSI code page.
std::wstring DecodeTextFile(std::string_view bytes);

// Splits at CR, LF or CR LF. A line break at the very end starts no further
// line, so "" gives no lines and "\r\n" one empty line.
TextLines SplitLines(std::wstring_view text);

// DecodeTextFile and SplitLines together. No lines means the file cannot
// serve as a package source.
TextLines ReadTextLines(std::string_view bytes);

// The bytes the setup writes: ANSI code page, no byte-order mark, CR LF after
// every line including the last.
std::string EncodeTextLines(const TextLines& lines);

// The entries that follow the first line equal to `header` (whole line, any
// letter case, not trimmed), each trimmed and without one trailing "," or
// ";", up to the next "requires", "contains" or "end." line. Empty lines are
// skipped; no header line gives no entries.
TextLines ReadPackageSection(const TextLines& lines, std::wstring_view header);

// The whole package text: header, preamble, the requires and contains clauses
// (each left out when empty) and "end.", as separate lines.
TextLines ComposePackage(const TextLines& preamble, std::wstring_view packageName,
                         const TextLines& contains, const TextLines& requiredUnits);

// Runtime package merged with the current choice. `checked[i]` tells whether
// component i of `unitFiles` is chosen (missing flags count as unchecked).
// The source is edited in place, token by token: contains entries of
// components not chosen now stay where they are; the chosen ones end the
// clause, in the order of `unitFiles`, each carrying its own comments (the
// IDE's form comment right after its file name); each chosen component's
// resource line goes below "{$R *.RES}", which is put in first when the
// preamble lacks it and a resource line is added. Nothing else changes: a
// source that already holds what the choice needs comes back line for line.
// A source that does not read as a package gives no lines at all.
TextLines ComposeRuntimePackage(const TextLines& lines, int version,
                                const std::vector<std::wstring>& unitFiles,
                                const std::vector<bool>& checked, bool hasSources);

struct DesignUnitPair {
  const wchar_t* runtimeUnit;
  const wchar_t* designUnit;
};
// Each runtime unit and the design unit that registers it in the IDE.
extern const std::array<DesignUnitPair, 6> DesignUnitPairs;

// Design package whose contains clause lists what DesignUnitPairs gives: a
// design unit is listed when its runtime unit is present (".pas" or ".dcu")
// and so is the design unit itself. The clause is edited in place as the
// runtime package's is; its other entries go, with their own comments, and
// the clause goes entirely when nothing is listed. `existsInInstallDir` is
// asked about plain file names such as "XCmpCol.pas". No lines when the
// source does not read as a package.
TextLines ComposeDesignPackage(const TextLines& lines, int version,
                               const std::function<bool(const std::wstring&)>& existsInInstallDir);

}  // namespace qrl
