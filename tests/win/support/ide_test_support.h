// Helpers of the substitute IDE tests: scratch folders, files and running a
// program with its output sent to a file through its standard handles.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qrl::test {

// build/win/ide, where dcc32.exe and qrlide.exe are built.
std::wstring IdeToolsFolder();

// qrlide.exe's full path in quotes, ready to start a command line.
std::wstring QrlideCommand();

// A fresh folder below the temporary folder, removed with its content.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::wstring& path() const { return path_; }
  std::wstring operator/(const std::wstring& name) const;

 private:
  std::wstring path_;
};

void RemoveTree(const std::wstring& path);
bool MakeFolder(const std::wstring& path);
void WriteText(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
std::string ReadBytes(const std::wstring& path);

struct RunResult {
  DWORD exitCode = 0xFFFFFFFF;
  std::string output;  // standard output and error
};

// Runs `commandLine` in `folder` with extra environment variables
// ("NAME=value") and waits for it (at most a minute).
RunResult RunProgram(const std::wstring& commandLine, const std::wstring& folder,
              const std::vector<std::wstring>& extraEnv = {});

}  // namespace qrl::test
