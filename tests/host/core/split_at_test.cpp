// Cutting at a separator: every separator counts, empty pieces included.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/split_at.h"

namespace qrl {
namespace {

// n separators give n + 1 pieces: the four in ";a;;b;" give five, and empty text gives one empty
// piece, not none.
TEST(SplitAt, EverySeparatorCutsEmptyPiecesIncluded) {
  using Pieces = std::vector<std::wstring_view>;
  const struct {
    std::wstring_view text;
    Pieces pieces;
  } cases[] = {
      {L"", {L""}},
      {L"a", {L"a"}},
      {L"a;b", {L"a", L"b"}},
      {L";a;;b;", {L"", L"a", L"", L"b", L""}},
      {L";", {L"", L""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitAt(c.text, L';'), c.pieces) << c.text.size();
  // The same template cuts narrow text; the tab at the end leaves an empty last piece.
  EXPECT_EQ(SplitAt(std::string_view("ide\t16\t"), '\t'), (std::vector<std::string_view>{"ide", "16", ""}));
}

}  // namespace
}  // namespace qrl
