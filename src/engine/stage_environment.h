// The environment as the configuration stage reads it: a PATH value in the
// registry, PATH entries expanded as this user's programs see them, and
// what the rest of the environment block takes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/user_path.h"

namespace qrl {

class TQzRegManager;

// The PATH value under the manager's key, with its type.
PathValue ReadPathValue(TQzRegManager& reg);

// The references of a PATH entry as this user's programs see them.
std::wstring ExpandWithEnvironment(std::wstring_view text);

// What the environment block's variables other than PATH take, in
// characters, its final NUL included: the PATH a program gets is the
// system's and the user's joined, the rest comes as this process has it.
std::size_t OtherEnvironmentSize();

}  // namespace qrl
