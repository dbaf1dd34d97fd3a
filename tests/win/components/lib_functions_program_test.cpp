/*
 * Starts real programs, mostly cmd.exe, and judges the launch functions by what the child leaves
 * behind: its exit code, a file it writes, or the log that takes its output. A distinctive exit
 * code shows that the command ran to its end, and a marker file tells a program that ran from one
 * that was never started. Where a launch must fail, the result is -1 and the caller's exit code
 * variable stays untouched.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "components/lib_functions.h"
#include "core/encoding.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::ScratchFolder;

TEST(RunAndWait, CommandsThatCannotStartGiveMinusOne) {
  ScratchFolder scratch;
  for (const std::wstring& line :
       {std::wstring(), scratch / L"missing.exe", L"\"" + (scratch / L"missing.exe") + L"\" -x"}) {
    // An arbitrary start value; finding it unchanged shows that a failed launch does not write to
    // it.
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
  // The result doubles as a process handle. The caller owns it, hence the CloseHandle at the end.
  std::intptr_t started = StartProgram(L"cmd.exe /c exit 7", SW_HIDE);
  ASSERT_NE(started, -1);
  HANDLE process = reinterpret_cast<HANDLE>(started);
  // The limit of 30 seconds keeps a stuck child from hanging the run. The exit code is final only
  // after this wait.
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
  // Checked only after the folder is restored, because a failing ASSERT leaves the test at once.
  ASSERT_NE(result, -1);
  EXPECT_TRUE(testing::FileExists(scratch / L"made.txt"));
}

TEST(RunAndWaitToFile, SendsOutputAndErrorsToTheFileReplacingIt) {
  ScratchFolder scratch;
  std::wstring log = scratch / L"compile.log";
  // Much longer than the new output, so writing over the start without cutting the file would
  // leave some Z behind.
  ASSERT_TRUE(testing::WriteBytes(log, std::string(5000, 'Z')));
  DWORD code = 0;
  // The second echo is redirected to the error stream, so finding both lines shows that both
  // streams reach the log.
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
  // The command would write the marker itself, so its absence proves that nothing was started.
  EXPECT_EQ(RunAndWaitToFile(L"cmd.exe /c echo x> \"" + marker + L"\"", SW_HIDE,
                             scratch / L"no folder\\out.log", &code),
            -1);
  EXPECT_EQ(code, 12345u);
  EXPECT_FALSE(testing::FileExists(marker));
  ScratchFolder other;
  std::wstring log = other / L"out.log";
  EXPECT_EQ(RunAndWaitToFile(other / L"missing.exe", SW_HIDE, log), -1);
}

// With logError given, a log that cannot be made does not keep the program
// from running: its output is dropped and the reason is told.
TEST(RunAndWaitToFile, RunsWithoutALogThatCannotBeMadeWhenTheCallerTakesTheError) {
  ScratchFolder scratch;
  const std::wstring marker = scratch / L"ran.txt";
  const std::wstring command = L"cmd.exe /c echo x> \"" + marker + L"\"& exit 3";
  const std::wstring readOnly = scratch / L"read-only.log";
  ASSERT_TRUE(testing::WriteBytes(readOnly, "kept"));
  ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring held = scratch / L"held.log";
  ASSERT_TRUE(testing::WriteBytes(held, "kept"));
  // Share mode 0 keeps others from opening the file while this handle lives, which makes the log
  // impossible to open.
  HANDLE holder = ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  for (const std::wstring& log : {readOnly, held, scratch / L"no folder\\out.log"}) {
    SCOPED_TRACE(TextToUtf8(log));
    ::DeleteFileW(marker.c_str());
    DWORD code = 0, logError = 0;
    EXPECT_NE(RunAndWaitToFile(command, SW_HIDE, log, &code, &logError), -1);
    EXPECT_NE(logError, 0u);
    EXPECT_EQ(code, 3u);
    // The marker is deleted at the start of each pass, so this one comes from the present run.
    EXPECT_TRUE(testing::FileExists(marker));
  }
  ::CloseHandle(holder);
  ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Read only after the holder is closed, since its share mode would shut out this read as well. A
  // refused log keeps its old contents.
  EXPECT_EQ(testing::ReadBytes(readOnly), "kept");
  EXPECT_EQ(testing::ReadBytes(held), "kept");
  // A log that can be made reports no error.
  DWORD logError = 12345;
  EXPECT_NE(RunAndWaitToFile(command, SW_HIDE, scratch / L"made.log", nullptr, &logError), -1);
  EXPECT_EQ(logError, 0u);
}

}  // namespace
}  // namespace qrl
