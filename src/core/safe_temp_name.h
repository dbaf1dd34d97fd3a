// The name of the temporary file that a safe replacement writes beside its
// target before moving it over. Fixed in length, so that the check of an
// installation folder can count with the longest name the writer makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qrl {

// "~qrl", eight upper-case hexadecimal digits, ".tmp".
inline constexpr std::size_t kSafeTempNameLength = 16;

// The name for one attempt; `unique` tells the names of the attempts (of
// this process and of others) apart.
std::wstring SafeTempName(std::uint32_t unique);

// `unique` for an attempt: the process in the high half, the attempt's
// counter in the low half. Two processes may still meet; the writer then
// takes the next number.
std::uint32_t SafeTempUnique(std::uint32_t processId, std::uint32_t counter);

}  // namespace qrl
