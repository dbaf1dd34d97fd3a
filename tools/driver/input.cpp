#include "input.h"

#include <cwctype>
#include <vector>

namespace qrldrive {

namespace {

constexpr UINT kClickTimeoutMs = 500;

void SendBounded(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_NORMAL, kClickTimeoutMs, &ignored);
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

bool BringToFront(HWND top) {
  HWND root = GetAncestor(top, GA_ROOT);
  for (int i = 0; i < 40; ++i) {
    if (GetForegroundWindow() == root) return true;
    SetForegroundWindow(root);
    Sleep(25);
  }
  return GetForegroundWindow() == root;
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

void ClickAt(HWND hwnd, POINT p) {
  const LPARAM where = MAKELPARAM(p.x, p.y);
  SendBounded(hwnd, WM_MOUSEMOVE, 0, where);
  SendBounded(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
  SendBounded(hwnd, WM_LBUTTONUP, 0, where);
}

void PressButton(HWND button, bool mouse) {
  const LONG style = GetWindowLongW(button, GWL_STYLE);
  if (mouse || (style & BS_TYPEMASK) == BS_OWNERDRAW) {
    RECT r{};
    GetClientRect(button, &r);
    ClickAt(button, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return;
  }
  SendBounded(button, BM_CLICK, 0, 0);
}

bool SetCheck(HWND box, bool checked, bool mouse) {
  const WPARAM wanted = checked ? BST_CHECKED : BST_UNCHECKED;
  for (int i = 0; i < 3; ++i) {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_NORMAL, 2000, &state);
    if (state == wanted) return true;
    PressButton(box, mouse);
  }
  DWORD_PTR state = 0;
  SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_NORMAL, 2000, &state);
  return state == wanted;
}

bool PressKey(HWND top, const std::wstring& text, bool post, std::wstring* error) {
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
  if (!BringToFront(top)) {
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
