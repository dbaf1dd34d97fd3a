// One setup or uninstaller at a time for an installation: a setup writing a
// folder while its uninstaller takes the same files and values back, or two
// of either, would leave neither's work whole. Each takes a named lock of
// the installation's folder before it changes anything and holds it to its
// end; one that finds it taken refuses.
#pragma once

#include <string>
#include <string_view>

namespace qrl {

// The lock's name for a folder in the stored form (core/folder_forms.h):
// in the global namespace, so that runs in other sessions (another user
// logged on, a remote desktop) meet it too, followed by a digest of the
// folder, letter case folded, which keeps the name within the limit and
// free of backslashes whatever the path.
std::wstring InstallationLockName(std::wstring_view storedFolder);

}  // namespace qrl
