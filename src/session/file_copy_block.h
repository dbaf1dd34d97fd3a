// Block-wise reading of a file, shared by the archive reader and the payload
// unpacker: both copy ranges of one open file into new files of a work folder
// of their own, each file written whole or removed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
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
  // Exactly `size` bytes into the open file `out`; false when fewer could be
  // read or the write failed.
  bool CopyTo(HANDLE out, std::uint64_t size);

 private:
  bool Fill();

  HANDLE file_;
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

enum class NewFileResult { kWritten, kCannotCreate, kCannotWrite };

// The next `size` bytes of `source` as the file `target`, in a folder that the
// caller made for itself (a file of that name is replaced at once). A file
// that cannot be written whole is removed again, so no half-written file is
// left under its name. Scratch files only: nothing is flushed to the disk, as
// the folder is read back and removed within the same run.
NewFileResult WriteNewFile(BlockReader& source, const std::wstring& target, std::uint64_t size);

}  // namespace qrl
