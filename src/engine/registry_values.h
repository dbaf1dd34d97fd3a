// String values of the IDE's settings, always in the 32-bit registry view
// that the (32-bit) IDEs use.
#pragma once

#include <stdexcept>
#include <string>

#include "core/output_dirs.h"  // RegistryRoot

namespace qrl {

// Empty when the key or value is missing or the value is not a plain string
// (REG_EXPAND_SZ included).
std::wstring ReadRegistryString(RegistryRoot root, const std::wstring& key,
                                const std::wstring& name);

// The system refused to write a value into a key that it had opened: the
// IDE's settings would be left half registered, so the stage must not go on
// as if it had succeeded.
class RegistryWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates the key when needed; false (nothing written, no error) when the key
// cannot be opened or created. Throws RegistryWriteError when the key was
// opened but the value's write was refused.
bool WriteRegistryString(RegistryRoot root, const std::wstring& key, const std::wstring& name,
                         const std::wstring& value);

}  // namespace qrl
