#include "engine/safe_file.h"

#include <algorithm>
#include <memory>
#include <string>

#include "setup/file_copy_block.h"
#include "ui/handles.h"
#include "ui/write_faults.h"

namespace qrl {

namespace {

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  // A bare name lies in the current folder: the temporary name is bare too.
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::wstring target) : target_(std::move(target)) {
  // Same folder, so that the final move is a rename on one volume. The name
  // is made fresh and created in one call (CREATE_NEW): no file of that name
  // is ever taken over, and no second open is needed.
  static LONG counter = 0;
  const std::wstring prefix =
      FolderOf(target_) + L"~qrl" + std::to_wstring(::GetCurrentProcessId()) + L"-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = prefix + std::to_wstring(::InterlockedIncrement(&counter)) + L".tmp";
    file_ = ::CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file_ == INVALID_HANDLE_VALUE) {
    temp_.clear();
    return;
  }
  ok_ = true;
}

SafeFileWriter::~SafeFileWriter() {
  if (!committed_) Discard();
}

bool SafeFileWriter::Write(const void* data, DWORD size) {
  if (!ok_) return false;
  DWORD written = 0;
  if (size > 0 && (!ui::WriteFileData(file_, data, size, &written) || written != size))
    ok_ = false;
  return ok_;
}

bool SafeFileWriter::Commit() {
  if (!ok_ || committed_) return false;
  const bool closed = ::CloseHandle(file_) != 0;
  file_ = INVALID_HANDLE_VALUE;
  if (!closed || !::MoveFileExW(temp_.c_str(), target_.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok_ = false;
    Discard();
    return false;
  }
  committed_ = true;
  return true;
}

void SafeFileWriter::Discard() {
  if (file_ != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
  if (!temp_.empty()) {
    ::DeleteFileW(temp_.c_str());
    temp_.clear();
  }
}

bool WriteFileSafely(const std::wstring& target, std::string_view bytes) {
  SafeFileWriter writer(target);
  std::size_t done = 0;
  while (writer.ok() && done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kCopyBlockSize));
    writer.Write(bytes.data() + done, chunk);
    done += chunk;
  }
  return writer.Commit();
}

bool CopyFileSafely(const std::wstring& source, const std::wstring& target) {
  ui::UniqueFile in(::CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return false;
  SafeFileWriter writer(target);
  if (!writer.ok()) return false;
  // Most library files are a few KiB: the buffer is no larger than the file
  // (plus one byte to see its end) and is not cleared first.
  LARGE_INTEGER size{};
  std::size_t bufferSize = kCopyBlockSize;
  if (::GetFileSizeEx(in.get(), &size) && size.QuadPart < LONGLONG(kCopyBlockSize))
    bufferSize = std::size_t(size.QuadPart) + 1;
  const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(bufferSize);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(in.get(), buffer.get(), static_cast<DWORD>(bufferSize), &got, nullptr))
      return false;
    if (got == 0) break;
    if (!writer.Write(buffer.get(), got)) return false;
  }
  return writer.Commit();
}

}  // namespace qrl
