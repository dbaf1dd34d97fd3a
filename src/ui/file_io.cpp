/*
 * Wraps Win32 file calls in small functions and two scope objects, so that callers mostly deal
 * with paths and plain results. Replacing a file runs through SafeFileWriter: its constructor
 * makes a temporary file, Write appends to it, and Commit renames it onto the target, by handle
 * first and by name if that fails. The first error sticks: later writes do nothing and Commit
 * returns false, so a caller may check just once at the end. A writer destroyed without a commit
 * deletes its temporary file.
 */
#include "ui/file_io.h"

#include "core/encoding.h"
#include "core/folder_forms.h"
#include "core/safe_temp_name.h"
#include "core/sha256.h"
#include "core/text_functions.h"
#include "ui/handles.h"
#include "ui/system_exports.h"
#include "ui/write_faults.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace qrl::ui {

namespace {

// The code is passed in, so GetLastError is read before building the text can change it.
[[noreturn]] void Fail(const char* what, const std::wstring& path, DWORD code) {
  throw FileError(DescribeFailure(what, path, code), code);
}

DWORD Attributes(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

// Where a temporary file beside `path` goes: its folder with the separator,
// or nothing for a bare name (the current folder).
std::wstring TempFolderPrefix(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  // The separator stays on: "C:\a\b.txt" gives "C:\a\", ready for a file name to be appended.
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// False also before Windows Vista, which cannot rename an open file: the
// caller then closes it and moves it by name.
bool RenameOpenFile(HANDLE file, const std::wstring& target, bool replace) {
  // FILE_RENAME_INFO and its class number, which the headers keep for
  // Windows Vista on.
  struct RenameInfo {
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    DWORD FileNameLength;
    WCHAR FileName[1];
  };
  constexpr int kFileRenameInfo = 3;
  using SetInformationFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
  // Looked up once per process; a null result sends Commit to its move by name.
  static const auto setInformation = SystemFunction<SetInformationFn>(L"kernel32.dll", "SetFileInformationByHandle");
  if (!setInformation) return false;
  const DWORD nameBytes = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  // The structure already holds one character, so adding the whole name leaves zeroed room behind
  // it as a terminator. FileNameLength counts bytes without that terminator: 20 for a name of 10
  // characters.
  std::vector<unsigned char> record(sizeof(RenameInfo) + nameBytes);
  auto* info = reinterpret_cast<RenameInfo*>(record.data());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = nameBytes;
  std::memcpy(info->FileName, target.c_str(), nameBytes);
  return setInformation(file, kFileRenameInfo, info, static_cast<DWORD>(record.size())) != 0;
}

}  // namespace

// "Cannot open", C:\a.txt and 5 give: Cannot open "C:\a.txt" (error 5).
std::string DescribeFailure(std::string_view what, const std::wstring& path, unsigned long code) {
  std::string text = std::string(what) + " \"" + TextToUtf8(path) + "\"";
  if (code) text += " (error " + std::to_string(code) + ")";
  return text;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test a
  // missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::uint64_t> FileSizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  // The high half counts units of 4 GiB: high 1 and low 5 make 4294967301.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FileStamp FileStampOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return kNoFile;
  return static_cast<FileStamp>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                data.ftLastWriteTime.dwLowDateTime);
}

std::string FileDigest(const std::wstring& path) {
  // Sharing everything lets other programs write, rename or delete the file while it is being
  // hashed.
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return {};
  Sha256 hash;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlockSize);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), buffer.get(), static_cast<DWORD>(kCopyBlockSize), &got, nullptr)) return {};
    // A read of 0 bytes is the end of the file. An empty file gets here on its first read and
    // still has a digest, so an empty string means failure.
    if (got == 0) return hash.FinishHex();
    hash.Update(buffer.get(), got);
  }
}

bool DeleteFileWhenFree(const std::wstring& path, unsigned long* error) {
  for (int attempt = 0;; ++attempt) {
    if (::DeleteFileW(path.c_str())) return true;
    const DWORD code = ::GetLastError();
    // Attempts 0 to 20 make 21 tries with 20 waits of 100 ms between them. Any other error, such
    // as a missing file, ends the loop at once.
    if (code != ERROR_SHARING_VIOLATION || attempt == 20) {
      if (error) *error = code;
      return false;
    }
    ::Sleep(100);
  }
}

std::vector<std::wstring> MissingFolders(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  // Below the drive ("C:\") or the share ("\\server\share\").
  std::size_t root = 0;
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    root = 3;
  } else if (path.rfind(L"\\\\", 0) == 0) {
    const std::size_t server = path.find(L'\\', 2);
    const std::size_t share = server == std::wstring::npos ? std::wstring::npos : path.find(L'\\', server + 1);
    // In "\\srv\share\a" the separator after the share is at 11, so root is 12. A bare share has
    // nothing below it and root becomes the whole length.
    root = share == std::wstring::npos ? path.size() : share + 1;
  } else {
    // A path with neither a drive root nor a share gives an empty list, whether or not it exists.
    return {};
  }
  std::vector<std::wstring> missing;
  // Once one folder is missing, those below it cannot exist either and are added without asking
  // the disk.
  for (const std::wstring& p : PathsDownTo(path, root))
    if (!missing.empty() || !FolderExists(p)) missing.push_back(p);
  return missing;
}

std::optional<std::wstring> LongNameOf(const std::wstring& path) {
  std::wstring out(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD n = ::GetLongPathNameW(path.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (n == 0) return std::nullopt;
    // On success the call returns the length without the terminator, and when the buffer is too
    // small, the size needed with it. Only a result below the buffer size is therefore a name;
    // otherwise the buffer is resized and the call repeated.
    if (n < out.size()) {
      out.resize(n);
      return out;
    }
    out.resize(n);
  }
  return std::nullopt;
}

std::wstring StoredFolderForm(const std::wstring& folder) { return CanonicalFolder(folder, LongNameOf); }

bool SameFolderOnDisk(const std::wstring& a, const std::wstring& b) { return SameFolderAnyForm(a, b, LongNameOf); }

std::wstring FullPathOf(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD got = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  // The first call counted the terminator, this one does not, so a good result is below `needed`.
  // A larger one means the path grew in between, as when another thread changed the current
  // folder.
  if (got == 0 || got >= needed) return {};
  full.resize(got);
  return full;
}

bool CreateFolderTree(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  const auto slash = path.find_last_of(L'\\');
  // The parent's result is not needed: if it could not be made, creating this folder fails too.
  // For C:\a\b with neither folder there, the inner call makes C:\a first.
  if (slash != std::wstring::npos && slash > 0) CreateFolderTree(path.substr(0, slash));
  // The second check covers a folder that someone else made after the test above.
  return ::CreateDirectoryW(path.c_str(), nullptr) || FolderExists(path);
}

CurrentFolderGuard::CurrentFolderGuard() {
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  previous_.resize(size);
  // The first size includes the terminator and this result does not, so the resize cuts it off. If
  // the folder cannot be read, previous_ stays empty and the destructor changes nothing.
  previous_.resize(size ? ::GetCurrentDirectoryW(size, previous_.data()) : 0);
}

CurrentFolderGuard::~CurrentFolderGuard() {
  if (!previous_.empty()) ::SetCurrentDirectoryW(previous_.c_str());
}

// previous_ was taken by the constructor, so after several calls the scope still ends in the
// folder it began in.
bool CurrentFolderGuard::Enter(const std::wstring& folder) { return ::SetCurrentDirectoryW(folder.c_str()) != 0; }

// Moves the handle's file pointer, and may leave `out` partly filled when it returns false.
bool ReadFileAt(HANDLE file, std::uint64_t offset, void* out, std::size_t size) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
  auto* to = static_cast<unsigned char*>(out);
  while (size > 0) {
    DWORD got = 0;
    // ReadFile takes a 32-bit count, so larger requests go in pieces of at most 1 GiB.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(file, to, chunk, &got, nullptr) || got == 0) return false;
    to += got;
    size -= got;
  }
  return true;
}

std::string ReadFileBytes(const std::wstring& path, std::size_t maxSize) {
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Fail("Cannot open", path, ::GetLastError());
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) Fail("Cannot read", path, ::GetLastError());
  // Checked before the buffer is allocated. The upper limit also keeps the count in the read loop
  // within a DWORD.
  if (static_cast<unsigned long long>(size.QuadPart) > std::min<unsigned long long>(maxSize, kMaxReadSize))
    Fail("File too large", path, ERROR_FILE_TOO_LARGE);
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
      Fail("Cannot read", path, ::GetLastError());
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  // Cuts off the unread tail, so a file that shrank gives just the bytes that were there.
  bytes.resize(done);
  return bytes;
}

SafeFileWriter::SafeFileWriter(std::wstring target) : target_(std::move(target)) {
  // Same folder, so that the final move is a rename on one volume. The name
  // is made fresh and created in one call (CREATE_NEW): no file of that name
  // is ever taken over, and no second open is needed. Its length is fixed:
  // the installation folder's check counts with it.
  static LONG counter = 0;
  const std::wstring folder = TempFolderPrefix(target_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter is shared by all writers of the process; the interlocked step gives two threads
    // different numbers.
    const auto count = static_cast<std::uint32_t>(::InterlockedIncrement(&counter));
    temp_ = folder + SafeTempName(SafeTempUnique(::GetCurrentProcessId(), count));
    // DELETE access is what the rename through this handle needs. Share mode 0 keeps others from
    // opening the file before it is complete.
    file_ = ::CreateFileW(temp_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name already taken is worth another number; an error such as a denied folder would
    // just repeat.
    if (file_ != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file_ == INVALID_HANDLE_VALUE) {
    error_ = ::GetLastError();
    // The name may belong to a file this writer did not make, and Discard deletes whatever temp_
    // names.
    temp_.clear();
    return;
  }
  ok_ = true;
}

SafeFileWriter::~SafeFileWriter() {
  if (!committed_) Discard();
}

void SafeFileWriter::Fail(unsigned long code) {
  // Later failures do not overwrite the first code. A short write may leave no system error, and
  // then ERROR_WRITE_FAULT stands in so that error() is not 0.
  if (ok_) error_ = code ? code : ERROR_WRITE_FAULT;
  ok_ = false;
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (ok_ && size > 0) {
    // 600 KiB goes out as 256, 256 and 88 KiB.
    const DWORD chunk = static_cast<DWORD>(size < kCopyBlockSize ? size : kCopyBlockSize);
    DWORD written = 0;
    if (!WriteFileData(file_, bytes, chunk, &written) || written != chunk) Fail(::GetLastError());
    bytes += chunk;
    size -= chunk;
  }
  return ok_;
}

bool SafeFileWriter::Commit() {
  if (!ok_ || committed_) return false;
  // Renamed through its own handle where the file system allows it: one call
  // instead of closing, opening again by name and renaming. Most targets are
  // new and take the name at once, without asking first what is in the way.
  bool renamed = RenameOpenFile(file_, target_, false);
  if (!renamed) {
    const DWORD attributes = ::GetFileAttributesW(target_.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY)) Fail(ERROR_ACCESS_DENIED);
    // An old file is only given up once the new bytes are on the disk: a
    // power cut right after the move must not leave an empty or zero-filled
    // file in its place. A new file has nothing to lose and is not waited for.
    if (ok_ && replacing && !::FlushFileBuffers(file_)) Fail(::GetLastError());
    renamed = ok_ && RenameOpenFile(file_, target_, true);
  }
  // The handle shares nothing, so it must be closed before the file can be moved or deleted by
  // name.
  const bool closed = ::CloseHandle(file_) != 0;
  file_ = INVALID_HANDLE_VALUE;
  if (!renamed) {
    if (ok_ && !closed) Fail(::GetLastError());
    if (ok_ && !::MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      Fail(::GetLastError());
    // Also reached when the read-only check or the flush failed; the move was then skipped and the
    // old target is untouched.
    if (!ok_) {
      Discard();
      return false;
    }
  }
  // The file now bears the target's name, so nothing is left for Discard to delete.
  temp_.clear();
  committed_ = true;
  return true;
}

// Closes before deleting, because the open handle does not share deletion. Both members are reset,
// so a second call does nothing.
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
  // The result can be ignored, since Commit returns false after a failed write.
  writer.Write(bytes.data(), bytes.size());
  return writer.Commit();
}

bool CopyFileSafely(const std::wstring& source, const std::wstring& target, Sha256* digest) {
  // Without write sharing the open fails while another program has the source open for writing,
  // and nobody can change it during the copy.
  UniqueFile in(::CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return false;
  SafeFileWriter writer(target);
  if (!writer.ok()) return false;
  // Most library files are a few KiB: the buffer is no larger than the file
  // (plus one byte to see its end) and is not cleared first.
  LARGE_INTEGER size{};
  std::size_t bufferSize = kCopyBlockSize;
  // A 3000-byte file gets a buffer of 3001 bytes. If the size cannot be read, the full block is
  // used.
  if (::GetFileSizeEx(in.get(), &size) && size.QuadPart < LONGLONG(kCopyBlockSize))
    bufferSize = std::size_t(size.QuadPart) + 1;
  const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
  while (writer.ok()) {
    DWORD got = 0;
    // Leaving without Commit lets the writer's destructor remove the partial copy.
    if (!::ReadFile(in.get(), buffer.get(), static_cast<DWORD>(bufferSize), &got, nullptr)) return false;
    if (got == 0) break;
    writer.Write(buffer.get(), got);
    // Only fed here, not finished; after a false return it may hold part of the source.
    if (digest) digest->Update(buffer.get(), got);
  }
  return writer.Commit();
}

void ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  SafeFileWriter writer(path);
  writer.Write(bytes.data(), bytes.size());
  if (!writer.Commit()) Fail("Cannot write", path, writer.error());
}

}  // namespace qrl::ui
