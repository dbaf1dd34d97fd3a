#include "session/installation_lock.h"

#include "core/installation_lock.h"
#include "ui/file_io.h"

namespace qrl {

InstallationLock InstallationLock::Take(const std::wstring& folder, bool inheritable) {
  InstallationLock lock;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, inheritable ? TRUE : FALSE};
  const std::wstring name = InstallationLockName(ui::StoredFolderForm(folder));
  lock.mutex_.reset(::CreateMutexW(&attributes, FALSE, name.c_str()));
  const DWORD error = ::GetLastError();
  if (lock.mutex_) {
    if (error == ERROR_ALREADY_EXISTS) {
      lock.mutex_.reset();
      lock.state_ = State::Busy;
    } else {
      lock.state_ = State::Taken;
    }
    return lock;
  }
  // A lock made by another user (an elevated setup, another session) is one
  // this user may not open: it exists, so it is held.
  lock.state_ = error == ERROR_ACCESS_DENIED ? State::Busy : State::Failed;
  lock.error_ = error;
  return lock;
}

}  // namespace qrl
