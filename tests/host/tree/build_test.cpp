/*
 * Checks that the host tests are built with 64-bit pointers.
 */
#include <gtest/gtest.h>
TEST(Build, HostToolchainRuns) { EXPECT_EQ(sizeof(void*), 8u); }
