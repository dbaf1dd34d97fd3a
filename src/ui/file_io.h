// The framework's file layer: whether files and folders exist, their sizes,
// write times and digests, the folders of a path still missing, folder trees,
// the current folder, whole-file reading and safe replacement of files. Every
// file the setup replaces goes through SafeFileWriter: the bytes go to a
// temporary file in the target's folder, which is then moved over the target
// in one step. On any failure the temporary file is deleted and the old
// target, if any, stays as it was.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/compile_command.h"

namespace qrl {
class Sha256;
}

namespace qrl::ui {

// The text of a failure that concerns a path: `what "path" (error code)`,
// the code left out when it is 0 (a failure that was not the system's).
std::string DescribeFailure(std::string_view what, const std::wstring& path, unsigned long code);

// A file could not be read or written; `code` is the Win32 error.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, unsigned long code) : std::runtime_error(what), code_(code) {}
  unsigned long code() const noexcept { return code_; }

 private:
  unsigned long code_;
};

// An existing file (not a folder) / an existing folder.
bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);

// The file's size; nothing when it is missing or a folder.
std::optional<std::uint64_t> FileSizeOf(const std::wstring& path);
// The file's last write time at full resolution, kNoFile when it is missing
// or a folder.
FileStamp FileStampOf(const std::wstring& path);
// SHA-256 of the file's bytes; empty when it cannot be read.
std::string FileDigest(const std::wstring& path);
// Deletes a file. A program that has just ended (the compiler writing its
// log) or a scanner may still hold it for a moment: a sharing violation is
// tried again for up to about two seconds. False with the system's error
// code in `error`.
bool DeleteFileWhenFree(const std::wstring& path, unsigned long* error = nullptr);
// The folder and every folder above it that does not exist yet, outermost first.
std::vector<std::wstring> MissingFolders(const std::wstring& folder);

// The long form of an existing path (GetLongPathNameW), nothing when it
// does not exist.
std::optional<std::wstring> LongNameOf(const std::wstring& path);
// A folder in the one form the setup stores (core/folder_forms.h), its
// existing part looked up on this machine.
std::wstring StoredFolderForm(const std::wstring& folder);
// Whether two forms name one folder on this machine.
bool SameFolderOnDisk(const std::wstring& a, const std::wstring& b);

// The path taken from the current folder (GetFullPathNameW); empty when it
// cannot be made one.
std::wstring FullPathOf(const std::wstring& path);

// Creates `folder` and every missing parent (separator: backslash); true
// when the folder exists afterwards.
bool CreateFolderTree(const std::wstring& folder);

// Makes a folder the process's current one for a scope and puts the previous
// one back when the scope ends, also when it ends by an exception.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard();
  ~CurrentFolderGuard();
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

  // False, with the system's error in GetLastError, when `folder` cannot be
  // made current.
  bool Enter(const std::wstring& folder);

 private:
  std::wstring previous_;
};

// Large blocks: a handful of system calls per file instead of one per KiB.
constexpr std::size_t kCopyBlockSize = 256 * 1024;

class SafeFileWriter {
 public:
  // Creates the temporary file beside `target`; ok() tells whether it could.
  explicit SafeFileWriter(std::wstring target);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  bool ok() const { return ok_; }
  // The Win32 error of the first failure (0 while none).
  unsigned long error() const { return error_; }
  // Appends bytes; a failed write makes ok() false.
  bool Write(const void* data, std::size_t size);
  // Closes the temporary file and moves it over the target, flushing it to
  // the disk first when a target exists. False, with the temporary file
  // removed, when anything failed along the way. A read-only target is never
  // replaced (Windows refuses, some emulations do not).
  bool Commit();

 private:
  void Fail(unsigned long code);
  void Discard();

  std::wstring target_;
  std::wstring temp_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool ok_ = false;
  bool committed_ = false;
  unsigned long error_ = 0;
};

// The whole file replaced by `bytes`; false (old file whole) on failure.
bool WriteFileSafely(const std::wstring& target, std::string_view bytes);

// `source` copied over `target` in large blocks; false (old target whole) when
// the source cannot be read or the target cannot be written or replaced.
// With `digest`, every byte written is also given to it.
bool CopyFileSafely(const std::wstring& source, const std::wstring& target, Sha256* digest = nullptr);

// The file's bytes; throws FileError when it cannot be opened or read, or
// when it is larger than `maxSize` (a caller that expects a small text says
// so, and anything huge is not what it looks for).
constexpr std::size_t kMaxReadSize = 0x7FFFFFFF;
std::string ReadFileBytes(const std::wstring& path, std::size_t maxSize = kMaxReadSize);

// Exactly `size` bytes at `offset` of an open file, read straight from it:
// for the few small reads of a header, where a block buffer would read a
// whole block each time. False on a short read or an error.
bool ReadFileAt(HANDLE file, std::uint64_t offset, void* out, std::size_t size);

// WriteFileSafely that throws FileError on failure.
void ReplaceFileContents(const std::wstring& path, std::string_view bytes);

}  // namespace qrl::ui
