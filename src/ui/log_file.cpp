#include "ui/log_file.h"

#include "core/log_format.h"

namespace qrl::ui {

namespace {

bool WriteAll(HANDLE file, const std::string& bytes, unsigned long* error) {
  DWORD written = 0;
  if (bytes.empty()) return true;
  if (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size())
    return true;
  if (error) *error = ::GetLastError();
  return false;
}

LogTime Now() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  return LogTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

}  // namespace

bool LogFile::Open(const std::wstring& path, unsigned long* error, bool append) {
  // Readable by others while the setup runs: a deployment tool may follow it.
  UniqueFile file(::CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    if (error) *error = ::GetLastError();
    return false;
  }
  if (!WriteAll(file.get(), pending_, error)) return false;
  pending_.clear();
  file_ = std::move(file);
  path_ = path;
  enabled_ = true;
  return true;
}

void LogFile::Write(std::wstring_view text) {
  if (!enabled_) return;
  std::string line = FormatLogLine(Now(), text);
  // A write that fails (disk full) keeps the line for nobody: the setup goes
  // on, the log is a report, not a step of the installation.
  if (file_) WriteAll(file_.get(), line, nullptr);
  else pending_ += line;
}

LogFile& SetupLog() {
  static LogFile log;
  return log;
}

void Log(std::wstring_view text) { SetupLog().Write(text); }

void LogError(std::wstring_view text) {
  std::wstring line = L"QRL Library setup: ";
  line += text;
  line += L"\n";
  ::OutputDebugStringW(line.c_str());
  SetupLog().Write(text);
}

}  // namespace qrl::ui
