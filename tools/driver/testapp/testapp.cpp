// A small window with the kinds of controls the setup shows (buttons, an
// owner-drawn button, a check box, a memo, a check list and a modal question),
// whose reactions show in a status line, so that tests can prove the driver.
#include <windows.h>

#include <string>

namespace {

// These ids start at 100 to stay clear of IDOK and IDCANCEL, which OnCommand handles in the same
// switch.
enum : int {
  kStatus = 100,
  kAlterar = 101,
  kConcordo = 102,
  kMemo = 103,
  kList = 104,
  kBitmap = 105,
  kAbrir = 106,
  kSair = 107,
};

// Check list item states, kept in the item data as the setup's list does.
enum : LPARAM { kUnchecked = 0, kChecked = 1, kGrayed = 2 };

// Painted marks, at fixed client positions, for screenshot tests.
constexpr RECT kRedMark{400, 10, 440, 50};
// The right edge of a RECT is exclusive, so blue begins at x 440, exactly where red ends.
constexpr RECT kBlueMark{440, 10, 480, 50};
// A text painted by the window itself, as the setup's labels are.
constexpr wchar_t kPaintedTitle[] = L"Título pintado\r\nsegunda linha";
constexpr RECT kTitleRect{250, 60, 490, 100};

// Filled in by wWinMain; g_main must be set before Add runs, because Add uses it as the parent.
HWND g_main, g_status, g_list;
// Running counts make two equal clicks show different status texts, so a lost or doubled click can
// be noticed.
int g_ok_count, g_bitmap_count;
// The list box's own procedure, to which ListProc hands on each message.
WNDPROC g_list_proc;

void SetStatus(const std::wstring& text) { SetWindowTextW(g_status, text.c_str()); }

HWND Add(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h, int id) {
  // For a child window the menu argument carries the control id.
  HWND hwnd = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, g_main,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return hwnd;
}

// A click on an item's box cycles it: checked, unchecked, grayed, checked.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN) {
    const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lp);
    const int index = LOWORD(hit);
    if (HIWORD(hit) == 0) {
      RECT r{};
      SendMessageW(hwnd, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
      // Mouse coordinates are signed 16-bit values, so the cast keeps a negative x negative.
      const int x = static_cast<short>(LOWORD(lp));
      // The box zone is as wide as the item is high: with 16-pixel items it is the first 16
      // pixels.
      if (x < r.left + (r.bottom - r.top)) {
        const LPARAM state = SendMessageW(hwnd, LB_GETITEMDATA, index, 0);
        const LPARAM next = state == kChecked ? kUnchecked : state == kUnchecked ? kGrayed : kChecked;
        SendMessageW(hwnd, LB_SETITEMDATA, index, next);
        // Changing item data does not repaint the item. The background need not be erased, because
        // DrawItem fills the whole rectangle.
        InvalidateRect(hwnd, &r, FALSE);
      }
    }
  }
  // The click still reaches the list box, so selection and focus work as usual.
  return CallWindowProcW(g_list_proc, hwnd, msg, wp, lp);
}

// Paints both owner-drawn controls, told apart by control id: the bitmap button with its pressed
// look, and one list item per call.
void DrawItem(const DRAWITEMSTRUCT* d) {
  if (d->CtlID == kBitmap) {
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(d->hDC, const_cast<RECT*>(&d->rcItem), (d->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT);
    RECT r = d->rcItem;
    SetBkMode(d->hDC, TRANSPARENT);
    DrawTextW(d->hDC, L"&Bitmap", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // An item id of -1 means there is no item to draw, as in an empty list.
  if (d->CtlID != kList || d->itemID == static_cast<UINT>(-1)) return;
  FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_WINDOW));
  const int h = d->rcItem.bottom - d->rcItem.top;
  // A square inset by one pixel: for an item 16 high at 0,0 it runs from 1 to 15 both ways.
  RECT box{d->rcItem.left + 1, d->rcItem.top + 1, d->rcItem.left + h - 1, d->rcItem.bottom - 1};
  UINT state = DFCS_BUTTONCHECK;
  if (d->itemData == kChecked) state |= DFCS_CHECKED;
  // Grayed replaces the plain check box style instead of adding to it.
  if (d->itemData == kGrayed) state = DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE;
  DrawFrameControl(d->hDC, &box, DFC_BUTTON, state);
  wchar_t text[256];
  const LRESULT n = SendMessageW(d->hwndItem, LB_GETTEXT, d->itemID, reinterpret_cast<LPARAM>(text));
  RECT tr = d->rcItem;
  tr.left += h + 4;
  SetBkMode(d->hDC, TRANSPARENT);
  DrawTextW(d->hDC, text, static_cast<int>(n), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      SetStatus(L"OK " + std::to_wstring(++g_ok_count));
      break;
    case IDCANCEL:
      SetStatus(L"Cancelar");
      break;
    case kAlterar:
      SetStatus(L"Alterar");
      break;
    case kConcordo:
      if (code == BN_CLICKED) {
        // An automatic check box changes its state before it notifies the parent, so this reads
        // the new state and the button follows it.
        const bool on = SendMessageW(GetDlgItem(g_main, kConcordo), BM_GETCHECK, 0, 0) == BST_CHECKED;
        EnableWindow(GetDlgItem(g_main, kAlterar), on);
      }
      break;
    case kBitmap:
      SetStatus(L"Bitmap " + std::to_wstring(++g_bitmap_count));
      break;
    case kAbrir: {
      // The message box runs its own message loop and disables the main window, so the status
      // changes only after the question is answered.
      const int answer = MessageBoxW(g_main, L"Deseja continuar?", L"Confirmação", MB_YESNO | MB_ICONQUESTION);
      SetStatus(answer == IDYES ? L"Sim" : L"Não");
      break;
    }
    case kSair:
      // Destroying the window leads to WM_DESTROY, which posts the quit message that ends the loop
      // in wWinMain.
      DestroyWindow(g_main);
      break;
  }
}

// Answers the driver's question for texts without a window: the painted
// title, and the status line by a component name.
bool AnswerQuery(WPARAM wp, LPARAM lp) {
  wchar_t name[256];
  // An atom that cannot be read gives length 0 and counts as an unknown name.
  if (GlobalGetAtomNameW(static_cast<ATOM>(lp), name, 256) == 0) return false;
  std::wstring text;
  if (std::wstring(name) == L"LabTitulo") {
    text = kPaintedTitle;
  } else if (std::wstring(name) == L"LabStatus") {
    wchar_t buf[256];
    // The argument is evaluated before assign reads the buffer, so the text is in place by then.
    text.assign(buf, GetWindowTextW(g_status, buf, 256));
  } else {
    return false;
  }
  // The tag must equal the one the asking side checks, and the size is in bytes without a
  // terminator: 6 characters give 12.
  COPYDATASTRUCT data{0x51524C31, static_cast<DWORD>(text.size() * sizeof(wchar_t)), text.data()};
  // Sending, not posting, keeps the local text alive until the receiver has handled it, and
  // delivers the reply before the query returns 1.
  SendMessageW(reinterpret_cast<HWND>(wp), WM_COPYDATA, reinterpret_cast<WPARAM>(g_main),
               reinterpret_cast<LPARAM>(&data));
  return true;
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  static const UINT query = RegisterWindowMessageW(L"QrlDriveQuery");
  // A registered message gets its number at run time, so it cannot be a case label and is tested
  // before the switch.
  if (msg == query) return AnswerQuery(wp, lp) ? 1 : 0;
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_MEASUREITEM:
      // The list box asks for its item height while it is being created, before g_list is set.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 16;
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
      FillRect(dc, &kRedMark, red);
      FillRect(dc, &kBlueMark, blue);
      DeleteObject(red);
      DeleteObject(blue);
      // DrawTextW takes a rectangle it may change, so it gets a copy of the constant.
      RECT title = kTitleRect;
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, kPaintedTitle, -1, &title, DT_LEFT);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = L"QrlDriveTestApp";
  RegisterClassW(&wc);
  RECT frame{0, 0, 500, 300};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  // Grows the frame so that the client area is 500 by 300, which the fixed positions of controls
  // and marks rely on. The left and top may become negative, so the size is taken from
  // differences.
  AdjustWindowRect(&frame, style, FALSE);
  g_main = CreateWindowExW(WS_EX_CONTROLPARENT, wc.lpszClassName, L"Teste do Condutor Ação", style, 40, 40,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  // Controls are created in tab order, since dialog navigation follows the order of the child
  // windows.
  g_status = Add(L"STATIC", L"pronto", 0, 10, 10, 300, 16, kStatus);
  Add(L"BUTTON", L"&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 260, 85, 23, IDOK);
  Add(L"BUTTON", L"&Cancelar", WS_TABSTOP, 105, 260, 85, 23, IDCANCEL);
  Add(L"BUTTON", L"A&lterar...", WS_TABSTOP | WS_DISABLED, 200, 260, 85, 23, kAlterar);
  Add(L"BUTTON", L"&Bitmap", WS_TABSTOP | BS_OWNERDRAW, 295, 260, 85, 23, kBitmap);
  Add(L"BUTTON", L"A&brir...", WS_TABSTOP, 390, 260, 85, 23, kAbrir);
  Add(L"BUTTON", L"&Sair", WS_TABSTOP, 390, 230, 85, 23, kSair);
  Add(L"BUTTON", L"Concor&do", WS_TABSTOP | BS_AUTOCHECKBOX, 10, 36, 200, 17, kConcordo);
  Add(L"EDIT", L"linha um\r\nlinha dois çã", WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 10,
      60, 200, 60, kMemo);
  g_list = Add(L"LISTBOX", L"",
               WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT | LBS_NOTIFY,
               10, 130, 200, 90, kList);
  for (const wchar_t* name : {L"TQzPanel", L"TQzDriveBox", L"TQzMsgDlg", L"TQzRegManager", L"TQzLibFunctions",
                              L"TQzFileFinder", L"TQzDirectoryBox", L"TQzSkinPlus"}) {
    const LRESULT i = SendMessageW(g_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The list is sorted, so the state goes to the index just returned: "TQzDriveBox" lands at 0,
    // ahead of "TQzPanel", whose data moves along with it.
    SendMessageW(g_list, LB_SETITEMDATA, i, kChecked);
  }
  g_list_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(g_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
  ShowWindow(g_main, show);
  UpdateWindow(g_main);

  MSG msg;
  // GetMessageW returns 0 on quit and -1 on error, and both end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Ctrl+Tab shows in the status line, so tests see the modifier arrive.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
      // Caught ahead of IsDialogMessageW, which handles Tab as keyboard navigation.
      SetStatus(L"Ctrl+Tab");
      continue;
    }
    // Gives the plain window dialog keys: Tab moves the focus, Enter presses the default button,
    // Esc sends IDCANCEL and mnemonics work. Messages it has handled must not be dispatched again.
    if (IsDialogMessageW(g_main, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
