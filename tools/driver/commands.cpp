/*
 * Turns one command line into an action on another program's windows and an exit code. RunCommand
 * lets ParseOptions split the words into options and the rest, then a Runner checks the argument
 * count, finds the window or control and acts on it or prints what it reads. Conditions go through
 * Poll, and messages sent from here go through Ask, so that a hung program cannot block the driver
 * for good. Errors travel as a thrown Failure, which ParseOptions and RunCommand turn into a
 * printed message and an exit code.
 */
#include "commands.h"

#include "input.h"
#include "output.h"
#include "query.h"
#include "screenshot.h"

#include <richedit.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <exception>
#include <functional>

namespace qrldrive {

namespace {

// Pause between two tries of Poll, and so roughly how late a change in the program can be noticed.
constexpr DWORD kPollMs = 50;
// A query waits this long for its answer; a program that does not answer it
// on a loaded machine within that time is taken as hung.
constexpr UINT kSendTimeoutMs = 10000;

// Thrown to end a command from any depth, also out of a condition that Poll is running. It does
// not derive from std::exception, so it needs a catch clause of its own.
struct Failure {
  int code;
  std::wstring message;
};

// Being noreturn, it can end a function that must return a value, as at the end of Runner::Run.
[[noreturn]] void Fail(int code, const std::wstring& message) { throw Failure{code, message}; }

// Calls `done` until it returns true or the time limit has passed; it always
// runs at least once.
bool Poll(double timeout_s, const std::function<bool()>& done) {
  // The limit is tested only after a failed try, so the last try may start a little late: with
  // 0.12 s the tries come at about 0, 50, 100 and 150 ms. A limit of 0 means one try.
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout_s * 1000.0);
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(kPollMs);
  }
}

std::wstring Hex(HWND h) {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)));
  return buf;
}

std::wstring Seconds(double s) {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%g s", s);
  return buf;
}

// Keeps a text within one line and one tab-separated column of the output: line feeds and tabs
// become the two visible characters \n and \t, and carriage returns are dropped.
std::wstring OneLine(std::wstring text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    if (c == L'\n') out += L"\\n";
    else if (c == L'\t') out += L"\\t";
    else out += c;
  }
  return out;
}

// Turns CR LF line ends into plain LF, so that a wanted text is compared without regard to
// carriage returns.
std::wstring WithoutCr(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != L'\r') out += c;
  return out;
}

// Sends a message and returns its result. A timeout or a failed send throws, which also ends a
// surrounding Poll at once instead of leading to another try. Pointers in `lp` work across
// processes only for messages the system marshals, such as the standard list box ones;
// SelectionBold shows the other case.
LRESULT Ask(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_NORMAL, kSendTimeoutMs, &result))
    Fail(kNotMet, L"the window does not answer");
  return static_cast<LRESULT>(result);
}

std::wstring Describe(const WindowQuery& q) {
  std::wstring d = q.prefix ? L"window whose caption starts with \"" + q.title + L"\""
                            : L"window captioned \"" + q.title + L"\"";
  if (q.pid != 0) d += L" in process " + std::to_wstring(q.pid);
  return d;
}

// Runs one command on its own copies of the options and words. args_[0] is the command itself, so
// its first argument is args_[1].
class Runner {
 public:
  Runner(const Options& o, std::vector<std::wstring> args) : o_(o), args_(std::move(args)) {}

  // In each `return Expect(n), ...` the comma operator runs the count check first. Expect throws
  // on a wrong count, so args_[1] and later words are read only when they exist.
  int Run() {
    if (args_.empty()) Fail(kUsage, L"no command");
    const std::wstring cmd = args_[0];
    if (cmd == L"list") return Expect(0), List();
    if (cmd == L"wait") return Expect(0), Wait();
    if (cmd == L"wait-gone") return Expect(0), WaitGone();
    if (cmd == L"caption") return Expect(0), PrintLine(WindowText(Top())), kOk;
    if (cmd == L"children") return Expect(0), Children();
    if (cmd == L"press") return Expect(1), Press(args_[1]);
    if (cmd == L"check" || cmd == L"uncheck") return Expect(1), Check(args_[1], cmd == L"check");
    if (cmd == L"state") return Expect(1), State(args_[1]);
    if (cmd == L"wait-state") return Expect(2), WaitState(args_[1], args_[2]);
    if (cmd == L"text") return Expect(1), Text(args_[1]);
    if (cmd == L"wait-text") return Expect(2), WaitText(args_[1], args_[2]);
    if (cmd == L"items") return Expect(1), Items(args_[1]);
    if (cmd == L"label") return Expect(1), Label(args_[1]);
    if (cmd == L"bold-text") return Expect(2), BoldText(args_[1], args_[2]);
    if (cmd == L"wait-label") return Expect(2), WaitLabel(args_[1], args_[2]);
    if (cmd == L"click-item") {
      if (args_.size() != 3 && args_.size() != 4) Fail(kUsage, L"click-item takes LIST ITEM [box|text]");
      return ClickItem(args_[1], args_[2], args_.size() == 4 ? args_[3] : L"box");
    }
    if (cmd == L"wait-item") return Expect(3), WaitItem(args_[1], args_[2], args_[3]);
    if (cmd == L"key") return Expect(1), Key(args_[1]);
    if (cmd == L"screenshot") return Expect(1), Screenshot(args_[1]);
    Fail(kUsage, L"unknown command: " + cmd);
  }

 private:
  void Expect(size_t n) {
    if (args_.size() != n + 1)
      Fail(kUsage, args_[0] + L" takes " + std::to_wstring(n) + L" argument(s)");
  }

  // Waits for the window the options describe and never returns null: a missing window option is a
  // usage error, and running out of time is a condition not met.
  HWND Top() {
    if (!o_.has_window) Fail(kUsage, args_[0] + L" needs a window: -w CAPTION or -W PREFIX");
    HWND found = nullptr;
    if (!Poll(o_.timeout_s, [&] { return (found = FindTopLevel(o_.window)) != nullptr; }))
      Fail(kNotMet, L"no " + Describe(o_.window) + L" within " + Seconds(o_.timeout_s));
    return found;
  }

  // Finds a control, waiting up to the time limit for it after Top has had its own wait, so the
  // whole call can take about twice the limit.
  HWND Child(const std::wstring& selector, bool buttons_first) {
    HWND top = Top();
    HWND found = nullptr;
    Poll(o_.timeout_s, [&] {
      // The window may be closed and opened again during the wait. A stale handle is looked up
      // anew, and while there is no window the try just fails.
      if (!IsWindow(top)) top = FindTopLevel(o_.window);
      return top != nullptr && (found = FindChild(top, selector, buttons_first)) != nullptr;
    });
    if (found == nullptr) Fail(kNotMet, L"no control \"" + selector + L"\" in the " + Describe(o_.window));
    return found;
  }

  // Prints what is there now without waiting; no match gives no output and still kOk. With a
  // window option, the caption and the process are both checked in the loop.
  int List() {
    for (const auto& w : TopLevelWindows(o_.has_window ? 0 : o_.window.pid)) {
      if (o_.has_window) {
        // rfind with position 0 can match only at the start, which makes it a prefix test: "Set"
        // fits "Setup" but not "Reset".
        const bool match = o_.window.prefix ? w.text.rfind(o_.window.title, 0) == 0 : w.text == o_.window.title;
        if (!match || (o_.window.pid != 0 && w.pid != o_.window.pid)) continue;
      }
      PrintLine(Hex(w.hwnd) + L"\t" + std::to_wstring(w.pid) + L"\t" + (w.visible ? L"visible" : L"hidden") +
                L"\t" + (w.enabled ? L"enabled" : L"disabled") + L"\t" + w.cls + L"\t" + OneLine(w.text));
    }
    return kOk;
  }

  int Wait() {
    HWND h = Top();
    PrintLine(Hex(h) + L"\t" + WindowText(h));
    return kOk;
  }

  // Looks the window up afresh on each try. A hidden window counts as gone, and so does one that
  // was never there, so this can succeed at once.
  int WaitGone() {
    if (!o_.has_window) Fail(kUsage, L"wait-gone needs a window: -w CAPTION or -W PREFIX");
    auto gone = [&] {
      HWND h = FindTopLevel(o_.window);
      return h == nullptr || !IsWindowVisible(h);
    };
    if (!Poll(o_.timeout_s, gone))
      Fail(kNotMet, L"the " + Describe(o_.window) + L" is still shown after " + Seconds(o_.timeout_s));
    return kOk;
  }

  // Gives the BM_GETCHECK number, 0 unchecked, 1 checked or 2 indeterminate, or "-" for a class
  // that is not a button.
  std::wstring CheckText(HWND h) {
    if (!IsButtonClass(ClassOf(h))) return L"-";
    return std::to_wstring(Ask(h, BM_GETCHECK));
  }

  int Children() {
    for (HWND h : Descendants(Top())) {
      // The qualified name is needed: the Describe in the unnamed namespace takes a WindowQuery
      // and hides the outer one, which takes a window handle.
      const auto w = qrldrive::Describe(h);
      PrintLine(Hex(h) + L"\t" + std::to_wstring(w.id) + L"\t" + (w.visible ? L"visible" : L"hidden") + L"\t" +
                (w.enabled ? L"enabled" : L"disabled") + L"\tchecked=" + CheckText(h) + L"\t" + w.cls + L"\t" +
                OneLine(w.text));
    }
    return kOk;
  }

  // A person can press only a shown, enabled button: wait for that.
  HWND Usable(const std::wstring& selector) {
    HWND h = Child(selector, true);
    // Finding the control and waiting for it to become usable each get the full time limit.
    if (!Poll(o_.timeout_s, [&] { return IsWindowVisible(h) && IsWindowEnabled(h); }))
      Fail(kNotMet, L"\"" + selector + L"\" is " + (IsWindowVisible(h) ? L"disabled" : L"hidden"));
    return h;
  }

  int Press(const std::wstring& selector) {
    PressButton(Usable(selector), o_.mouse);
    return kOk;
  }

  int Check(const std::wstring& selector, bool checked) {
    if (!SetCheck(Usable(selector), checked, o_.mouse))
      Fail(kNotMet, L"\"" + selector + L"\" did not become " + (checked ? L"checked" : L"unchecked"));
    return kOk;
  }

  // Waits only for the control to exist, then reports its state as it is; WaitState is the command
  // that waits for a state.
  int State(const std::wstring& selector) {
    HWND h = Child(selector, true);
    PrintLine(std::wstring(L"enabled=") + (IsWindowEnabled(h) ? L"1" : L"0") + L" checked=" + CheckText(h) +
              L" visible=" + (IsWindowVisible(h) ? L"1" : L"0"));
    return kOk;
  }

  // GetFocus would see only the driver's own thread, so the focus is read from the thread that
  // owns the control. If that fails, the control counts as not focused.
  bool HasFocus(HWND h) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(h, nullptr), &info) && info.hwndFocus == h;
  }

  int WaitState(const std::wstring& selector, const std::wstring& cond) {
    // The handle is looked up once and every try tests that same window; a control created later
    // under the same selector is not picked up. An unknown state word is reported only after the
    // control was found.
    HWND h = Child(selector, true);
    std::function<bool()> test;
    if (cond == L"enabled") test = [&] { return IsWindowEnabled(h) != FALSE; };
    else if (cond == L"disabled") test = [&] { return IsWindowEnabled(h) == FALSE; };
    else if (cond == L"visible") test = [&] { return IsWindowVisible(h) != FALSE; };
    else if (cond == L"hidden") test = [&] { return IsWindowVisible(h) == FALSE; };
    else if (cond == L"focused") test = [&] { return HasFocus(h); };
    else if (cond == L"checked") test = [&] { return Ask(h, BM_GETCHECK) == BST_CHECKED; };
    else if (cond == L"unchecked") test = [&] { return Ask(h, BM_GETCHECK) == BST_UNCHECKED; };
    else if (cond == L"grayed") test = [&] { return Ask(h, BM_GETCHECK) == BST_INDETERMINATE; };
    else Fail(kUsage, L"unknown state: " + cond);
    if (!Poll(o_.timeout_s, test))
      Fail(kNotMet, L"\"" + selector + L"\" is not " + cond + L" after " + Seconds(o_.timeout_s));
    return kOk;
  }

  int Text(const std::wstring& selector) {
    PrintLine(WithoutCr(WindowText(Child(selector, false))));
    return kOk;
  }

  int WaitText(const std::wstring& selector, const std::wstring& wanted) {
    HWND h = Child(selector, false);
    // Kept outside the lambda so that the failure message can show the text of the last try.
    std::wstring last;
    auto matches = [&] {
      last = WithoutCr(WindowText(h));
      return o_.contains ? last.find(wanted) != std::wstring::npos : last == wanted;
    };
    if (!Poll(o_.timeout_s, matches))
      Fail(kNotMet, L"\"" + selector + L"\" reads \"" + OneLine(last) + L"\", not \"" + wanted + L"\"");
    return kOk;
  }

  // The character format of a rich edit's selection, read in the target
  // process: the message carries a pointer that only means something there.
  bool SelectionBold(HWND h, LRESULT start, LRESULT end, bool* uniform) {
    // EM_GETCHARFORMAT reports on the selection, so the range has to be selected first. This
    // changes the selection in the driven program.
    Ask(h, EM_SETSEL, static_cast<WPARAM>(start), end);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) Fail(kNotMet, L"cannot open the program's process");
    CHARFORMAT2W format{};
    // The control reads the structure's size from cbSize, so it must be set before the structure
    // is copied over.
    format.cbSize = sizeof(format);
    // EM_GETCHARFORMAT lies above WM_USER, where the system does not marshal pointers. The
    // structure is therefore copied into memory of the target process, filled in there and read
    // back.
    void* remote = VirtualAllocEx(process, nullptr, sizeof(format), MEM_COMMIT, PAGE_READWRITE);
    bool ok = remote && WriteProcessMemory(process, remote, &format, sizeof(format), nullptr);
    if (ok) {
      Ask(h, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(remote));
      ok = ReadProcessMemory(process, remote, &format, sizeof(format), nullptr) != FALSE;
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    // Tested only after the remote block and the process handle were released, because Fail
    // throws.
    if (!ok) Fail(kNotMet, L"cannot read the character format");
    *uniform = (format.dwMask & CFM_BOLD) != 0;
    // The control sets CFM_BOLD in the mask only when the whole selection agrees on boldness. A
    // half-bold range thus gives uniform false and the result false.
    return *uniform && (format.dwEffects & CFE_BOLD);
  }

  // The first occurrence of `wanted` in a rich edit is bold, and its text as
  // a whole is not.
  int BoldText(const std::wstring& selector, const std::wstring& wanted) {
    HWND h = Child(selector, false);
    std::wstring why;
    auto bold = [&] {
      // Positions count a line break as one character.
      const std::wstring text = WithoutCr(WindowText(h));
      const size_t at = text.find(wanted);
      // The comma expression stores the reason for the final message and returns false, so that
      // Poll tries again.
      if (at == std::wstring::npos) return why = L"\"" + wanted + L"\" is not in the text", false;
      bool uniform = false;
      // For "a\r\nbc" and the wanted "bc", the text without carriage returns has "bc" at 2, so
      // characters 2 to 4 are selected, the end being exclusive.
      if (!SelectionBold(h, static_cast<LRESULT>(at), static_cast<LRESULT>(at + wanted.size()), &uniform))
        return why = L"\"" + wanted + L"\" is not bold", false;
      // 0 to -1 selects everything. The wanted part is already known to be bold, so a uniform
      // answer can only mean that all of the text is bold.
      SelectionBold(h, 0, -1, &uniform);
      if (uniform) return why = L"the whole text is bold", false;
      return true;
    };
    if (!Poll(o_.timeout_s, bold)) Fail(kNotMet, L"\"" + selector + L"\": " + why);
    // Collapses the selection to the start, so that the text is not left selected after a success.
    Ask(h, EM_SETSEL, 0, 0);
    return kOk;
  }

  // Labels have no window: the form is asked for its component's text.
  bool LabelText(HWND top, const std::wstring& name, std::wstring* text) {
    if (!QueryComponentText(top, name, text)) return false;
    *text = WithoutCr(*text);
    return true;
  }

  int Label(const std::wstring& name) {
    HWND top = Top();
    std::wstring text;
    if (!Poll(o_.timeout_s, [&] { return LabelText(top, name, &text); }))
      Fail(kNotMet, L"the " + Describe(o_.window) + L" does not tell the text of \"" + name + L"\"");
    PrintLine(text);
    return kOk;
  }

  int WaitLabel(const std::wstring& name, const std::wstring& wanted) {
    HWND top = Top();
    std::wstring last;
    // Separates a label with the wrong text from one that never answered. It stays true after the
    // first answer, and `last` then holds the most recent text read.
    bool answered = false;
    auto matches = [&] {
      if (!LabelText(top, name, &last)) return false;
      answered = true;
      return o_.contains ? last.find(wanted) != std::wstring::npos : last == wanted;
    };
    if (!Poll(o_.timeout_s, matches))
      Fail(kNotMet, answered ? L"\"" + name + L"\" reads \"" + OneLine(last) + L"\", not \"" + wanted + L"\""
                             : L"the " + Describe(o_.window) + L" does not tell the text of \"" + name + L"\"");
    return kOk;
  }

  // The messages that do the same job for list boxes and combo boxes, so that the item code is
  // written once. `sel` is 0 for a combo box, whose selection is read with CB_GETCURSEL instead.
  struct ListKind {
    UINT count, textlen, text, data, sel;
    bool combo;
  };

  // The values follow the field order of ListKind. Whatever is not a ComboBox is treated as a list
  // box.
  ListKind KindOf(HWND h) {
    if (ClassIs(h, L"ComboBox")) return {CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETITEMDATA, 0, true};
    return {LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_GETITEMDATA, LB_GETSEL, false};
  }

  // Owner-drawn lists without LBS_HASSTRINGS keep no text, only item data.
  bool HoldsStrings(HWND h, const ListKind& k) {
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    if (k.combo) return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
  }

  std::wstring ItemText(HWND h, const ListKind& k, int i) {
    // For such a list the text message would copy the item's data value instead of a text, so it
    // is not asked.
    if (!HoldsStrings(h, k)) return L"";
    const LRESULT len = Ask(h, k.textlen, i);
    // LB_ERR and CB_ERR are negative, for example when the index is no longer valid.
    if (len < 0) return L"";
    // The extra character is for the terminating null, which the control writes and the returned
    // length leaves out.
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    const LRESULT got = Ask(h, k.text, i, reinterpret_cast<LPARAM>(text.data()));
    // An error or a length outside 0 to len gives an empty text.
    text.resize(got >= 0 && got <= len ? static_cast<size_t>(got) : 0);
    return text;
  }

  int Items(const std::wstring& selector) {
    HWND h = Child(selector, false);
    const ListKind k = KindOf(h);
    // An error gives -1 here, and the loop then prints nothing.
    const LRESULT count = Ask(h, k.count);
    const LRESULT current = k.combo ? Ask(h, CB_GETCURSEL) : -1;
    for (int i = 0; i < count; ++i) {
      // A list box is asked about each item because several can be selected; its error value -1
      // does not count as selected.
      const bool selected = k.combo ? current == i : Ask(h, k.sel, i) > 0;
      // The private message gets the item's index as its wParam. Without --query the column holds
      // "-".
      const std::wstring query = o_.query ? std::to_wstring(Ask(h, o_.query, i)) : L"-";
      PrintLine(std::to_wstring(i) + L"\t" + (selected ? L"1" : L"0") + L"\t" +
                std::to_wstring(static_cast<long long>(Ask(h, k.data, i))) + L"\t" + query + L"\t" +
                OneLine(ItemText(h, k, i)));
    }
    return kOk;
  }

  // Waits until the item whose text is `item` carries `data` (a check
  // list's state: 0 unchecked, 1 checked, 2 grayed).
  int WaitItem(const std::wstring& selector, const std::wstring& item, const std::wstring& data) {
    HWND h = Child(selector, false);
    const ListKind k = KindOf(h);
    std::wstring last = L"no such item";
    auto carries = [&] {
      const LRESULT count = Ask(h, k.count);
      for (int i = 0; i < count; ++i) {
        // The first item with exactly this text decides; later ones with the same text are not
        // looked at.
        if (ItemText(h, k, i) != item) continue;
        last = std::to_wstring(static_cast<long long>(Ask(h, k.data, i)));
        // Compared as decimal text, so "1" fits the value 1 but "01" does not.
        return last == data;
      }
      // The item may have been there in an earlier try, so its old value must not appear in the
      // message.
      last = L"no such item";
      return false;
    };
    if (!Poll(o_.timeout_s, carries))
      Fail(kNotMet, L"item \"" + item + L"\" of \"" + selector + L"\" carries " + last + L", not " + data +
                        L" after " + Seconds(o_.timeout_s));
    return kOk;
  }

  // Waits for the list but not for the item, which is looked up once; WaitItem can be used before
  // it. The first item accepted by CaptionMatches is taken.
  int ClickItem(const std::wstring& selector, const std::wstring& item, const std::wstring& where) {
    if (where != L"box" && where != L"text") Fail(kUsage, L"click-item: where is box or text");
    HWND h = Child(selector, false);
    const ListKind k = KindOf(h);
    if (k.combo) Fail(kUsage, L"click-item works on list boxes");
    int index = -1;
    const LRESULT count = Ask(h, k.count);
    for (int i = 0; i < count && index < 0; ++i)
      if (CaptionMatches(ItemText(h, k, i), item)) index = i;
    if (index < 0) Fail(kNotMet, L"no item \"" + item + L"\" in \"" + selector + L"\"");
    RECT client{}, r{};
    GetClientRect(h, &client);
    Ask(h, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    // Even a partly visible item is scrolled, since the click point could lie outside the list.
    // Scrolling moves the item, so its rectangle is asked again.
    if (r.top < client.top || r.bottom > client.bottom || r.left < client.left || r.right > client.right) {
      Ask(h, LB_SETTOPINDEX, index);  // scroll it into view, as a person would
      Ask(h, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    }
    const int height = r.bottom - r.top;
    // The check box is taken as a square as high as the row, at its left edge. For a row with left
    // 0, top 32 and bottom 48, "box" clicks at (8, 40) and "text" at (22, 40).
    const POINT p{where == L"box" ? r.left + height / 2 : r.left + height + 6, (r.top + r.bottom) / 2};
    ClickAt(h, p);
    return kOk;
  }

  int Key(const std::wstring& key) {
    // Checked before Top, so that a misspelt key fails at once as a usage error instead of waiting
    // for a window.
    if (!IsKnownKey(key)) Fail(kUsage, L"unknown key: " + key);
    std::wstring error;
    if (!PressKey(Top(), key, o_.post, static_cast<DWORD>(o_.timeout_s * 1000.0), &error)) Fail(kNotMet, error);
    return kOk;
  }

  int Screenshot(const std::wstring& path) {
    std::wstring error;
    if (!SaveScreenshot(Top(), path, o_.client, &error)) Fail(kNotMet, error);
    return kOk;
  }

  Options o_;
  std::vector<std::wstring> args_;
};

}  // namespace

// Appends to `rest` without clearing it and writes `out` only on success; after an error `rest`
// may already hold some words. A later option overrides an earlier one and the defaults.
int ParseOptions(const std::vector<std::wstring>& args, const Options& defaults, Options* out,
                 std::vector<std::wstring>* rest) {
  try {
    Options o = defaults;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::wstring& a = args[i];
      // Takes the next word as the option's value. It advances the loop's own index, so the word
      // is not read again as an option or argument.
      auto value = [&]() -> std::wstring {
        if (i + 1 >= args.size()) Fail(kUsage, a + L" needs a value");
        return args[++i];
      };
      if (a == L"-w" || a == L"--window") {
        o.window.title = value();
        o.window.prefix = false;
        o.has_window = true;
      } else if (a == L"-W" || a == L"--window-prefix") {
        o.window.title = value();
        o.window.prefix = true;
        o.has_window = true;
      } else if (a == L"-p" || a == L"--pid") {
        // A value that is not a number becomes 0, which stands for no particular process.
        o.window.pid = static_cast<DWORD>(std::wcstoul(value().c_str(), nullptr, 10));
      } else if (a == L"-t" || a == L"--timeout") {
        o.timeout_s = std::wcstod(value().c_str(), nullptr);
      } else if (a == L"--query") {
        // Base 0 accepts decimal and hexadecimal alike: "0x401" and "1025" give the same message
        // number.
        o.query = static_cast<UINT>(std::wcstoul(value().c_str(), nullptr, 0));
      } else if (a == L"--mouse") {
        o.mouse = true;
      } else if (a == L"--post") {
        o.post = true;
      } else if (a == L"--client") {
        o.client = true;
      } else if (a == L"--contains") {
        o.contains = true;
      } else if (a == L"--") {
        // Everything after "--" is passed on unchanged, which allows arguments that look like
        // options.
        rest->insert(rest->end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
        break;
      } else if (a.size() > 1 && a[0] == L'-' && !std::iswdigit(a[1])) {
        // A lone "-" and words such as "-5" are not options and go to `rest`.
        Fail(kUsage, L"unknown option: " + a);
      } else {
        rest->push_back(a);
      }
    }
    *out = o;
    return kOk;
  } catch (const Failure& f) {
    PrintError(f.message);
    return f.code;
  }
}

int RunCommand(const std::vector<std::wstring>& args, const Options& defaults) {
  Options o;
  // Declared outside the try block because the last handler names the command from it.
  std::vector<std::wstring> rest;
  // ParseOptions has already printed its message, so only the code is passed on.
  if (const int code = ParseOptions(args, defaults, &o, &rest); code != kOk) return code;
  try {
    return Runner(o, rest).Run();
  } catch (const Failure& f) {
    PrintError(f.message);
    return f.code;
  } catch (const std::exception& e) {
    PrintError(L"internal error in " + (rest.empty() ? std::wstring(L"a command") : rest[0]) + L": " +
               FromUtf8(e.what()));
    return kInternal;
  }
}

// Nothing ties this text to the code, so a command added to Runner::Run or an option added to
// ParseOptions needs its line here too.
const wchar_t* UsageText() {
  return LR"(usage: qrldrive [OPTIONS] COMMAND [ARGS]
       qrldrive [OPTIONS] script FILE|-      one command per line ('#' starts a comment)
       qrldrive [OPTIONS] serve              commands from standard input, one per line (a line
                                             may start with 0x1D, an id and a blank); each is
                                             answered by its output, then 0x1E, its exit code
                                             and the id; messages are lines starting with 0x1F
window:  -w CAPTION | -W CAPTION-PREFIX  [-p PID]  [-t SECONDS (default 10)]
commands:
  list                         top-level windows: handle, pid, shown, enabled, class, caption
  wait | wait-gone             wait for the window to be shown / to be gone
  caption                      print the window's caption
  children                     its controls: handle, id, shown, enabled, check, class, text
  press CONTROL [--mouse]      press a button (owner-drawn ones by a mouse click)
  check CONTROL | uncheck CONTROL
  state CONTROL                print enabled=, checked=, visible=
  wait-state CONTROL STATE     enabled disabled checked unchecked grayed visible hidden focused
  text CONTROL                 print a control's text (edits and memos too)
  wait-text CONTROL TEXT [--contains]
  bold-text CONTROL TEXT       the first TEXT in a rich edit is bold, the rest of it not all bold
  label NAME                   text of a component without a window (a label), asked of
                               the form through the "QrlDriveQuery" message (see query.h)
  wait-label NAME TEXT [--contains]
  items LIST [--query MSG]     list or combo items: index, selected, data, query, text
  click-item LIST ITEM [box|text]
  wait-item LIST ITEM DATA     until the item whose text is ITEM carries DATA
  key KEY [--post]             Enter Esc Tab Space F4 A..Z 0..9, with Ctrl+ Alt+ Shift+
  screenshot FILE.bmp [--client]   from the screen: the window is raised first
CONTROL: a caption ("&OK" exactly, or "OK" ignoring the '&'), #ID, or CLASS:N (N-th of that class)
exit: 0 done, 1 not met within the time limit, 2 usage)";
}

}  // namespace qrldrive
