/*
 * Matches names against masks without recursion, trying the mask as written and then, for names
 * without a dot, the mask without its ".*".
 */
#include "core/file_mask.h"

#include "core/ordinal_case.h"

namespace qrl {

namespace {

// '*' and '?' only: the last '*' seen is where a mismatch goes back to.
bool Matches(std::wstring_view name, std::wstring_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starAt = std::wstring_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == L'*') {
      starAt = m++;
      resumeAt = n;
    } else if (m < mask.size() && (mask[m] == L'?' || OrdinalUpper(mask[m]) == OrdinalUpper(name[n]))) {
      ++m;
      ++n;
    } else if (starAt != std::wstring_view::npos) {
      // Lets the star take one more character and retries: "*ab" on "aab" fails at the second "a",
      // then matches from there.
      m = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == L'*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesFileMask(std::wstring_view name, std::wstring_view mask) {
  if (Matches(name, mask)) return true;
  // "README" fits "*.*" because the shortened mask is "*".
  return mask.ends_with(L".*") && name.find(L'.') == std::wstring_view::npos &&
         Matches(name, mask.substr(0, mask.size() - 2));
}

}  // namespace qrl
