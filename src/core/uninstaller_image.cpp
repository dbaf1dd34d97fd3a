/*
 * Finds how much of a setup file is program, namely what precedes the archive, and where a signed
 * file's security directory entry lies in it.
 */
#include "core/uninstaller_image.h"

namespace qrl {

std::optional<ProgramImage> ProgramWithoutPayload(std::uint64_t fileSize, const ReadBytesAt& read,
                                                  std::string* error) {
  PayloadRegion region;
  const auto layout = LocatePayload(fileSize, read, &region, error);
  if (!layout) return std::nullopt;
  ProgramImage image;
  image.length = layout->archiveOffset;
  if (region.isSigned) {
    SecurityDirectory directory;
    if (ReadSecurityDirectory(fileSize, read, &directory, error) != ImageCheck::kImage) return std::nullopt;
    // All 8 bytes must fall inside the copied part: with length 1000, position 992 passes and 993
    // fails.
    if (directory.entryPosition + 8 > image.length) {
      if (error) *error = "the security directory entry lies outside the program";
      return std::nullopt;
    }
    image.securityEntryAt = directory.entryPosition;
  }
  return image;
}

}  // namespace qrl
