// The setup's log: one line per step, each with its time stamp, in UTF-8.
// Lines logged before the file is opened (the default file's name is known
// only once the work folder exists) are kept and written first. Every line
// is handed to the system at once, so the log is whole up to the last step
// even when the program is ended from outside.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "ui/handles.h"

namespace qrl::ui {

class LogFile {
 public:
  // Starts keeping lines; without it Write does nothing.
  void Enable() { enabled_ = true; }
  bool Enabled() const { return enabled_; }
  // Creates (or replaces) `path` and writes the lines kept so far. False, with
  // the Win32 error, when it cannot be created or written; the lines are then
  // still kept. With `append` the lines go after what the file already holds
  // (the log of another process of the same run).
  bool Open(const std::wstring& path, unsigned long* error = nullptr, bool append = false);
  // Closes the file, so that another process can go on with it; later lines
  // are kept until it is opened again.
  void Close() { file_.reset(); }
  bool IsOpen() const { return file_.valid(); }
  const std::wstring& Path() const { return path_; }
  // Writes a line (or several: each continuation is indented).
  void Write(std::wstring_view text);
  // Lines kept while no file is open.
  const std::string& Pending() const { return pending_; }

 private:
  bool enabled_ = false;
  UniqueFile file_;
  std::wstring path_;
  std::string pending_;  // lines not yet in a file
};

// The program's one log.
LogFile& SetupLog();

// A step for the log.
void Log(std::wstring_view text);
// A failure: also sent to the debugger's output, so it is seen even when no
// log was asked for.
void LogError(std::wstring_view text);

}  // namespace qrl::ui
