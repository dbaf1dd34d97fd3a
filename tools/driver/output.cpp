/*
 * Converts between UTF-16 and UTF-8 and writes the bytes straight to the standard handles. The
 * session flag moves error messages from standard error to standard output, where they keep their
 * order among the replies.
 */
#include "output.h"

#include <windows.h>

namespace qrldrive {

std::string ToUtf8(std::wstring_view text) {
  // The conversion call treats a length of zero as an error, so empty text returns first.
  if (text.empty()) return {};
  // The first call only measures; the second fills a string of exactly that many bytes.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

namespace {
bool g_session = false;

void WriteAll(DWORD which, const std::string& bytes) {
  HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  DWORD done = 0;
  size_t at = 0;
  // A write may take only part of the bytes, so the loop resumes after them and stops on failure
  // or no progress.
  while (at < bytes.size() &&
         WriteFile(h, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &done, nullptr) && done > 0)
    at += done;
}
}  // namespace

void PrintLine(std::wstring_view text) { WriteAll(STD_OUTPUT_HANDLE, ToUtf8(text) + "\n"); }

void PrintError(std::wstring_view text) {
  if (g_session) {
    WriteAll(STD_OUTPUT_HANDLE, std::string(1, kMessageMark) + "qrldrive: " + ToUtf8(text) + "\n");
    return;
  }
  WriteAll(STD_ERROR_HANDLE, "qrldrive: " + ToUtf8(text) + "\n");
}

void SetSessionOutput(bool on) { g_session = on; }

void PrintEnd(int code, const std::string& id) {
  WriteAll(STD_OUTPUT_HANDLE, qrl::session::EndLine(code, id));
}

}  // namespace qrldrive
