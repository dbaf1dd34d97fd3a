// Writing files so that a failure never leaves a half-written one: the bytes
// go to a temporary file in the target's folder, which is then moved over the
// target in one step. On any failure the temporary file is deleted and the
// old target, if any, stays as it was.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qrl {

class SafeFileWriter {
 public:
  // Creates the temporary file beside `target`; ok() tells whether it could.
  explicit SafeFileWriter(std::wstring target);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  bool ok() const { return ok_; }
  // Appends bytes; a failed write makes ok() false.
  bool Write(const void* data, DWORD size);
  // Closes the temporary file and moves it over the target. False, with the
  // temporary file removed, when anything failed along the way.
  bool Commit();

 private:
  void Discard();

  std::wstring target_;
  std::wstring temp_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool ok_ = false;
  bool committed_ = false;
};

// The whole file replaced by `bytes`; false (old file whole) on failure.
bool WriteFileSafely(const std::wstring& target, std::string_view bytes);

// `source` copied over `target` in large blocks; false (old target whole) when
// the source cannot be read or the target cannot be written or replaced.
bool CopyFileSafely(const std::wstring& source, const std::wstring& target);

}  // namespace qrl
