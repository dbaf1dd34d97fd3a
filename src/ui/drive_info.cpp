/*
 * Wraps the system's drive calls so that the hook, if one is set, hears of each query before the
 * call that may block, on the same thread. There is one hook for the whole process, held without a
 * lock. Letters are made upper case for both the hook and the root path.
 */
#include "ui/drive_info.h"

#include <shellapi.h>

#include <cwctype>
#include <utility>

namespace qrl::ui {

namespace {

DriveQueryHook& Hook() {
  static DriveQueryHook hook;
  return hook;
}

void Asking(DriveQuery query, wchar_t letter) {
  if (Hook()) Hook()(query, letter);
}

wchar_t Upper(wchar_t letter) { return static_cast<wchar_t>(std::towupper(letter)); }

}  // namespace

DriveQueryHook SetDriveQueryHook(DriveQueryHook hook) { return std::exchange(Hook(), std::move(hook)); }

std::wstring DriveRoot(wchar_t letter) { return {Upper(letter), L':', L'\\'}; }

DWORD LogicalDrives() {
  Asking(DriveQuery::Drives, 0);
  return ::GetLogicalDrives();
}

UINT DriveKind(wchar_t letter) {
  Asking(DriveQuery::Kind, Upper(letter));
  return ::GetDriveTypeW(DriveRoot(letter).c_str());
}

bool VolumePreservesCase(wchar_t letter) {
  Asking(DriveQuery::Volume, Upper(letter));
  DWORD flags = 0;
  // A failed call gives true before flags is looked at, so only a volume that answered can give
  // false.
  return !::GetVolumeInformationW(DriveRoot(letter).c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) ||
         (flags & FS_CASE_IS_PRESERVED) != 0;
}

ShellDriveInfo ShellInfoOfDrive(wchar_t letter) {
  Asking(DriveQuery::ShellInfo, Upper(letter));
  // Whatever the shell gives, also for a drive that is not ready.
  SHFILEINFOW sfi{};
  ::SHGetFileInfoW(DriveRoot(letter).c_str(), 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME);
  // If the shell fills in nothing, the zeroed struct gives icon 0 and an empty name.
  return {sfi.iIcon, sfi.szDisplayName};
}

void FailCriticalErrorsQuietly() {
  // Read the mode by setting it (GetErrorMode is Vista's), then add ours.
  const UINT mode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
  ::SetErrorMode(mode | SEM_FAILCRITICALERRORS);
}

}  // namespace qrl::ui
