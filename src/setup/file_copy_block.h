// Block-wise reading of a file, shared by the archive reader and the payload
// unpacker: both copy ranges of one open file into new files, each written
// whole or not at all through the framework's safe writer.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/file_io.h"

namespace qrl {

using ui::kCopyBlockSize;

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
  // Exactly `size` bytes into `out`; false when fewer could be read or the
  // write failed.
  bool CopyTo(ui::SafeFileWriter& out, std::uint64_t size);
  // The same into an open file of a fresh folder (the payload's files).
  bool CopyTo(HANDLE out, std::uint64_t size);

 private:
  bool Fill();

  HANDLE file_;
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

}  // namespace qrl
