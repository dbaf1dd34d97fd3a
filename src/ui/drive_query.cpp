/*
 * Compares each message passed in with one registered message, finds the named control and sends
 * its caption to the asking window, setting Result to 1 only after that send.
 */
#include "ui/drive_query.h"

#include <windows.h>

#include <string>

#include "ui/form.h"

namespace qrl::ui {

bool AnswerDriveQuery(Form& form, Message& msg) {
  static const UINT query = ::RegisterWindowMessageW(L"QrlDriveQuery");
  if (msg.Msg != query) return false;
  msg.Result = 0;
  wchar_t name[256] = {};
  if (!::GlobalGetAtomNameW(static_cast<ATOM>(msg.LParam), name, 256)) return true;
  auto* control = dynamic_cast<Control*>(form.FindComponent(name));
  if (!control) return true;
  std::wstring text = control->Caption();
  // The size is in bytes without the terminator: "Next" gives 8.
  COPYDATASTRUCT data{0x51524C31, static_cast<DWORD>(text.size() * sizeof(wchar_t)), text.data()};
  ::SendMessageW(reinterpret_cast<HWND>(msg.WParam), WM_COPYDATA, reinterpret_cast<WPARAM>(form.Handle()),
                 reinterpret_cast<LPARAM>(&data));
  msg.Result = 1;
  return true;
}

}  // namespace qrl::ui
