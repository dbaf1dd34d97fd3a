// Fuzz target for the package-source rewrite, run with several choices of
// components. Whenever the input reads as a package, every rewrite of it
// does too; otherwise there is no rewrite at all. Of every rewrite:
// - no change is the identity: with no component chosen, a source with the
//   package's own name comes back line for line (but for the "{$R *.RES}"
//   its preamble lacks), and so does any rewrite when it is rewritten again
//   with no component chosen;
// - rewriting it again with the same choice gives the same lines;
// - every comment and directive of the input is in it the same number of
//   times, but for the resource lines the runtime rewrite adds and, in the
//   design package, comments of the entries it takes out;
// - the IDE's form comment of an entry still stands right after the entry of
//   its unit (in the design package, of a unit that stays);
// - the required packages stay as they were; the contained units not chosen
//   stay in order under their conditions and the chosen ones follow them
//   (or, when one has no separator of its own, are renamed where they
//   stand);
// - a source that holds in every branch of its conditional blocks still does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ide_versions.h"
#include "core/package_source.h"
#include "core/package_source_text.h"
#include "core/pascal_tokens.h"
#include "core/text_functions.h"
#include "package_branches.h"

namespace {

using qrl::PackageEntry;
using qrl::TextLines;

void Check(bool holds) {
  if (!holds) std::abort();
}

std::wstring Joined(const TextLines& lines, const wchar_t* lineBreak = L"\n") {
  std::wstring text;
  for (const auto& line : lines) text += line + lineBreak;
  return text;
}

// How many times each comment and directive stands in the text.
std::map<std::wstring, int> Remarks(const TextLines& lines) {
  const std::wstring text = Joined(lines);
  qrl::PascalTokenizer tokenizer(text);
  qrl::PascalToken token;
  std::map<std::wstring, int> remarks;
  while (tokenizer.Next(token))
    if (token.kind == qrl::PascalTokenKind::Comment || token.kind == qrl::PascalTokenKind::Directive)
      ++remarks[text.substr(token.offset, token.length)];
  return remarks;
}

bool IsDirective(const std::wstring& remark) {
  return remark.rfind(L"{$", 0) == 0 || remark.rfind(L"(*$", 0) == 0;
}

// The form comments of the entries, by unit name in upper case.
std::map<std::pair<std::wstring, std::wstring>, int> Forms(const std::vector<PackageEntry>& entries) {
  std::map<std::pair<std::wstring, std::wstring>, int> forms;
  for (const auto& e : entries)
    for (const auto& form : e.forms) ++forms[{qrl::UpperText(e.name), form}];
  return forms;
}

bool Includes(const std::map<std::pair<std::wstring, std::wstring>, int>& all,
              const std::map<std::pair<std::wstring, std::wstring>, int>& some) {
  for (const auto& [key, n] : some) {
    const auto found = all.find(key);
    if (found == all.end() || found->second < n) return false;
  }
  return true;
}

std::vector<PackageEntry> WithoutForms(std::vector<PackageEntry> entries) {
  for (auto& e : entries) e.forms.clear();
  return entries;
}

// The contained units expected after the rewrite, when the units in
// `inPlace` could not leave their place.
std::vector<PackageEntry> ExpectedUnits(const qrl::PackageClause& before,
                                        const std::vector<std::wstring>& units,
                                        const std::vector<std::wstring>& newEntries,
                                        const std::vector<bool>& inPlace) {
  const auto owner = [&](const std::wstring& name) {
    for (std::size_t i = 0; i < units.size(); ++i)
      if (!newEntries[i].empty() && qrl::TextEquals(name, units[i])) return i;
    return units.size();
  };
  const auto entryOf = [](const std::wstring& text, std::vector<std::wstring> conditions) {
    const auto in = text.find(L" in '");
    if (in == std::wstring::npos) return PackageEntry{text, {}, std::move(conditions), {}};
    return PackageEntry{text.substr(0, in), text.substr(in + 5, text.size() - in - 6), std::move(conditions), {}};
  };
  std::vector<PackageEntry> expected;
  for (const auto& e : WithoutForms(before.entries)) {
    const std::size_t unit = owner(e.name);
    if (unit == units.size()) expected.push_back(e);
    else if (inPlace[unit]) expected.push_back(entryOf(newEntries[unit], e.conditions));
  }
  for (std::size_t i = 0; i < units.size(); ++i)
    if (!newEntries[i].empty() && !inPlace[i]) expected.push_back(entryOf(newEntries[i], {}));
  return expected;
}

bool SameUnits(std::vector<PackageEntry> expected, std::vector<PackageEntry> actual, std::size_t appended) {
  // New entries take the conditions of wherever the clause stands.
  if (expected.size() != actual.size()) return false;
  for (std::size_t i = expected.size() - std::min(appended, expected.size()); i < expected.size(); ++i)
    expected[i].conditions = actual[i].conditions;
  return expected == actual;
}

bool HasByteOrderMark(const TextLines& lines) {
  for (const auto& line : lines)
    if (line.find(L'\uFEFF') != std::wstring::npos) return true;
  return false;
}

// The runtime rewrite puts "{$R *.RES}" into a preamble that lacks it, as a
// line of its own: parted by a line break from the header, by an empty line
// from a clause right below. True when the result is the source but for such
// a line.
bool SourceButForAnAddedResourceDirective(const TextLines& result, const TextLines& source) {
  if (result == source) return true;
  const std::wstring text = Joined(result), wanted = Joined(source);
  const std::wstring directive = L"{$R *.RES}\n";
  for (std::size_t at = text.find(directive); at != std::wstring::npos; at = text.find(directive, at + 1)) {
    std::wstring without = text;
    without.erase(at, directive.size());
    if (without == wanted) return true;
    // And the line break it was given before or after it.
    if (at > 0 && without[at - 1] == L'\n' && without.substr(0, at - 1) + without.substr(at) == wanted) return true;
    if (at < without.size() && without[at] == L'\n' && without.substr(0, at) + without.substr(at + 1) == wanted)
      return true;
  }
  return false;
}

void CheckRuntime(const TextLines& lines, const std::optional<qrl::PackageOutline>& before, bool held,
                  int version, const std::vector<bool>& checked) {
  const std::vector<std::wstring> units{L"XA", L"XB", L"xa"};
  const TextLines first = qrl::ComposeRuntimePackage(lines, version, units, checked, true);
  if (!before) return Check(first.empty());

  const auto after = qrl::ReadPackageOutline(first);
  Check(after.has_value() && qrl::TextEquals(after->name, qrl::RuntimePackageName(version)));
  Check(after->requiredPackages.entries == before->requiredPackages.entries);
  Check(!held || qrl::oracle::HoldsInEveryBranch(Joined(first)));
  Check(qrl::ComposeRuntimePackage(qrl::SplitLines(Joined(first, L"\r\n")), version, units, checked,
                                   true) == first);
  const std::vector<bool> nothing(units.size(), false);
  Check(qrl::ComposeRuntimePackage(first, version, units, nothing, true) == first);
  const bool chosen = std::find(checked.begin(), checked.end(), true) != checked.end();
  if (!chosen && qrl::TextEquals(before->name, qrl::RuntimePackageName(version)) && !HasByteOrderMark(lines))
    Check(SourceButForAnAddedResourceDirective(first, lines));

  // Comments and directives: the same, but for the resource lines added.
  const auto was = Remarks(lines), is = Remarks(first);
  for (const auto& [remark, n] : was) Check(is.count(remark) && is.at(remark) >= n);
  for (const auto& [remark, n] : is) {
    const int added = n - (was.count(remark) ? was.at(remark) : 0);
    if (added == 0) continue;
    bool resource = remark == L"{$R *.RES}";
    for (std::size_t i = 0; i < units.size(); ++i)
      resource = resource || (checked[i] && remark == L"{$R '" + units[i] + L".dcr'}");
    Check(resource && added == 1);
  }
  // Form comments stay with their entries.
  Check(Includes(Forms(after->containedUnits.entries), Forms(before->containedUnits.entries)));

  std::vector<std::wstring> newEntries(units.size());
  for (std::size_t i = 0; i < units.size(); ++i)
    if (checked[i]) newEntries[i] = version > 3 ? units[i] + L" in '" + units[i] + L".pas'" : units[i];
  // Either name may have stayed in place ("XA" and "xa" are one).
  bool matched = false;
  for (int stayed = 0; stayed < 4 && !matched; ++stayed) {
    const std::vector<bool> inPlace{(stayed & 1) != 0, (stayed & 2) != 0, (stayed & 1) != 0};
    std::size_t appended = 0;
    for (std::size_t i = 0; i < units.size(); ++i) appended += !newEntries[i].empty() && !inPlace[i];
    matched = SameUnits(ExpectedUnits(before->containedUnits, units, newEntries, inPlace),
                        WithoutForms(after->containedUnits.entries), appended);
  }
  Check(matched);
}

void CheckDesign(const TextLines& lines, const std::optional<qrl::PackageOutline>& before, bool held,
                 int version, std::size_t size) {
  const auto exists = [size](const std::wstring& name) { return name.size() % 2 == size % 2; };
  const TextLines design = qrl::ComposeDesignPackage(lines, version, exists);
  if (!before) return Check(design.empty());
  const auto after = qrl::ReadPackageOutline(design);
  Check(after.has_value() && qrl::TextEquals(after->name, qrl::DesignPackageName(version)));
  Check(after->requiredPackages.entries == before->requiredPackages.entries);
  Check(!held || qrl::oracle::HoldsInEveryBranch(Joined(design)));
  Check(qrl::ComposeDesignPackage(design, version, exists) == design);

  // Every directive stays; comments only go with the entries taken out.
  const auto was = Remarks(lines), is = Remarks(design);
  for (const auto& [remark, n] : is) Check(was.count(remark) && was.at(remark) >= n);
  for (const auto& [remark, n] : was)
    if (IsDirective(remark)) Check(is.count(remark) && is.at(remark) == n);
  // The form comments of the first entry of each unit listed stay with it.
  std::vector<PackageEntry> listed;
  for (const auto& e : after->containedUnits.entries) {
    const auto first = std::find_if(before->containedUnits.entries.begin(), before->containedUnits.entries.end(),
                                    [&](const PackageEntry& b) { return qrl::TextEquals(b.name, e.name); });
    if (first != before->containedUnits.entries.end()) listed.push_back(*first);
  }
  Check(Includes(Forms(after->containedUnits.entries), Forms(listed)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TextLines lines = qrl::ReadTextLines(bytes);
  const int version = size > 0 && (data[0] & 1) ? 3 : 7;
  const auto before = qrl::ReadPackageOutline(lines);
  const bool held = before && qrl::oracle::HoldsInEveryBranch(Joined(lines));

  const std::vector<std::vector<bool>> choices{
      {false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}, {false, false, true}};
  for (const auto& checked : choices) CheckRuntime(lines, before, held, version, checked);
  CheckDesign(lines, before, held, version, size);
  return 0;
}
