/*
 * Hands out the bytes of an open file through one buffer, to memory or to another file. The bytes
 * from pos_ up to len_ are still unread, and Fill goes to the file only when none are left. Read
 * and CopyTo can therefore alternate, each going on where the other stopped.
 */
#include "session/file_copy_block.h"

#include <algorithm>
#include <cstring>

#include "ui/handles.h"
#include "ui/write_faults.h"

namespace qrl {

bool BlockReader::Seek(std::uint64_t position) {
  pos_ = len_ = 0;
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  return ::SetFilePointerEx(file_, to, nullptr, FILE_BEGIN) != 0;
}

bool BlockReader::Fill() {
  if (pos_ < len_) return true;
  DWORD got = 0;
  if (!::ReadFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr) ||
      got == 0) {
    return false;
  }
  pos_ = 0;
  len_ = got;
  return true;
}

bool BlockReader::Read(void* out, std::size_t size) {
  auto* to = static_cast<unsigned char*>(out);
  while (size > 0) {
    if (!Fill()) return false;
    // With 2 bytes left in the buffer and 5 wanted, this round takes 2 and the next, after a
    // refill, 3.
    const std::size_t take = std::min(size, len_ - pos_);
    std::memcpy(to, buffer_.data() + pos_, take);
    pos_ += take;
    to += take;
    size -= take;
  }
  return true;
}

bool BlockReader::CopyTo(HANDLE out, std::uint64_t size) {
  while (size > 0) {
    if (!Fill()) return false;
    const auto take = static_cast<DWORD>(std::min<std::uint64_t>(size, len_ - pos_));
    DWORD written = 0;
    if (!ui::WriteFileData(out, buffer_.data() + pos_, take, &written) || written != take) return false;
    pos_ += take;
    size -= take;
  }
  return true;
}

NewFileResult WriteNewFile(BlockReader& source, const std::wstring& target, std::uint64_t size) {
  ui::UniqueFile out(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return NewFileResult::kCannotCreate;
  bool ok = source.CopyTo(out.get(), size);
  // Closing stands left of && so that it runs even after a failed copy: the file is open without
  // sharing, and the deletion below needs it closed.
  ok = ::CloseHandle(out.release()) && ok;
  if (ok) return NewFileResult::kWritten;
  // A partial file would pass for a complete one.
  ::DeleteFileW(target.c_str());
  return NewFileResult::kCannotWrite;
}

}  // namespace qrl
