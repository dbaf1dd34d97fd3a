// Whole-file reading and safe replacement of a file's contents.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qrl::ui {

// A file could not be read or written; `code` is the Win32 error.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, unsigned long code) : std::runtime_error(what), code_(code) {}
  unsigned long code() const noexcept { return code_; }

 private:
  unsigned long code_;
};

// The file's bytes; throws FileError when it cannot be opened or read.
std::string ReadFileBytes(const std::wstring& path);

// Writes `bytes` to a temporary file in the same folder and moves it over
// `path`, so a failure never leaves a half-written file: on any error the old
// file stays whole, the temporary file is removed and FileError is thrown.
void ReplaceFileContents(const std::wstring& path, std::string_view bytes);

}  // namespace qrl::ui
