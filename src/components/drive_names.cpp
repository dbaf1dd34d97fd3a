#include "components/drive_names.h"

#include <cwctype>
#include <utility>

namespace qrl {

namespace {

// A critical section: the standard mutex would bring the library's error
// categories (and FormatMessageA) into the program for what cannot fail here.
class Lock {
 public:
  Lock() { ::InitializeCriticalSection(&section_); }
  ~Lock() { ::DeleteCriticalSection(&section_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  void lock() { ::EnterCriticalSection(&section_); }
  void unlock() { ::LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class Hold {
 public:
  explicit Hold(Lock& lock) : lock_(lock) { lock_.lock(); }
  ~Hold() { lock_.unlock(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  Lock& lock_;
};

}  // namespace

// What a query's thread shares with the window's: the answers and whom to
// tell. A thread keeps it alive for as long as its drive makes it wait.
struct DriveNames::Shared {
  Lock lock;
  HWND window = nullptr;
  std::array<std::optional<ui::ShellDriveInfo>, 26> answers;
};

DriveNames::DriveNames() : shared_(std::make_shared<Shared>()) {}

DriveNames::~DriveNames() { SetWindow(nullptr); }

void DriveNames::SetWindow(HWND window) {
  const Hold hold(shared_->lock);
  shared_->window = window;
}

const ui::ShellDriveInfo* DriveNames::Lookup(wchar_t letter, UINT kind) {
  const int i = std::towlower(letter) - L'a';
  if (i < 0 || i >= 26) return nullptr;
  Entry& entry = entries_[static_cast<size_t>(i)];
  switch (entry.state) {
    case State::Known: return &entry.info;
    case State::Unasked:
      if (!ui::DriveMayBeSlow(kind)) {
        entry.info = ui::ShellInfoOfDrive(letter);
        entry.state = State::Known;
        return &entry.info;
      }
      entry.state = State::Waiting;
      AskOnThread(letter);
      return nullptr;
    case State::Waiting: {
      const Hold hold(shared_->lock);
      auto& answer = shared_->answers[static_cast<size_t>(i)];
      if (!answer) return nullptr;
      entry.info = std::move(*answer);
      entry.state = State::Known;
      return &entry.info;
    }
  }
  return nullptr;
}

struct DriveNames::Job {
  std::shared_ptr<Shared> shared;
  wchar_t letter;
};

DWORD WINAPI DriveNames::Ask(void* parameter) {
  const std::unique_ptr<Job> job(static_cast<Job*>(parameter));
  ui::ShellDriveInfo info = ui::ShellInfoOfDrive(job->letter);
  Shared& shared = *job->shared;
  const Hold hold(shared.lock);
  shared.answers[static_cast<size_t>(std::towlower(job->letter) - L'a')] = std::move(info);
  // Posted under the lock: the window clears its handle here before it is
  // destroyed, so the message never reaches another window with its handle.
  if (shared.window) ::PostMessageW(shared.window, kAnsweredMessage, static_cast<WPARAM>(job->letter), 0);
  return 0;
}

void DriveNames::AskOnThread(wchar_t letter) {
  auto job = std::make_unique<Job>(Job{shared_, letter});
  // The thread is never waited for: a drive may keep it for minutes, and the
  // program may end before it does.
  if (HANDLE thread = ::CreateThread(nullptr, 0, &DriveNames::Ask, job.get(), 0, nullptr)) {
    job.release();
    ::CloseHandle(thread);
    return;
  }
  // No thread: the drive stays shown by its letter.
  const Hold hold(shared_->lock);
  shared_->answers[static_cast<size_t>(std::towlower(letter) - L'a')] =
      ui::ShellDriveInfo{-1, std::wstring{static_cast<wchar_t>(std::towupper(letter)), L':'}};
}

}  // namespace qrl
