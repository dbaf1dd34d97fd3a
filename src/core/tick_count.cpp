#include "core/tick_count.h"

namespace qrl {

std::uint64_t ExtendTickCount(std::uint64_t previous, std::uint32_t now) {
  std::uint64_t high = previous & ~std::uint64_t{0xFFFFFFFF};
  // A reading below the last one's low half means the counter went round.
  if (now < static_cast<std::uint32_t>(previous)) high += std::uint64_t{1} << 32;
  return high | now;
}

}  // namespace qrl
