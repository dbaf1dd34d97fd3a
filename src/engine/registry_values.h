// String values of the IDE's settings, always in the 32-bit registry view
// that the (32-bit) IDEs use.
#pragma once

#include <string>

#include "core/output_dirs.h"  // RegistryRoot

namespace qrl {

// Empty when the key or value is missing or the value is not a plain string
// (REG_EXPAND_SZ included).
std::wstring ReadRegistryString(RegistryRoot root, const std::wstring& key,
                                const std::wstring& name);

// Creates the key when needed; false when it cannot be opened or written.
bool WriteRegistryString(RegistryRoot root, const std::wstring& key, const std::wstring& name,
                         const std::wstring& value);

}  // namespace qrl
