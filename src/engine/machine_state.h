// The registry values and keys the installation record names, read and
// changed by place: the small Win32 steps both the recording and the
// uninstaller are made of (the files and folders it names are read through
// ui/file_io). Every registry access goes through the 32-bit view, as all of
// the setup's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/install_record.h"

namespace qrl {

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE", for the log.
std::wstring RootName(RegistryRoot root);

std::optional<RegData> ReadRegData(RegistryRoot root, const std::wstring& key, const std::wstring& name);
// Creates the key when missing; throws ui::RegistryError when the value
// cannot be written.
void WriteRegData(RegistryRoot root, const std::wstring& key, const std::wstring& name, const RegData& data);
bool DeleteRegValue(RegistryRoot root, const std::wstring& key, const std::wstring& name);
// The key and every key above it that does not exist yet, outermost first.
std::vector<std::wstring> MissingKeys(RegistryRoot root, const std::wstring& key);
bool RegKeyExists(RegistryRoot root, const std::wstring& key);
// Deletes a key that holds no value and no subkey; false otherwise.
bool DeleteEmptyRegKey(RegistryRoot root, const std::wstring& key);

// Tells the running programs (the shell first) that the environment changed,
// so that programs started from now on get the new PATH. A window that does
// not answer cannot hold the caller up.
void BroadcastEnvironmentChange();

}  // namespace qrl
