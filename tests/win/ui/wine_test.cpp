#include <gtest/gtest.h>
#include <windows.h>
TEST(Wine, TemporaryFolderIsReported) {
  wchar_t buf[MAX_PATH + 1];
  EXPECT_GT(GetTempPathW(MAX_PATH + 1, buf), 0u);
}
