/*
 * Checks how a running IDE is recognised: IdeExecutablePath builds the program's full path from
 * version and root folder, and IdeProcesses keeps the processes whose image has that path.
 */
#include "core/running_ide.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// A version without a known program, such as 8 or 0, and an empty root both give an empty path. A
// root with or without a trailing backslash gives the same result.
TEST(RunningIde, TheIdeProgramByVersion) {
  const struct {
    int version;
    const wchar_t* root;
    const wchar_t* path;
  } cases[] = {
      {3, L"C:\\D3", L"C:\\D3\\bin\\delphi32.exe"},
      {7, L"C:\\D7\\", L"C:\\D7\\bin\\delphi32.exe"},
      {9, L"C:\\BDS\\3.0", L"C:\\BDS\\3.0\\bin\\bds.exe"},
      {14, L"C:\\RAD Studio\\7.0\\", L"C:\\RAD Studio\\7.0\\bin\\bds.exe"},
      {16, L"C:\\XE2", L"C:\\XE2\\bin\\bds.exe"},
      {8, L"C:\\D8", L""},
      {0, L"C:\\D", L""},
      {7, L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(IdeExecutablePath(c.version, c.root), c.path);
  }
  EXPECT_EQ(IdeExecutableName(6), L"delphi32.exe");
  EXPECT_EQ(IdeExecutableName(10), L"bds.exe");
}

TEST(RunningIde, OnlyTheProgramAtTheIdesPathCounts) {
  const std::vector<ProcessImage> processes = {
      {10, L"C:\\Other\\bin\\bds.exe"},       // the same name elsewhere
      {11, L"c:\\rad studio\\7.0\\BIN\\BDS.EXE"},  // the IDE, in another letter case
      {12, L""},                               // could not be read
      {13, L"C:\\RAD Studio\\7.0\\bin\\bds.exe.bak"},
      {14, L"C:\\RAD Studio\\7.0\\bin\\bds.exe"},
  };
  const std::vector<ProcessImage> running = IdeProcesses(processes, L"C:\\RAD Studio\\7.0\\bin\\bds.exe");
  // Stops the test here if the count is wrong, before the indexing below.
  ASSERT_EQ(running.size(), 2u);
  EXPECT_EQ(running[0].id, 11u);
  EXPECT_EQ(running[1].id, 14u);
  // Process 12 has an empty path too, so a bare comparison would match it; an empty IDE path must
  // match nothing.
  EXPECT_TRUE(IdeProcesses(processes, L"").empty());
  EXPECT_TRUE(IdeProcesses({{12, L""}}, L"C:\\RAD Studio\\7.0\\bin\\bds.exe").empty());
}

}  // namespace
}  // namespace qrl
