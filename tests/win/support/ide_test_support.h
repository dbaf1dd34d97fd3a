// Helpers of the substitute IDE tests: where its tools are, and running a
// program with its output sent to a file through its standard handles. The
// scratch folders and files are those of scratch_folder.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/support/scratch_folder.h"

namespace qrl::test {

using ::qrl::testing::FileExists;
using ::qrl::testing::MakeFolder;
using ::qrl::testing::ReadBytes;
using ::qrl::testing::RemoveTree;
using ::qrl::testing::ScratchFolder;
using ::qrl::testing::WriteBytes;

// build/win/ide, where dcc32.exe and qrlide.exe are built.
std::wstring IdeToolsFolder();

// qrlide.exe's full path in quotes, ready to start a command line.
std::wstring QrlideCommand();

struct RunResult {
  DWORD exitCode = 0xFFFFFFFF;
  std::string output;  // standard output and error
};

// Runs `commandLine` in `folder` with extra environment variables
// ("NAME=value") and waits for it (at most a minute).
RunResult RunProgram(const std::wstring& commandLine, const std::wstring& folder,
              const std::vector<std::wstring>& extraEnv = {});

}  // namespace qrl::test
