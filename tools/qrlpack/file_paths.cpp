/*
 * Converts paths to and from UTF-8 and wide text, and replaces a file by renaming a finished one
 * over it; the Windows half hands the path's native wide text through, while the other half goes
 * through UTF-8 bytes.
 */
#include "file_paths.h"

#include "core/encoding.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace qrlpack {

std::filesystem::path TempBeside(const std::filesystem::path& file, const std::wstring& suffix) {
  std::filesystem::path temp = file;
  // Only the last component changes: "out/a.exe" with suffix ".tmp" becomes "out/.a.exe.tmp".
  temp.replace_filename(PathFromText(L"." + PathToText(file.filename()) + suffix));
  return temp;
}

#ifdef _WIN32
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(qrl::Utf8ToText(utf8));
}
std::string PathToUtf8(const std::filesystem::path& path) { return qrl::TextToUtf8(path.wstring()); }
std::wstring PathToText(const std::filesystem::path& path) { return path.wstring(); }
std::filesystem::path PathFromText(const std::wstring& text) { return std::filesystem::path(text); }

bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* error) {
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy;
  // write-through delays the return until the move is on disk.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  if (error) *error = "cannot move the new file into place (error " + std::to_string(GetLastError()) + ")";
  return false;
}
#else
std::filesystem::path PathFromUtf8(const std::string& utf8) { return std::filesystem::path(utf8); }
std::string PathToUtf8(const std::filesystem::path& path) { return path.string(); }
std::wstring PathToText(const std::filesystem::path& path) { return qrl::Utf8ToText(path.string()); }
std::filesystem::path PathFromText(const std::wstring& text) {
  return std::filesystem::path(qrl::TextToUtf8(text));
}

bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* error) {
  std::error_code ec;
  // The error_code overload reports failure, such as a rename across file systems, without
  // throwing.
  std::filesystem::rename(from, to, ec);
  if (!ec) return true;
  // `error` may be null, and success leaves it untouched.
  if (error) *error = "cannot move the new file into place: " + ec.message();
  return false;
}
#endif

}  // namespace qrlpack
