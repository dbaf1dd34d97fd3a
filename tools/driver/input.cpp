#include "input.h"

#include <cwctype>
#include <vector>

namespace qrldrive {

namespace {

// A click is sent without waiting for it, never with a time limit: a message
// sent with a limit that its window has not taken by then is dropped (Wine
// removes it from the queue), so a busy program would lose the click, or
// keep a button down whose release was lost. Sent so, it waits its turn in
// order, straight to the window procedure as before, and a click that opens
// a modal window does not hold the driver.
void Queue(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { SendNotifyMessageW(hwnd, msg, wp, lp); }

// A check box is clicked and its state read back in one go: sent, with a
// limit long enough for a loaded machine.
constexpr UINT kCheckTimeoutMs = 15000;
bool SendWaiting(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* result) {
  return SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_NORMAL, kCheckTimeoutMs, result) != 0;
}

struct Key {
  UINT vk = 0;
  bool ctrl = false, alt = false, shift = false;
};

bool ParseKey(std::wstring text, Key* key) {
  for (;;) {
    const auto plus = text.find(L'+');
    if (plus == std::wstring::npos || plus + 1 == text.size()) break;
    std::wstring mod = text.substr(0, plus);
    for (auto& c : mod) c = static_cast<wchar_t>(std::towlower(c));
    if (mod == L"ctrl") key->ctrl = true;
    else if (mod == L"alt") key->alt = true;
    else if (mod == L"shift") key->shift = true;
    else return false;
    text = text.substr(plus + 1);
  }
  std::wstring name = text;
  for (auto& c : name) c = static_cast<wchar_t>(std::towlower(c));
  struct Named {
    const wchar_t* name;
    UINT vk;
  };
  static const Named kNames[] = {
      {L"enter", VK_RETURN}, {L"return", VK_RETURN}, {L"esc", VK_ESCAPE},  {L"escape", VK_ESCAPE},
      {L"tab", VK_TAB},      {L"space", VK_SPACE},   {L"up", VK_UP},       {L"down", VK_DOWN},
      {L"left", VK_LEFT},    {L"right", VK_RIGHT},   {L"home", VK_HOME},   {L"end", VK_END},
      {L"delete", VK_DELETE}, {L"backspace", VK_BACK}, {L"pageup", VK_PRIOR}, {L"pagedown", VK_NEXT},
      {L"backslash", VK_OEM_5},
  };
  for (const auto& n : kNames)
    if (name == n.name) {
      key->vk = n.vk;
      return true;
    }
  if (name.size() >= 2 && name[0] == L'f' && std::iswdigit(name[1])) {
    const int f = std::stoi(name.substr(1));
    if (f < 1 || f > 12) return false;
    key->vk = VK_F1 + f - 1;
    return true;
  }
  if (name.size() == 1 && (std::iswalpha(name[0]) || std::iswdigit(name[0])) && name[0] < 128) {
    key->vk = static_cast<UINT>(std::towupper(name[0]));
    return true;
  }
  return false;
}

INPUT KeyInput(UINT vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = static_cast<WORD>(vk);
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

bool BringToFront(HWND top, DWORD timeoutMs) {
  HWND root = GetAncestor(top, GA_ROOT);
  const DWORD start = GetTickCount();
  for (;;) {
    if (GetForegroundWindow() == root) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    SetForegroundWindow(root);
    Sleep(25);
  }
}

HWND FocusOf(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  const DWORD thread = GetWindowThreadProcessId(top, nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr) return info.hwndFocus;
  return top;
}

}  // namespace

bool IsKnownKey(const std::wstring& text) {
  Key key;
  return ParseKey(text, &key);
}

namespace {

bool OwnerDrawn(HWND button) { return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW; }

POINT Centre(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

void ClickAt(HWND hwnd, POINT p) {
  const LPARAM where = MAKELPARAM(p.x, p.y);
  Queue(hwnd, WM_MOUSEMOVE, 0, where);
  Queue(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
  Queue(hwnd, WM_LBUTTONUP, 0, where);
}

void PressButton(HWND button, bool mouse) {
  if (mouse || OwnerDrawn(button)) {
    ClickAt(button, Centre(button));
    return;
  }
  Queue(button, BM_CLICK, 0, 0);
}

bool SetCheck(HWND box, bool checked, bool mouse) {
  const WPARAM wanted = checked ? BST_CHECKED : BST_UNCHECKED;
  const LPARAM where = MAKELPARAM(Centre(box).x, Centre(box).y);
  for (int i = 0; i < 4; ++i) {
    DWORD_PTR state = 0;
    if (!SendWaiting(box, BM_GETCHECK, 0, 0, &state)) return false;
    if (state == wanted) return true;
    // Each click is handled before the state is read again.
    DWORD_PTR ignored = 0;
    if (mouse || OwnerDrawn(box)) {
      if (!SendWaiting(box, WM_MOUSEMOVE, 0, where, &ignored) ||
          !SendWaiting(box, WM_LBUTTONDOWN, MK_LBUTTON, where, &ignored) ||
          !SendWaiting(box, WM_LBUTTONUP, 0, where, &ignored))
        return false;
    } else if (!SendWaiting(box, BM_CLICK, 0, 0, &ignored)) {
      return false;
    }
  }
  return false;
}

bool PressKey(HWND top, const std::wstring& text, bool post, DWORD timeoutMs, std::wstring* error) {
  Key key;
  if (!ParseKey(text, &key)) {
    *error = L"unknown key: " + text;
    return false;
  }
  if (post) {
    if (key.ctrl || key.shift) {
      *error = L"posted keys cannot carry Ctrl or Shift; leave out --post";
      return false;
    }
    HWND focus = FocusOf(top);
    const UINT scan = MapVirtualKeyW(key.vk, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (scan << 16) | (key.alt ? (1 << 29) : 0);
    const LPARAM up = down | (1u << 30) | (1u << 31);
    PostMessageW(focus, key.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key.vk, down);
    PostMessageW(focus, key.alt ? WM_SYSKEYUP : WM_KEYUP, key.vk, up);
    return true;
  }
  if (!BringToFront(top, timeoutMs)) {
    *error = L"the window could not be brought to the foreground";
    return false;
  }
  std::vector<INPUT> inputs;
  if (key.ctrl) inputs.push_back(KeyInput(VK_CONTROL, false));
  if (key.alt) inputs.push_back(KeyInput(VK_MENU, false));
  if (key.shift) inputs.push_back(KeyInput(VK_SHIFT, false));
  inputs.push_back(KeyInput(key.vk, false));
  inputs.push_back(KeyInput(key.vk, true));
  if (key.shift) inputs.push_back(KeyInput(VK_SHIFT, true));
  if (key.alt) inputs.push_back(KeyInput(VK_MENU, true));
  if (key.ctrl) inputs.push_back(KeyInput(VK_CONTROL, true));
  if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) {
    *error = L"the system refused the key input";
    return false;
  }
  return true;
}

}  // namespace qrldrive
