// Block-wise reading of a file, shared by the archive reader and the payload
// unpacker: both copy ranges of one open file into new files.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qrl {

// Large blocks: a handful of system calls per file instead of one per KiB.
constexpr std::size_t kCopyBlockSize = 256 * 1024;

// Reads a file sequentially through one buffer from its current position.
class BlockReader {
 public:
  explicit BlockReader(HANDLE file) : file_(file), buffer_(kCopyBlockSize) {}
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Moves to an absolute position, dropping what the buffer holds.
  bool Seek(std::uint64_t position);
  // Exactly `size` bytes into `out`; false on a short read or an error.
  bool Read(void* out, std::size_t size);
  // Exactly `size` bytes into the file `out`; false when fewer could be read
  // or the write failed.
  bool CopyTo(HANDLE out, std::uint64_t size);

 private:
  bool Fill();

  HANDLE file_;
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

}  // namespace qrl
