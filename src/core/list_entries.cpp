/*
 * Works out which entries one ";"-separated text has beyond another, and takes given entries out
 * of such a text. Both split the text into tokens and match without regard to case, using up one
 * token for each match, so repeated entries are counted.
 */
#include "core/list_entries.h"

#include <algorithm>

#include "core/ordinal_case.h"
#include "core/split_at.h"
#include "core/text_functions.h"

namespace qrl {

namespace {

// The ";"-separated entries of a list value, empty ones kept.
std::vector<std::wstring> SplitList(std::wstring_view text) {
  std::vector<std::wstring> tokens;
  for (const std::wstring_view token : SplitAt(text, L';')) tokens.emplace_back(token);
  return tokens;
}

}  // namespace

std::vector<std::wstring> AddedListEntries(std::wstring_view before, std::wstring_view after) {
  std::vector<std::wstring> old = SplitList(before);
  std::vector<std::wstring> added;
  for (const std::wstring& token : SplitList(after)) {
    if (token.empty()) continue;
    // The setup trims the old text of a palette page: " TMine " is still the user's.
    const auto found = std::find_if(old.begin(), old.end(),
                                    [&](const std::wstring& o) { return EqualsOrdinalNoCase(TrimText(o), TrimText(token)); });
    // A matched old entry is used up: with "A" before and "A;A" after, the second "A" counts as
    // added.
    if (found != old.end())
      old.erase(found);
    else
      added.push_back(token);
  }
  return added;
}

std::wstring RemoveListEntries(std::wstring_view text, const std::vector<std::wstring>& entries, int* removed) {
  std::vector<std::wstring> tokens = SplitList(text);
  // Marks instead of erasing, so a token already taken is passed over and a repeated entry takes
  // the next one.
  std::vector<bool> gone(tokens.size(), false);
  int count = 0;
  for (const std::wstring& entry : entries) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (!gone[i] && !tokens[i].empty() && EqualsOrdinalNoCase(tokens[i], entry)) {
        gone[i] = true;
        ++count;
        break;
      }
    }
  }
  if (removed) *removed = count;
  std::wstring out;
  bool first = true;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (gone[i]) continue;
    // Testing `out` for being empty would not do, as the first kept token may be empty: ";A" must
    // stay ";A".
    if (!first) out += L';';
    out += tokens[i];
    first = false;
  }
  return out;
}

}  // namespace qrl
