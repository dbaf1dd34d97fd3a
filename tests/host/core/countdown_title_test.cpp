// Titles of the timed message box as it counts down.
#include <gtest/gtest.h>

#include "core/countdown_title.h"

namespace qrl {
namespace {

TEST(CountdownTitleTest, Table) {
  struct Case {
    const wchar_t* caption;
    int left;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"Informação", 4, L"Informação - 4s"},
      {L"Informação - 4s", 3, L"Informação - 3s"},  // the next tick rewrites its own suffix
      {L"Informação - 1s", 0, L"Informação - 0s"},
      {L"A-B", 2, L"A-B2s"},                          // cut after the character after the hyphen
      {L"A-BCD-E", 2, L"A-B2s"},                      // the first hyphen counts
      {L"A-", 1, L"A-1s"},                            // nothing after the hyphen
      {L"", 3, L" - 3s"},
      {L"Informação", 12, L"Informação - 12s"},
      {L"Informação - 10s", 9, L"Informação - 9s"},
  };
  for (const Case& c : cases) EXPECT_EQ(CountdownTitle(c.caption, c.left), c.expected) << c.caption;
}

}  // namespace
}  // namespace qrl
