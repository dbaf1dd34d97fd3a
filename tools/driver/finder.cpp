/*
 * Finds windows and child controls by caption, control id or class, and reads their texts and
 * states. Each search first gathers handles through CollectTop and only then filters them, so no
 * window is queried inside the enumeration callback. Where several windows match a caption or an
 * id, Rank decides, and a tie goes to the one enumerated first. Nothing is cached between calls,
 * so a result reflects the windows as they were during that call.
 */
#include "finder.h"

#include <cwctype>

namespace qrldrive {

namespace {

// Bounded so that a hung target cannot hang the driver.
constexpr UINT kSendTimeoutMs = 10000;

std::wstring Lower(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

// Serves both EnumWindows and EnumChildWindows. The parameter must point to a live vector of
// handles, and TRUE keeps the enumeration going.
BOOL CALLBACK CollectTop(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

// Gives 0 for hidden, 1 for visible but disabled and 2 for visible and enabled.
int Rank(HWND hwnd) {
  if (!IsWindowVisible(hwnd)) return 0;
  return IsWindowEnabled(hwnd) ? 2 : 1;
}

bool ParseClassIndex(const std::wstring& selector, std::wstring* cls, int* index) {
  // The last colon splits the selector, and both sides must be non-empty: "Edit:2" gives class
  // "Edit" and index 2.
  const auto colon = selector.rfind(L':');
  if (colon == std::wstring::npos || colon == 0 || colon + 1 == selector.size()) return false;
  for (size_t i = colon + 1; i < selector.size(); ++i)
    if (!std::iswdigit(selector[i])) return false;
  // A space or other punctuation before the colon means a caption, so "Total items:3" is not taken
  // for a class.
  for (size_t i = 0; i < colon; ++i)
    if (!(std::iswalnum(selector[i]) || selector[i] == L'_' || selector[i] == L'.' || selector[i] == L'#'))
      return false;
  *cls = selector.substr(0, colon);
  *index = std::stoi(selector.substr(colon + 1));
  return true;
}

}  // namespace

std::wstring WindowText(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &length)) {
    wchar_t buf[1024];
    const int n = GetWindowTextW(hwnd, buf, 1024);
    return std::wstring(buf, n > 0 ? n : 0);
  }
  // WM_GETTEXT counts the terminator in the buffer size, hence one extra character.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                      kSendTimeoutMs, &copied);
  // The copied count leaves out the terminator: for a length of 5 the buffer holds 6 and is cut
  // back to 5.
  text.resize(copied <= length ? copied : length);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256];
  const int n = GetClassNameW(hwnd, buf, 256);
  return std::wstring(buf, n > 0 ? n : 0);
}

WindowInfo Describe(HWND hwnd) {
  WindowInfo info;
  info.hwnd = hwnd;
  GetWindowThreadProcessId(hwnd, &info.pid);
  info.id = GetDlgCtrlID(hwnd);
  info.cls = ClassOf(hwnd);
  info.text = WindowText(hwnd);
  info.visible = IsWindowVisible(hwnd) != FALSE;
  info.enabled = IsWindowEnabled(hwnd) != FALSE;
  return info;
}

std::wstring StripMnemonic(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&') {
      // A doubled ampersand stands for a literal one, so "Save && E&xit" becomes "Save & Exit".
      if (i + 1 < text.size() && text[i + 1] == L'&') out += L'&';
      ++i;
      if (i < text.size() && text[i] != L'&') out += text[i];
      continue;
    }
    out += text[i];
  }
  return out;
}

bool CaptionMatches(std::wstring_view shown, std::wstring_view wanted) {
  if (shown == wanted) return true;
  if (wanted.find(L'&') != std::wstring_view::npos) return false;
  return StripMnemonic(shown) == wanted;
}

std::vector<WindowInfo> TopLevelWindows(DWORD pid) {
  std::vector<HWND> all;
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&all));
  std::vector<WindowInfo> out;
  for (HWND h : all) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    // Filtering before Describe avoids sending text messages to windows of other processes.
    if (pid != 0 && owner != pid) continue;
    out.push_back(Describe(h));
  }
  return out;
}

HWND FindTopLevel(const WindowQuery& query) {
  std::vector<HWND> all;
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&all));
  HWND best = nullptr;
  int best_rank = -1;
  for (HWND h : all) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (query.pid != 0 && owner != query.pid) continue;
    wchar_t buf[1024];
    const int n = GetWindowTextW(h, buf, 1024);
    const std::wstring caption(buf, n > 0 ? n : 0);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    const bool match = query.prefix ? caption.rfind(query.title, 0) == 0 : caption == query.title;
    if (!match) continue;
    const int rank = Rank(h);
    // Starting from -1 lets a hidden window of rank 0 win when nothing better matches.
    if (rank > best_rank) {
      best = h;
      best_rank = rank;
    }
  }
  return best;
}

std::vector<HWND> Descendants(HWND top) {
  std::vector<HWND> all;
  EnumChildWindows(top, CollectTop, reinterpret_cast<LPARAM>(&all));
  return all;
}

bool IsButtonClass(const std::wstring& cls) { return Lower(cls).find(L"button") != std::wstring::npos; }

bool ClassIs(HWND hwnd, std::wstring_view cls) { return Lower(ClassOf(hwnd)) == Lower(cls); }

// The selector forms are tried in a fixed order, id, then class and index, then caption, and a
// selector that fits an earlier form never falls through to a later one.
HWND FindChild(HWND top, const std::wstring& selector, bool buttons_first) {
  const auto children = Descendants(top);
  if (selector.size() > 1 && selector[0] == L'#' && std::iswdigit(selector[1])) {
    const int id = std::stoi(selector.substr(1));
    HWND best = nullptr;
    for (HWND h : children)
      if (GetDlgCtrlID(h) == id && (best == nullptr || (Rank(h) > Rank(best)))) best = h;
    return best;
  }
  std::wstring cls;
  int index = 0;
  if (ParseClassIndex(selector, &cls, &index)) {
    // The index counts down only on a class match, so "Edit:1" skips the first Edit and returns
    // the second.
    for (HWND h : children)
      if (ClassIs(h, cls) && index-- == 0) return h;
    return nullptr;
  }
  HWND best = nullptr;
  int best_rank = -1;
  for (HWND h : children) {
    if (!CaptionMatches(WindowText(h), selector)) continue;
    // Doubled ranks are 0, 2 or 4, so the bonus of 10 puts even a hidden button above an enabled
    // control of another class.
    int rank = Rank(h) * 2;
    if (buttons_first && IsButtonClass(ClassOf(h))) rank += 10;
    if (rank > best_rank) {
      best = h;
      best_rank = rank;
    }
  }
  return best;
}

}  // namespace qrldrive
