// Whether the target IDE is running: it keeps its package list, palette and
// library paths in memory and writes them back when it closes, so an
// installation made meanwhile would be undone without a word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// The IDE's own program: "delphi32.exe" for Delphi 3 to 7, "bds.exe" from
// Delphi 2005 on; empty for a version without a row.
std::wstring IdeExecutableName(int version);
// RootDir\bin\ followed by that name; empty without a name or a RootDir.
std::wstring IdeExecutablePath(int version, std::wstring_view rootDir);

struct ProcessImage {
  unsigned long id = 0;
  std::wstring path;        // the full path of its program; empty when it could not be read
  unsigned long error = 0;  // why it could not be read (the system's code)
};

// The processes that run the IDE's program, matched by full path (letter case
// aside): a program of that name elsewhere is another one. A process whose
// path could not be read never counts.
std::vector<ProcessImage> IdeProcesses(const std::vector<ProcessImage>& processes,
                                       std::wstring_view idePath);

}  // namespace qrl
