// The core's ordinal upper-case mapping against Windows' own, where this
// Windows has CompareStringOrdinal (Vista on): every UTF-16 unit, paired with
// its capital both ways, compares as the system compares it.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/ordinal_case.h"
#include "ui/system_exports.h"

namespace qrl::ui {
namespace {

TEST(OrdinalNames, TheCoreFoldsEveryUnitAsWindowsDoes) {
  using CompareFn = int(WINAPI*)(LPCWCH, int, LPCWCH, int, BOOL);
  const auto compare = SystemFunction<CompareFn>(L"kernel32.dll", "CompareStringOrdinal");
  if (!compare) GTEST_SKIP() << "this Windows has no CompareStringOrdinal";
  int differences = 0;
  for (unsigned u = 1; u <= 0xFFFF && differences < 20; ++u) {
    const wchar_t c = static_cast<wchar_t>(u);
    // The system's capital of the unit, by the invariant locale's mapping:
    // equal to it ordinally exactly when Windows folds the unit to it.
    wchar_t system = c;
    ::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, &c, 1, &system, 1);
    const wchar_t ours = OrdinalUpper(c);
    const bool systemPairs = compare(&c, 1, &system, 1, TRUE) == CSTR_EQUAL;
    const bool oursPairs = OrdinalUpper(system) == ours;
    const bool oursMatches = compare(&c, 1, &ours, 1, TRUE) == CSTR_EQUAL;
    if (systemPairs != oursPairs || !oursMatches) {
      ADD_FAILURE() << "unit " << std::hex << u << ": system capital " << static_cast<unsigned>(system)
                    << (systemPairs ? " equal" : " not equal") << ", ours " << static_cast<unsigned>(ours);
      ++differences;
    }
  }
}

}  // namespace
}  // namespace qrl::ui
