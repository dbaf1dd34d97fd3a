/*
 * Asks a form for the text of a component and receives the answer through a hidden window while
 * the request is still being sent. QueryComponentText passes that window and an atom with the
 * name, and ReplyProc stores the returned text in a Reply that the window points to.
 */
#include "query.h"

namespace qrldrive {

namespace {

struct Reply {
  bool received = false;
  std::wstring text;
};

LRESULT CALLBACK ReplyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    auto* reply = reinterpret_cast<Reply*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (reply != nullptr && data->dwData == kQueryReplyTag) {
      // The data is valid only during this message, so it is copied here; cbData counts bytes, so
      // 10 bytes make 5 characters.
      reply->text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      reply->received = true;
      return TRUE;
    }
    return FALSE;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Owners, so the window and the atom go whatever happens.
struct ReplyWindow {
  HWND hwnd;
  explicit ReplyWindow(Reply* reply) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ReplyProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QrlDriveReply";
    RegisterClassW(&wc);  // a second registration fails harmlessly
    // A message-only window is never shown or enumerated, yet can receive WM_COPYDATA.
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (hwnd != nullptr) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reply));
  }
  ~ReplyWindow() {
    if (hwnd != nullptr) DestroyWindow(hwnd);
  }
};

struct GlobalAtomName {
  ATOM atom;
  explicit GlobalAtomName(const std::wstring& name) : atom(GlobalAddAtomW(name.c_str())) {}
  ~GlobalAtomName() {
    if (atom != 0) GlobalDeleteAtom(atom);
  }
};

}  // namespace

// The reply is declared before the window so that it outlives it, and the atom stays alive until
// the form has answered.
bool QueryComponentText(HWND form, const std::wstring& name, std::wstring* text) {
  Reply reply;
  ReplyWindow window(&reply);
  GlobalAtomName atom(name);
  if (window.hwnd == nullptr || atom.atom == 0) return false;
  const UINT msg = RegisterWindowMessageW(kQueryMessageName);
  DWORD_PTR answered = 0;
  // While it waits, this thread takes the WM_COPYDATA the form sends back.
  if (!SendMessageTimeoutW(form, msg, reinterpret_cast<WPARAM>(window.hwnd), atom.atom, SMTO_NORMAL, 2000,
                           &answered) ||
      answered == 0 || !reply.received)
    return false;
  *text = reply.text;
  return true;
}

}  // namespace qrldrive
