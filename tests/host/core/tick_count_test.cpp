/*
 * Checks how a 32-bit tick count that starts again from zero is carried on as a 64-bit one, using
 * the previous extended value.
 */
#include "core/tick_count.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// A reading below the low 32 bits of the previous value means one wrap; an equal one means none.
// Two wraps between calls would look like one or none.
TEST(TickCount, CarriedPastTheWrap) {
  constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
  struct Case {
    std::uint64_t previous;
    std::uint32_t now;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0, 1000, 1000},
      {1000, 1000, 1000},                            // the same reading twice
      {0xFFFFFF00u, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {0xFFFFFF00u, 0x10, kWrap + 0x10},             // went round
      {kWrap + 0x10, 0x20, kWrap + 0x20},            // after the wrap
      {kWrap + 0xFFFFFFF0u, 5, 2 * kWrap + 5},       // and round again
      {3 * kWrap + 7, 7, 3 * kWrap + 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.previous << " then " << c.now);
    EXPECT_EQ(ExtendTickCount(c.previous, c.now), c.expected);
  }
}

}  // namespace
}  // namespace qrl
