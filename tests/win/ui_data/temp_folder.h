// A fresh folder under the temporary folder, removed with its files.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qrl::ui::testing {

// Owns one directory: the constructor creates it and the destructor deletes it with everything
// below it. Copying is deleted because two objects holding the same path would both remove it.
class TempFolder {
 public:
  explicit TempFolder(const wchar_t* tag) {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // CreateDirectoryW fails for a name that exists, so the counter moves on to an unused one: tag
    // "ab" in process 42 gives ab42_0, or ab42_1 if that is taken.
    for (int n = 0;; ++n) {
      path_ = std::wstring(base) + tag + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(n);
      if (::CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
  }
  ~TempFolder() { Remove(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

  // Number of entries other than "." and "..".
  int EntryCount() const {
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW((path_ + L"\\*").c_str(), &fd);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
      std::wstring name = fd.cFileName;
      if (name != L"." && name != L"..") ++n;
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return n;
  }

  static void WriteBytes(const std::wstring& path, std::string_view bytes) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD put = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    ::CloseHandle(h);
  }
  static std::string ReadBytes(const std::wstring& path) {
    // Sharing read, write and delete access lets a test read a file that another handle still has
    // open for writing.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    // Keeps a file that cannot be opened apart from an empty one, which gives an empty string.
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof(buf), &got, nullptr) && got > 0) out.append(buf, got);
    ::CloseHandle(h);
    return out;
  }

 private:
  static void Remove(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = fd.cFileName;
        // Following these two entries would recurse into the folder itself or its parent.
        if (name == L"." || name == L"..") continue;
        // A read-only file cannot be deleted, so its attributes are reset first; fd keeps those
        // the search found and still tells a directory from a file.
        std::wstring full = dir + L"\\" + name;
        ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Remove(full);
        else ::DeleteFileW(full.c_str());
      } while (::FindNextFileW(h, &fd));
      ::FindClose(h);
    }
    ::SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryW(dir.c_str());
  }

  std::wstring path_;
};

}  // namespace qrl::ui::testing
