/*
 * Folds UTF-16 units to capitals through a fixed table of runs and builds the case-blind
 * comparisons on that one mapping. The equality and prefix tests both end in CompareOrdinalNoCase,
 * which folds the two texts pair by pair without copying them, so equality, prefix and sort order
 * cannot disagree.
 */
#include "core/ordinal_case.h"

#include <algorithm>

#include "core/ordinal_case_table.h"

namespace qrl {

namespace {

// Where wchar_t is wider (the host), a character beyond one UTF-16 unit is
// none the table knows.
template <class Char>
bool BeyondOneUnit(Char c) {
  if constexpr (sizeof(Char) > 2) return static_cast<std::uint32_t>(c) > 0xFFFF;
  return false;
}

}  // namespace

wchar_t OrdinalUpper(wchar_t c) {
  if (BeyondOneUnit(c)) return c;
  const auto unit = static_cast<std::uint16_t>(c);
  if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<wchar_t>(unit - 32) : c;
  using ordinal_case::kRuns;
  // The first run that does not end before the unit.
  const auto* run = std::lower_bound(std::begin(kRuns), std::end(kRuns), unit,
                                     [](const ordinal_case::Run& r, std::uint16_t u) { return r.last < u; });
  // A run need not cover all units between its ends: in one from 0x100 with step 2, 0x102 folds
  // while 0x101 comes back unchanged. The search needs kRuns sorted by last.
  if (run == std::end(kRuns) || unit < run->first || (unit - run->first) % run->step != 0) return c;
  // Cut back to 16 bits, so a sum past 0xFFFF wraps: 0x101 plus 0xFFFF gives 0x100.
  return static_cast<wchar_t>(static_cast<std::uint16_t>(unit + run->delta));
}

std::wstring OrdinalUpperText(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = OrdinalUpper(c);
  return upper;
}

int CompareOrdinalNoCase(std::wstring_view a, std::wstring_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<std::uint16_t>(OrdinalUpper(a[i]));
    const auto y = static_cast<std::uint16_t>(OrdinalUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsOrdinalNoCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && CompareOrdinalNoCase(a, b) == 0;
}

bool StartsWithOrdinalNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && EqualsOrdinalNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace qrl
