// The running processes of a program, found by its file name, with the full
// path of the program each one runs.
#pragma once

#include <string_view>
#include <vector>

#include "core/running_ide.h"

namespace qrl::ui {

// How a process's program path is read: QueryFullProcessImageNameW (Windows
// Vista on), or the first module of a snapshot of its modules, the way
// Windows XP offers.
enum class ImagePathWay { Query, ModuleSnapshot };

// Every process whose program is named `exeName` (letter case aside), each
// path read the best way this Windows has, or the way given. A process
// whose program path cannot be read (another user's, when this one may not
// query it) keeps an empty path and the system's error code.
std::vector<ProcessImage> ProcessesNamed(std::wstring_view exeName);
std::vector<ProcessImage> ProcessesNamed(std::wstring_view exeName, ImagePathWay way);

}  // namespace qrl::ui
