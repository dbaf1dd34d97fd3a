#include "ui/file_io.h"

#include "core/encoding.h"
#include "ui/handles.h"
#include "ui/write_faults.h"

#include <windows.h>

namespace qrl::ui {

namespace {

[[noreturn]] void Fail(const char* what, const std::wstring& path, DWORD code) {
  throw FileError(std::string(what) + " \"" + TextToUtf8(path) + "\" (error " + std::to_string(code) + ")", code);
}

std::wstring FolderOf(const std::wstring& path) {
  size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return L".";
  if (cut == 0 || (cut == 2 && path[1] == L':')) return path.substr(0, cut + 1);  // "\" or "C:\"
  return path.substr(0, cut);
}

}  // namespace

std::string ReadFileBytes(const std::wstring& path) {
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Fail("Cannot open", path, ::GetLastError());
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) Fail("Cannot read", path, ::GetLastError());
  if (size.QuadPart > 0x7FFFFFFF) Fail("File too large", path, ERROR_FILE_TOO_LARGE);
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
      Fail("Cannot read", path, ::GetLastError());
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void ReplaceFileContents(const std::wstring& path, std::string_view bytes) {
  // Windows refuses to move over a read-only file, some emulations do not:
  // check first so a read-only file is never replaced.
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    Fail("Cannot write read-only file", path, ERROR_ACCESS_DENIED);
  wchar_t temp[MAX_PATH + 1];
  if (!::GetTempFileNameW(FolderOf(path).c_str(), L"qrl", 0, temp)) Fail("Cannot create a file beside", path, ::GetLastError());
  DWORD code = ERROR_SUCCESS;
  {
    UniqueFile file(::CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      code = ::GetLastError();
    } else {
      size_t done = 0;
      while (done < bytes.size() && code == ERROR_SUCCESS) {
        DWORD put = 0;
        if (!WriteFileData(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put) ||
            put == 0)
          code = ::GetLastError() ? ::GetLastError() : ERROR_WRITE_FAULT;
        done += put;
      }
      if (code == ERROR_SUCCESS && !::FlushFileBuffers(file.get())) code = ::GetLastError();
    }
  }
  if (code == ERROR_SUCCESS &&
      !::MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    code = ::GetLastError();
  if (code != ERROR_SUCCESS) {
    ::DeleteFileW(temp);
    Fail("Cannot write", path, code);
  }
}

}  // namespace qrl::ui
