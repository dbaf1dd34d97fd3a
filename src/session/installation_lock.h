// The lock that lets one setup or uninstaller at a time work on an
// installation (see core/installation_lock.h): a named mutex of the
// installation's folder, held for as long as the object lives.
#pragma once

#include <windows.h>

#include <string>

#include "ui/handles.h"

namespace qrl {

class InstallationLock {
 public:
  enum class State {
    Taken,   // ours until the object goes
    Busy,    // another setup or uninstaller of this folder holds it
    Failed,  // the system made no lock (error()): the run goes on without one
  };

  // `folder` in any form: the lock is that of its stored form.
  // `inheritable`: a program this one starts with handle inheritance keeps
  // it too (the uninstaller's second step).
  static InstallationLock Take(const std::wstring& folder, bool inheritable = false);

  State state() const { return state_; }
  unsigned long error() const { return error_; }
  HANDLE handle() const { return mutex_.get(); }

 private:
  ui::UniqueKernelHandle mutex_;
  State state_ = State::Failed;
  unsigned long error_ = 0;
};

}  // namespace qrl
