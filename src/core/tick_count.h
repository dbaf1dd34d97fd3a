// Milliseconds since Windows started, carried past the 32-bit counter's wrap
// (every 49.7 days) where the system has no 64-bit counter (Windows XP).
#pragma once

#include <cstdint>

namespace qrl {

// The 64-bit count for a 32-bit reading `now`, given the last 64-bit count
// made; sound as long as readings come less than 49.7 days apart.
std::uint64_t ExtendTickCount(std::uint64_t previous, std::uint32_t now);

}  // namespace qrl
