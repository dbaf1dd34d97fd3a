// Setups started at the same moment: each process makes its work folder,
// unpacks its payload into it and later removes it, as the setup does at its
// start and close. They must never share a folder, and each removes only its
// own.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/archive_format.h"
#include "core/encoding.h"
#include "core/text_functions.h"
#include "win/reliability/reliability_support.h"
#include "session/payload.h"
#include "session/work_dir.h"

namespace qrl {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

constexpr int kSetups = 4;

// The process id keeps two runs of this test apart. Only the parent calls this; the children
// receive the finished names through the environment, since their own id would give others.
std::wstring EventName(const wchar_t* what, int child) {
  return L"QrlReliability-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + what + L"-" + std::to_wstring(child);
}

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[32768];
  const DWORD length = ::GetEnvironmentVariableW(name, buffer, 32768);
  // An unset variable gives 0 and a value too long for the buffer gives the size it needs, so both
  // come back as an empty string.
  return length > 0 && length < 32768 ? std::wstring(buffer, length) : std::wstring();
}

// The body of one setup; runs only in a process started by the test below,
// which names the events and files in the environment.
TEST(ConcurrentSetups, DISABLED_OneSetup) {
  const std::wstring report = Environment(L"QRL_SETUP_REPORT");
  // Without the parent's variables, as when disabled tests are run by hand, the body stops here
  // instead of waiting for events nobody sets.
  ASSERT_FALSE(report.empty());
  HANDLE go = ::OpenEventW(SYNCHRONIZE, FALSE, Environment(L"QRL_SETUP_GO").c_str());
  HANDLE close = ::OpenEventW(SYNCHRONIZE, FALSE, Environment(L"QRL_SETUP_CLOSE").c_str());
  ASSERT_TRUE(go && close);
  ASSERT_EQ(::WaitForSingleObject(go, 60000), WAIT_OBJECT_0);
  const std::wstring work = CreateWorkDir();
  ASSERT_FALSE(work.empty());
  UnpackPayloadFrom(Environment(L"QRL_SETUP_EXE"), work);
  // Written only after unpacking: the parent takes the report as the sign that the folder is
  // complete and reads instalar.inf from it at once.
  ASSERT_TRUE(WriteBytes(report, TextToUtf8(work)));
  ASSERT_EQ(::WaitForSingleObject(close, 60000), WAIT_OBJECT_0);
  // The files must go first, because RemoveDirectoryW removes only an empty folder.
  EXPECT_TRUE(DeleteFiles(work, L"*.*"));
  EXPECT_TRUE(::RemoveDirectoryW(work.c_str()));
  ::CloseHandle(go);
  ::CloseHandle(close);
}

// One started child as the parent sees it. The handles are raw and nothing closes them on
// destruction; the loop at the end of the test does.
struct RunningSetup {
  PROCESS_INFORMATION process{};
  HANDLE close = nullptr;
  std::wstring report;
};

TEST(ConcurrentSetups, StartedAtOnceEachGetsItsOwnFolderAndRemovesOnlyIt) {
  ScratchFolder base;
  const std::string archive = reliability::Pattern('k', 100000);
  const std::string descriptor = "[SETUP]\r\nVersion=14\r\n";
  unsigned char trailer[8];
  EncodePayloadTrailer(static_cast<std::uint32_t>(archive.size()), static_cast<std::uint32_t>(descriptor.size()),
                       trailer);
  const std::wstring setupExe = base / L"setup.exe";
  // The payload lies behind the stub as archive, descriptor, then the 8-byte trailer with both
  // sizes. The trailer's length is given explicitly because the encoded sizes can contain zero
  // bytes, where a plain C string would end.
  ASSERT_TRUE(WriteBytes(setupExe, "MZ" + archive + descriptor + std::string(reinterpret_cast<char*>(trailer), 8)));

  // A folder of another setup already running: nobody may take or remove it.
  const std::set<std::wstring> before = reliability::WorkFolders();
  // Numbered by the count of work folders already there: with none it is qrl0. CreateDirectoryW
  // fails on an existing name, so the assertion below proves that the folder is this test's own to
  // remove.
  const std::wstring foreign = JoinPath(TempDir(), L"qrl" + std::to_wstring(before.size()));
  ASSERT_TRUE(::CreateDirectoryW(foreign.c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(JoinPath(foreign, L"comps.pkg"), "another setup's"));

  wchar_t self[32768];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, 32768), 0u);
  // Manual-reset and not yet set: one SetEvent releases all the children, even one that reaches
  // its wait later. An auto-reset event would let a single child through.
  HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, EventName(L"go", 0).c_str());
  ASSERT_TRUE(go);
  std::vector<RunningSetup> setups(kSetups);
  for (int i = 0; i < kSetups; ++i) {
    RunningSetup& s = setups[static_cast<std::size_t>(i)];
    s.report = base / (L"report" + std::to_wstring(i));
    // Each child has its own close event, so they can be ended one at a time while the rest keep
    // their folders.
    s.close = ::CreateEventW(nullptr, TRUE, FALSE, EventName(L"close", i).c_str());
    ::SetEnvironmentVariableW(L"QRL_SETUP_REPORT", s.report.c_str());
    ::SetEnvironmentVariableW(L"QRL_SETUP_GO", EventName(L"go", 0).c_str());
    ::SetEnvironmentVariableW(L"QRL_SETUP_CLOSE", EventName(L"close", i).c_str());
    ::SetEnvironmentVariableW(L"QRL_SETUP_EXE", setupExe.c_str());
    // A modifiable string, since CreateProcessW may write into the command line it is given. The
    // child gets a copy of the environment as it stands at that call, so the next round can set
    // the same variables anew.
    std::wstring line = L"\"" + std::wstring(self) +
                        L"\" --gtest_also_run_disabled_tests --gtest_filter=ConcurrentSetups.DISABLED_OneSetup";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &s.process));
  }
  // Removes the variables from the parent, so nothing it starts later takes itself for one of
  // these setups.
  for (const wchar_t* name : {L"QRL_SETUP_REPORT", L"QRL_SETUP_GO", L"QRL_SETUP_CLOSE", L"QRL_SETUP_EXE"})
    ::SetEnvironmentVariableW(name, nullptr);
  // All start at the same moment.
  ::SetEvent(go);

  std::set<std::wstring> folders;
  for (const RunningSetup& s : setups) {
    std::string reported;
    // At most 600 waits of 100 ms, about one minute for each setup, and none further once its
    // report has content.
    for (int waited = 0; waited < 600 && reported.empty(); ++waited) {
      ::Sleep(100);
      reported = ReadBytes(s.report);
    }
    ASSERT_FALSE(reported.empty()) << "a setup did not report its folder";
    const std::wstring folder = Utf8ToText(reported);
    // Upper-cased because Windows folder names ignore case; insert reports false in `second` when
    // two setups name the same folder.
    EXPECT_TRUE(folders.insert(reliability::Upper(folder)).second) << reported << " taken twice";
    EXPECT_NE(reliability::Upper(folder), reliability::Upper(foreign));
    EXPECT_EQ(ReadBytes(JoinPath(folder, L"instalar.inf")), descriptor) << reported;
  }
  ASSERT_EQ(folders.size(), static_cast<std::size_t>(kSetups));

  // Closed one by one: each takes its own folder with it, the others stay whole.
  for (std::size_t i = 0; i < setups.size(); ++i) {
    ::SetEvent(setups[i].close);
    // The child removes its folder before it exits, so the folder may be checked only after the
    // process has ended.
    ASSERT_EQ(::WaitForSingleObject(setups[i].process.hProcess, 60000), WAIT_OBJECT_0);
    // Starts as a failure, so an exit code that cannot be read does not pass for 0. A child's 0
    // also means that its own expectations about the removal held.
    DWORD code = 1;
    ::GetExitCodeProcess(setups[i].process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(testing::FolderExists(Utf8ToText(ReadBytes(setups[i].report))));
    // Only the later setups still wait for their close event: after setup 1 has ended, 2 and 3 are
    // checked.
    for (std::size_t j = i + 1; j < setups.size(); ++j) {
      const std::wstring other = Utf8ToText(ReadBytes(setups[j].report));
      EXPECT_EQ(ReadBytes(JoinPath(other, L"instalar.inf")), descriptor) << "setup " << j << " lost its files";
    }
    EXPECT_EQ(ReadBytes(JoinPath(foreign, L"comps.pkg")), "another setup's");
  }
  for (RunningSetup& s : setups) {
    ::CloseHandle(s.process.hProcess);
    ::CloseHandle(s.process.hThread);
    ::CloseHandle(s.close);
  }
  ::CloseHandle(go);
  EXPECT_TRUE(DeleteFiles(foreign, L"*.*"));
  EXPECT_TRUE(::RemoveDirectoryW(foreign.c_str()));
  // Compared with the set taken before the foreign folder was made, so that folder and the
  // children's must all be gone.
  EXPECT_EQ(reliability::WorkFolders(), before);
}

}  // namespace
}  // namespace qrl
