// A setup executable's payload read from disk: its layout, the records of its
// archive (headers and names only) and its descriptor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/archive_format.h"
#include "core/payload_location.h"

namespace qrlpack {

class SetupPayload {
 public:
  // Opens the file and checks the trailer (before the certificate table of a
  // signed setup). Records are not read yet.
  bool Open(const std::filesystem::path& file, std::string* error);

  const qrl::PayloadLayout& Layout() const { return layout_; }
  // Where the payload ends: the file's end, or where its certificate table
  // begins when it is signed.
  const qrl::PayloadRegion& Region() const { return region_; }

  // Walks every record, checking sizes and names. On the first bad record
  // returns false with a message naming its offset in the archive.
  bool ReadRecords(std::vector<qrl::ArchiveEntry>* records, std::string* error);

  // Reads the descriptor's bytes (refused above qrl::kMaxDescriptorBytes, as
  // the setup refuses them).
  bool ReadDescriptor(std::string* bytes, std::string* error);

  // Copies `size` bytes at archive offset `offset`, or the descriptor, to `out`
  // in large blocks.
  bool CopyArchiveBytes(std::uint64_t offset, std::uint64_t size, std::ostream& out,
                        std::string* error);
  bool CopyDescriptor(std::ostream& out, std::string* error);
  // Copies `size` bytes at file position `position`.
  bool CopyAt(std::uint64_t position, std::uint64_t size, std::ostream& out, std::string* error);

 private:
  bool ReadAt(std::uint64_t position, char* buffer, std::size_t size);

  std::ifstream in_;
  qrl::PayloadLayout layout_{};
  qrl::PayloadRegion region_{};
};

}  // namespace qrlpack
