// Whether an installation folder can take the library: the IDE's 32-bit tools
// and the package files written in the ANSI code page must be able to name
// every file the setup puts there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// Longest path, without its terminating zero, that the IDE's tools accept.
constexpr std::size_t kMaxToolPath = 259;

enum class InstallPathCheck {
  Ok,
  NotAnsi,  // a character Windows-1252 cannot hold: the compiler
            // configurations, written in that code page, would name
            // another folder
  TooLong,  // the folder joined with one of the files' names, or with the
            // safe writer's temporary name, passes kMaxToolPath
};

// Checks `folder` for the files `names` (plain names) that will be written
// into it. The temporary file of a safe replacement (SafeTempName) counts as
// one of them: every file reaches the folder under that name first.
InstallPathCheck CheckInstallPath(std::wstring_view folder, const std::vector<std::wstring>& names);

}  // namespace qrl
