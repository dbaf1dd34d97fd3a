// The DLLs the setup loads by name come from the system folder, whether or
// not the system has SetDefaultDllDirectories (Windows 7 without update
// KB2533623 has not). Each case runs in a child process started from a copy
// of this program that lies beside a planted DLL named like the rich edit's,
// with another planted DLL in its current folder; a planted DLL that is ever
// loaded leaves the file "planted.loaded" beside itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "win/support/scratch_folder.h"
#include "ui/dll_search.h"

namespace qrl {
namespace {

using testing::FileExists;
using testing::ScratchFolder;

std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

// Runs `test` of a copy of this program placed in `app`, with `cwd` as the
// child's current folder.
DWORD RunChildBeside(const std::wstring& test, const std::wstring& app, const std::wstring& cwd) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring copy = app + L"\\dll_search_child.exe";
  if (!::CopyFileW(self, copy.c_str(), FALSE)) return 0xDEAD;
  std::wstring cmd = L"\"" + copy + L"\" --gtest_filter=" + test + L" --gtest_also_run_disabled_tests";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, cwd.c_str(), &si,
                        &pi))
    return 0xDEAD;
  DWORD code = 0xDEAD;
  if (::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, &code);
  else ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return code;
}

class DllSearch : public ::testing::TestWithParam<const char*> {};

TEST_P(DllSearch, PlantedDllsAreNeverLoaded) {
  const std::wstring probe = ModuleFolder() + L"\\qrlprobe.dll";
  ASSERT_TRUE(FileExists(probe)) << "the planted DLL is built beside this program";
  ScratchFolder app, cwd;
  ASSERT_TRUE(::CopyFileW(probe.c_str(), (app / L"msftedit.dll").c_str(), FALSE));
  ASSERT_TRUE(::CopyFileW(probe.c_str(), (cwd / L"qrlcwd.dll").c_str(), FALSE));
  const std::string test = std::string("DllSearchChild.DISABLED_") + GetParam();
  EXPECT_EQ(RunChildBeside(std::wstring(test.begin(), test.end()), app.path(), cwd.path()), 0u);
  EXPECT_FALSE(FileExists(app / L"planted.loaded")) << "the DLL beside the program was loaded";
  EXPECT_FALSE(FileExists(cwd / L"planted.loaded")) << "the DLL in the current folder was loaded";
}

INSTANTIATE_TEST_SUITE_P(Both, DllSearch, ::testing::Values("WithSetDefaultDllDirectories",
                                                           "WithoutSetDefaultDllDirectories"));

// What the child checks after restricting the search: the current folder's
// DLL is not found by name, and the rich edit's library is the system's.
void ExpectSystemLibrariesOnly() {
  EXPECT_EQ(::LoadLibraryW(L"qrlcwd.dll"), nullptr) << "the current folder is still searched";
  const HMODULE richEdit = ui::LoadSystemLibrary(L"msftedit.dll");
  ASSERT_NE(richEdit, nullptr) << ::GetLastError();
  EXPECT_EQ(::lstrcmpiW(ModulePath(richEdit).c_str(), ui::SystemLibraryPath(L"msftedit.dll").c_str()), 0)
      << "loaded from elsewhere than the system folder";
}

TEST(DllSearchChild, DISABLED_WithSetDefaultDllDirectories) {
  ASSERT_EQ(ui::RestrictDllSearch(), ui::DllSearch::SystemFolderOnly);
  ExpectSystemLibrariesOnly();
}

TEST(DllSearchChild, DISABLED_WithoutSetDefaultDllDirectories) {
  // kernel32 as Windows 7 without the update has it.
  const auto withoutIt = [](const char* name) -> FARPROC {
    if (std::strcmp(name, "SetDefaultDllDirectories") == 0) return nullptr;
    return ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name);
  };
  ASSERT_EQ(ui::RestrictDllSearch(withoutIt), ui::DllSearch::CurrentFolderRemoved);
  ExpectSystemLibrariesOnly();
}

}  // namespace
}  // namespace qrl
