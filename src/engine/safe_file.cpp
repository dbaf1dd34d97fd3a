#include "engine/safe_file.h"

#include <algorithm>
#include <vector>

#include "setup/file_copy_block.h"
#include "ui/handles.h"

namespace qrl {

namespace {

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::wstring target) : target_(std::move(target)) {
  wchar_t name[MAX_PATH + 1] = {};
  // Same folder, so that the final move is a rename on one volume.
  if (!::GetTempFileNameW(FolderOf(target_).c_str(), L"qrl", 0, name)) return;
  temp_ = name;
  file_ = ::CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    ::DeleteFileW(temp_.c_str());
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
  if (size > 0 && (!::WriteFile(file_, data, size, &written, nullptr) || written != size))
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
  std::vector<unsigned char> buffer(kCopyBlockSize);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(in.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
      return false;
    if (got == 0) break;
    if (!writer.Write(buffer.data(), got)) return false;
  }
  return writer.Commit();
}

}  // namespace qrl
