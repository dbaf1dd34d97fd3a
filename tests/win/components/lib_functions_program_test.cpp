#include <gtest/gtest.h>
#include <windows.h>

#include "components/lib_functions.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::ScratchFolder;

TEST(RunAndWait, CommandsThatCannotStartGiveMinusOne) {
  ScratchFolder scratch;
  for (const std::wstring& line :
       {std::wstring(), scratch / L"missing.exe", L"\"" + (scratch / L"missing.exe") + L"\" -x"}) {
    DWORD code = 12345;
    EXPECT_EQ(RunAndWait(line, SW_HIDE, &code), -1) << line;
    EXPECT_EQ(code, 12345u) << "no exit status for a program that never ran";
    EXPECT_EQ(StartProgram(line, SW_HIDE), -1) << line;
  }
}

TEST(RunAndWait, WaitsForTheProgramToEnd) {
  DWORD code = 0;
  EXPECT_NE(RunAndWait(L"cmd.exe /c exit 3", SW_HIDE, &code), -1);
  // A process still running would report STILL_ACTIVE (259).
  EXPECT_EQ(code, 3u);
}

TEST(StartProgram, ReturnsAHandleOfTheRunningProcess) {
  std::intptr_t started = StartProgram(L"cmd.exe /c exit 7", SW_HIDE);
  ASSERT_NE(started, -1);
  HANDLE process = reinterpret_cast<HANDLE>(started);
  EXPECT_EQ(::WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(::GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(::CloseHandle(process));
}

TEST(StartProgram, RunsInTheCallersCurrentFolder) {
  ScratchFolder scratch;
  wchar_t saved[MAX_PATH + 1];
  ::GetCurrentDirectoryW(MAX_PATH + 1, saved);
  ASSERT_TRUE(::SetCurrentDirectoryW(scratch.path().c_str()));
  std::intptr_t result = RunAndWait(L"cmd.exe /c echo made> made.txt", SW_HIDE);
  ::SetCurrentDirectoryW(saved);
  ASSERT_NE(result, -1);
  EXPECT_TRUE(testing::FileExists(scratch / L"made.txt"));
}

TEST(RunAndWaitToFile, SendsOutputAndErrorsToTheFileReplacingIt) {
  ScratchFolder scratch;
  std::wstring log = scratch / L"compile.log";
  ASSERT_TRUE(testing::WriteBytes(log, std::string(5000, 'Z')));
  DWORD code = 0;
  ASSERT_NE(RunAndWaitToFile(L"cmd.exe /c echo first-line& echo second-line 1>&2& exit 2",
                             SW_HIDE, log, &code),
            -1);
  EXPECT_EQ(code, 2u);
  std::string text = testing::ReadBytes(log);
  EXPECT_NE(text.find("first-line"), std::string::npos) << text;
  EXPECT_NE(text.find("second-line"), std::string::npos) << text;
  EXPECT_EQ(text.find('Z'), std::string::npos) << "old contents left in the file";
}

TEST(RunAndWaitToFile, FailsWithoutStartingWhenTheFileCannotBeMade) {
  ScratchFolder scratch;
  DWORD code = 12345;
  std::wstring marker = scratch / L"ran.txt";
  EXPECT_EQ(RunAndWaitToFile(L"cmd.exe /c echo x> \"" + marker + L"\"", SW_HIDE,
                             scratch / L"no folder\\out.log", &code),
            -1);
  EXPECT_EQ(code, 12345u);
  EXPECT_FALSE(testing::FileExists(marker));
  ScratchFolder other;
  std::wstring log = other / L"out.log";
  EXPECT_EQ(RunAndWaitToFile(other / L"missing.exe", SW_HIDE, log), -1);
}

}  // namespace
}  // namespace qrl
