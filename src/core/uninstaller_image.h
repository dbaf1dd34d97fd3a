// The uninstaller is the setup's own program without the payload: the bytes
// before the archive. A signed setup's signature covers the payload too, so
// the copy cannot keep it; its security directory entry is cleared, so that
// the copy is a plain unsigned program rather than one whose signature is
// missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/payload_location.h"

namespace qrl {

struct ProgramImage {
  std::uint64_t length = 0;  // bytes of the setup to copy
  // Where the 8 bytes of the security directory entry lie, to be zeroed in
  // the copy; nothing for an unsigned setup.
  std::optional<std::uint64_t> securityEntryAt;
};

// Nothing (with an English message) when the file carries no valid payload.
std::optional<ProgramImage> ProgramWithoutPayload(std::uint64_t fileSize, const ReadBytesAt& read,
                                                  std::string* error = nullptr);

}  // namespace qrl
