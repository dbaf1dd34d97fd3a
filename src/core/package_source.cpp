/*
 * Turns package source bytes into lines and back, and rewrites the runtime and design packages for
 * a choice of components. Bytes are decoded by their byte-order mark and split; the two rewrites
 * parse the lines into a PackageSourceText, rename the package, edit its clauses and return new
 * lines for EncodeTextLines. An empty result from them means the source did not read as a package,
 * and encoding it would give an empty file, so it must be tested first. ReadPackageSection and
 * ComposePackage work on plain lines without that parser.
 */
#include "core/package_source.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/ide_versions.h"
#include "core/package_source_text.h"
#include "core/text_functions.h"

namespace qrl {
namespace {

std::wstring Utf16BeToText(std::string_view bytes) {
  // The size is rounded down to an even number, so an odd last byte is dropped: 5 bytes give a
  // buffer of 4, and the loop ends after the second pair.
  std::string swapped(bytes.size() & ~size_t{1}, '\0');
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    swapped[i] = bytes[i + 1];
    swapped[i + 1] = bytes[i];
  }
  return Utf16LeToText(swapped);
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// Position of the first line equal to `text` without regard to case, or -1.
int IndexOfLine(const TextLines& lines, std::wstring_view text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (TextEquals(lines[i], text)) return static_cast<int>(i);
  return -1;
}

bool IsKeyword(std::wstring_view entry) {
  return TextEquals(entry, L"requires") || TextEquals(entry, L"contains") ||
         TextEquals(entry, L"end.");
}

// Entries A and B become an empty line, the keyword, "  A," and "  B;". An empty list must write
// nothing, since a keyword without entries would have no ";" to end it.
void AppendClause(TextLines& out, std::wstring_view keyword, const TextLines& entries) {
  if (entries.empty()) return;
  out.emplace_back();
  out.emplace_back(keyword);
  for (size_t i = 0; i < entries.size(); ++i)
    out.push_back(L"  " + entries[i] + (i + 1 < entries.size() ? L"," : L";"));
}

bool IsChecked(const std::vector<bool>& checked, int index) {
  // A flag vector shorter than the unit list is allowed: units past its end count as not chosen.
  return index >= 0 && static_cast<size_t>(index) < checked.size() && checked[index];
}

}  // namespace

const std::array<DesignUnitPair, 6> DesignUnitPairs{{
    {L"XCmpCol", L"XCmpDsg"},
    {L"XFrmSav", L"XFrmDsg"},
    {L"XUserAcs", L"XUserDsg"},
    {L"XCalcDta", L"XCalcDsg"},
    {L"XPortFont", L"XPortDsg"},
    {L"XAppUpd", L"XAppUDsg"},
}};

std::wstring DecodeTextFile(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return Utf8ToText(bytes.substr(3));
  if (StartsWith(bytes, "\xFF\xFE")) return Utf16LeToText(bytes.substr(2));
  if (StartsWith(bytes, "\xFE\xFF")) return Utf16BeToText(bytes.substr(2));
  return AnsiToText(bytes);
}

TextLines SplitLines(std::wstring_view text) {
  TextLines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
    lines.emplace_back(text.substr(start, end - start));
    if (end < text.size()) {
      const bool crlf = text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n';
      // CR LF is stepped over as one break; taken singly, it would put an empty line after each
      // line of a Windows file.
      end += crlf ? 2 : 1;
    }
    start = end;
  }
  return lines;
}

TextLines ReadTextLines(std::string_view bytes) { return SplitLines(DecodeTextFile(bytes)); }

std::string EncodeTextLines(const TextLines& lines) {
  std::string out;
  for (const auto& line : lines) {
    out += TextToAnsi(line);
    out += "\r\n";
  }
  return out;
}

TextLines ReadPackageSection(const TextLines& lines, std::wstring_view header) {
  TextLines entries;
  const int at = IndexOfLine(lines, header);
  if (at < 0) return entries;
  for (size_t i = static_cast<size_t>(at) + 1; i < lines.size(); ++i) {
    std::wstring entry = TrimText(lines[i]);
    if (!entry.empty() && (entry.back() == L',' || entry.back() == L';')) {
      entry.pop_back();
      // "{$R *.RES} ;" must read as the resource line itself: kept with its
      // blank, it would be added a second time and read back as a duplicate.
      entry = TrimText(entry);
    }
    // Tested after trimming and after the separator went, so an indented "contains" ends the
    // section too. Without such a line the section runs to the last line.
    if (IsKeyword(entry)) break;
    if (!entry.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

TextLines ComposePackage(const TextLines& preamble, std::wstring_view packageName,
                         const TextLines& contains, const TextLines& requiredUnits) {
  TextLines out;
  out.push_back(L"package " + std::wstring(packageName) + L";");
  out.emplace_back();
  out.insert(out.end(), preamble.begin(), preamble.end());
  AppendClause(out, L"requires", requiredUnits);
  AppendClause(out, L"contains", contains);
  out.emplace_back();
  out.emplace_back(L"end.");
  return out;
}

namespace {

TextLines RewriteRuntimePackage(const TextLines& lines, int version,
                                const std::vector<std::wstring>& unitFiles,
                                const std::vector<bool>& checked, bool hasSources) {
  auto source = PackageSourceText::Read(lines);
  if (!source) return {};
  source->SetName(RuntimePackageName(version));

  // "{$R *.RES}" first in the preamble when it lacks one, and below it each
  // chosen component's resource line that the preamble lacks (so the last
  // one first).
  std::vector<std::wstring> resources;
  for (size_t i = 0; i < unitFiles.size(); ++i) {
    if (!IsChecked(checked, static_cast<int>(i))) continue;
    const std::wstring resource = L"{$R '" + unitFiles[i] + L".dcr'}";
    // The second test catches a unit that stands twice in unitFiles: its line is not in the source
    // yet, because the collected lines are added only after the loop.
    const bool listed = source->PreambleHas(resource) ||
                        std::any_of(resources.begin(), resources.end(),
                                    [&](const std::wstring& r) { return TextEquals(r, resource); });
    if (!listed) resources.insert(resources.begin(), resource);
  }
  if (!resources.empty() || !source->PreambleHas(L"{$R *.RES}")) source->AddPreambleLines(L"{$R *.RES}", resources);

  const bool withPath = hasSources && version > 3;
  // Runs parallel to unitFiles, and an empty string marks a unit not chosen: MoveEntriesToEnd
  // leaves the entries of such units where they stand. Dropping the empty ones would pair units
  // with the wrong entries.
  std::vector<std::wstring> newEntries(unitFiles.size());
  for (size_t i = 0; i < unitFiles.size(); ++i) {
    if (!IsChecked(checked, static_cast<int>(i))) continue;
    // With sources and a version above 3, XCmpCol is written as "XCmpCol in 'XCmpCol.pas'",
    // otherwise as the bare name.
    newEntries[i] = withPath ? unitFiles[i] + L" in '" + unitFiles[i] + L".pas'" : unitFiles[i];
  }
  source->MoveEntriesToEnd(PackageSourceText::kContains, unitFiles, newEntries);
  return source->Lines();
}

}  // namespace

TextLines ComposeRuntimePackage(const TextLines& lines, int version,
                                const std::vector<std::wstring>& unitFiles,
                                const std::vector<bool>& checked, bool hasSources) {
  TextLines result = RewriteRuntimePackage(lines, version, unitFiles, checked, hasSources);
  // An entry that had no separator of its own stays where it stands; the
  // new entries added after it may give it one, and the next pass moves it
  // as any other. Passes go on until one changes nothing, so that a second
  // installation with the same choice never changes the file again.
  for (int pass = 0; pass < 4 && !result.empty(); ++pass) {
    // Each pass parses the previous result afresh, so separators added by one pass are seen by the
    // next. Four passes are the limit, which keeps the loop finite even if the text went on
    // changing.
    TextLines again = RewriteRuntimePackage(result, version, unitFiles, checked, hasSources);
    if (again == result) break;
    result = std::move(again);
  }
  return result;
}

TextLines ComposeDesignPackage(const TextLines& lines, int version,
                               const std::function<bool(const std::wstring&)>& existsInInstallDir) {
  auto source = PackageSourceText::Read(lines);
  if (!source) return {};
  source->SetName(DesignPackageName(version));

  TextLines contains;
  // The order of the pairs is the order of the entries in the clause.
  for (const auto& pair : DesignUnitPairs) {
    const std::wstring runtimeUnit = pair.runtimeUnit;
    const std::wstring designUnit = pair.designUnit;
    if (!existsInInstallDir(runtimeUnit + L".pas") && !existsInInstallDir(runtimeUnit + L".dcu"))
      continue;
    const bool designSource = existsInInstallDir(designUnit + L".pas");
    // With XCmpCol.dcu and XCmpDsg.pas present, version 7 lists "XCmpDsg in 'XCmpDsg.pas'" and
    // version 3 just "XCmpDsg". A design unit found only as ".dcu" is listed by its bare name in
    // every version, as there is no source to point to.
    if (designSource && version > 3)
      contains.push_back(designUnit + L" in '" + designUnit + L".pas'");
    else if (designSource || existsInInstallDir(designUnit + L".dcu"))
      contains.push_back(designUnit);
  }
  // Called with an empty list too: that is what takes out an existing clause when no pair is
  // present.
  source->SetEntries(PackageSourceText::kContains, contains);
  return source->Lines();
}

}  // namespace qrl
