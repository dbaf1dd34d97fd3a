// Fuzz target for the package-source rewrite, run with several choices of
// components. Whenever the input reads as a package, every rewrite of it
// does too; otherwise there is no rewrite at all. A rewrite read and
// rewritten again with the same choice gives the same lines. The required
// packages stay as they were; the contained units not chosen stay in order
// under their conditions and the chosen ones follow them (or, when one has no
// separator of its own, are renamed where they stand). A source that holds in
// every branch of its conditional blocks still does after the rewrite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/ide_versions.h"
#include "core/package_source.h"
#include "core/package_source_text.h"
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

// The clause's entries as a rewrite that keeps it would leave them.
std::vector<PackageEntry> Kept(const qrl::PackageClause& clause) {
  return clause.atLineStart ? clause.entries : std::vector<PackageEntry>{};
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
    if (in == std::wstring::npos) return PackageEntry{text, {}, std::move(conditions)};
    return PackageEntry{text.substr(0, in), text.substr(in + 5, text.size() - in - 6), std::move(conditions)};
  };
  std::vector<PackageEntry> expected;
  for (const auto& e : Kept(before)) {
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

void CheckRuntime(const TextLines& lines, const std::optional<qrl::PackageOutline>& before, bool held,
                  int version, const std::vector<bool>& checked) {
  const std::vector<std::wstring> units{L"XA", L"XB", L"xa"};
  const TextLines first = qrl::ComposeRuntimePackage(lines, version, units, checked, true);
  if (!before) return Check(first.empty());

  const auto after = qrl::ReadPackageOutline(first);
  Check(after.has_value() && after->name == qrl::RuntimePackageName(version));
  Check(after->requiredPackages.entries == Kept(before->requiredPackages));
  Check(!held || qrl::oracle::HoldsInEveryBranch(Joined(first)));
  Check(qrl::ComposeRuntimePackage(qrl::SplitLines(Joined(first, L"\r\n")), version, units, checked,
                                   true) == first);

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
                        after->containedUnits.entries, appended);
  }
  Check(matched);
}

void CheckDesign(const TextLines& lines, const std::optional<qrl::PackageOutline>& before, bool held,
                 int version, std::size_t size) {
  const auto exists = [size](const std::wstring& name) { return name.size() % 2 == size % 2; };
  const TextLines design = qrl::ComposeDesignPackage(lines, version, exists);
  if (!before) return Check(design.empty());
  const auto after = qrl::ReadPackageOutline(design);
  Check(after.has_value() && after->name == qrl::DesignPackageName(version));
  Check(after->requiredPackages.entries == Kept(before->requiredPackages));
  Check(!held || qrl::oracle::HoldsInEveryBranch(Joined(design)));
  Check(qrl::ComposeDesignPackage(design, version, exists) == design);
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
