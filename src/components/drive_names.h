// The shell's icon and display name of each drive, asked for the first time
// the drive is drawn. A local fixed disk answers at once. Any other drive (a
// network share, a card reader, an optical drive) is asked on a thread of its
// own, so that one that does not answer never holds up the window: until the
// answer comes the drive is drawn by its letter, and then the window is sent
// kAnsweredMessage to draw it again.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>

#include "ui/drive_info.h"

namespace qrl {

class DriveNames {
 public:
  static constexpr UINT kAnsweredMessage = WM_APP + 0x2A;

  DriveNames();
  // Answers that come after the end are dropped; the threads still waiting
  // end by themselves.
  ~DriveNames();
  DriveNames(const DriveNames&) = delete;
  DriveNames& operator=(const DriveNames&) = delete;

  // The window told of late answers (null: none, while it has no handle).
  void SetWindow(HWND window);
  // The drive's icon and name when known; nothing while a slow drive has not
  // answered yet. The first call for a drive starts its query; `kind` is its
  // GetDriveTypeW kind.
  const ui::ShellDriveInfo* Lookup(wchar_t letter, UINT kind);

 private:
  struct Shared;
  struct Job;
  enum class State { Unasked, Waiting, Known };
  struct Entry {
    State state = State::Unasked;
    ui::ShellDriveInfo info;
  };

  void AskOnThread(wchar_t letter);
  static DWORD WINAPI Ask(void* job);

  std::shared_ptr<Shared> shared_;
  std::array<Entry, 26> entries_{};
};

}  // namespace qrl
