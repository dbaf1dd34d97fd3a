/*
 * Turns the control's settings into style bits and messages for a system rich edit window. The
 * settings live in fields, so they can change before a window exists: MakeWindowStyle,
 * ApplyDefaultFormat and ApplyWordWrap put them into a new window, while the setters also change a
 * live one in place. The selection methods keep nothing and ask the window each time. Text sizes
 * come from the scroll ranges: ScrollExtentAt resizes the window for a moment under measuring_,
 * and WndProc keeps those passing sizes from the framework.
 */
#include "ui/controls/rich_edit.h"

#include <richedit.h>

#include <stdexcept>

#include "ui/dll_search.h"

namespace qrl::ui {

namespace {

// Loaded once and kept for the life of the program: windows of its class may
// exist until the very end.
void LoadRichEditLibrary() {
  // A failed load is remembered as well: the static is set once, so each later call throws again
  // without another try.
  static HMODULE module = LoadSystemLibrary(L"msftedit.dll");
  if (!module) throw std::runtime_error("the rich edit library could not be loaded");
}

DWORD ScrollStyleBits(ScrollStyle s) {
  switch (s) {
    case ScrollStyle::Horizontal: return WS_HSCROLL;
    case ScrollStyle::Vertical: return WS_VSCROLL;
    case ScrollStyle::Both: return WS_HSCROLL | WS_VSCROLL;
    case ScrollStyle::None: break;
  }
  return 0;
}

// Rich edit heights are in twips, 1440 to the inch; ours in pixels at the
// font's DPI.
constexpr int kTwipsPerInch = 1440;

}  // namespace

RichEdit::RichEdit(Component* owner) : WinControl(owner) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
}

void RichEdit::MakeWindowStyle(WindowStyle& style) const {
  WinControl::MakeWindowStyle(style);
  style.Style &= ~WS_CLIPCHILDREN;
  style.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ScrollStyleBits(scroll_bars_);
  if (!word_wrap_) style.Style |= ES_AUTOHSCROLL;
  if (read_only_) style.Style |= ES_READONLY;
  if (border_ == EditBorder::Single) style.ExStyle |= WS_EX_CLIENTEDGE;
}

void RichEdit::MakeCreateParams(CreateParams& params) {
  // The class is the library's: loaded when the first window is made.
  LoadRichEditLibrary();
  WinControl::MakeCreateParams(params);
  params.WinClassName = L"RICHEDIT50W";
  params.OwnClass = false;
}

// ENM_CHANGE must be asked for: a rich edit sends no EN_CHANGE by default, and OnChange would stay
// silent. The font, colours and wrap set before the window existed reach it here.
void RichEdit::HandleCreated() {
  ::SendMessageW(handle_, EM_SETEVENTMASK, 0, ENM_CHANGE);
  ::SendMessageW(handle_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(GetColor())));
  ApplyDefaultFormat();
  ApplyWordWrap();
}

// Sends the font twice: as the default for text inserted later, and to all text present. The
// second replaces what SetSelStyle or SetSelColor gave to single selections, so a font change
// resets their formatting.
void RichEdit::ApplyDefaultFormat() {
  if (!handle_) return;
  Font& f = GetFont();
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  // An effect in the mask but not in dwEffects is switched off, so a style that is taken away goes
  // from the text too.
  cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET;
  lstrcpynW(cf.szFaceName, f.GetName().c_str(), LF_FACESIZE);
  // The sign is dropped, as yHeight is a plain size: -16 at 96 DPI gives 16 * 1440 / 96 = 240
  // twips, which is 12 points.
  cf.yHeight = ::MulDiv(f.GetHeight() < 0 ? -f.GetHeight() : f.GetHeight(), kTwipsPerInch, f.PixelsPerInch());
  cf.crTextColor = ColorToRGB(f.GetColor());
  cf.bCharSet = f.GetCharset();
  FontStyles s = f.GetStyle();
  if (s & fsBold) cf.dwEffects |= CFE_BOLD;
  if (s & fsItalic) cf.dwEffects |= CFE_ITALIC;
  if (s & fsUnderline) cf.dwEffects |= CFE_UNDERLINE;
  if (s & fsStrikeOut) cf.dwEffects |= CFE_STRIKEOUT;
  ::SendMessageW(handle_, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  ::SendMessageW(handle_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
}

void RichEdit::ApplyWordWrap() {
  // Line width 0 wraps at the window's edge; 1 (twip) with no device means no wrap.
  if (handle_) ::SendMessageW(handle_, EM_SETTARGETDEVICE, 0, word_wrap_ ? 0 : 1);
}

void RichEdit::ColorChanged() {
  WinControl::ColorChanged();
  if (handle_) ::SendMessageW(handle_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(GetColor())));
}

void RichEdit::FontChanged() {
  WinControl::FontChanged();
  ApplyDefaultFormat();
}

void RichEdit::SetReadOnly(bool v) {
  if (v == read_only_) return;
  read_only_ = v;
  if (handle_) ::SendMessageW(handle_, EM_SETREADONLY, v, 0);
}

void RichEdit::SetWordWrap(bool v) {
  if (v == word_wrap_) return;
  word_wrap_ = v;
  if (handle_) {
    LONG_PTR style = ::GetWindowLongPtrW(handle_, GWL_STYLE);
    style = v ? (style & ~static_cast<LONG_PTR>(ES_AUTOHSCROLL)) : (style | ES_AUTOHSCROLL);
    ::SetWindowLongPtrW(handle_, GWL_STYLE, style);
    ApplyWordWrap();
  }
}

void RichEdit::SetScrollBars(ScrollStyle v) {
  if (v == scroll_bars_) return;
  scroll_bars_ = v;
  if (!handle_) return;
  DWORD bits = ScrollStyleBits(v);
  LONG_PTR style = ::GetWindowLongPtrW(handle_, GWL_STYLE);
  // Both bits are cleared first, so that going from Horizontal to Vertical does not leave both on.
  style = (style & ~static_cast<LONG_PTR>(WS_HSCROLL | WS_VSCROLL)) | bits;
  ::SetWindowLongPtrW(handle_, GWL_STYLE, style);
  // The control keeps its own note of its bars and sets their ranges itself.
  ::SendMessageW(handle_, EM_SHOWSCROLLBAR, SB_HORZ, (bits & WS_HSCROLL) != 0);
  ::SendMessageW(handle_, EM_SHOWSCROLLBAR, SB_VERT, (bits & WS_VSCROLL) != 0);
  ::SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RichEdit::SetBorderStyle(EditBorder v) {
  if (v == border_) return;
  border_ = v;
  if (!handle_) return;
  LONG_PTR ex = ::GetWindowLongPtrW(handle_, GWL_EXSTYLE);
  ex = v == EditBorder::Single ? (ex | WS_EX_CLIENTEDGE) : (ex & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
  ::SetWindowLongPtrW(handle_, GWL_EXSTYLE, ex);
  ::SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int RichEdit::SelStart() {
  CHARRANGE cr{};
  ::SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  return cr.cpMin;
}

int RichEdit::SelLength() {
  CHARRANGE cr{};
  ::SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  return cr.cpMax - cr.cpMin;
}

void RichEdit::Select(int start, int length) {
  // The end is exclusive: start 5 and length 3 give {5, 8}. SelectAll's 0 and -1 give {0, -1},
  // which the control takes as the whole text.
  CHARRANGE cr{start, length < 0 ? -1 : start + length};
  ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void RichEdit::SetSelStart(int pos) { Select(pos, 0); }

void RichEdit::SetSelLength(int length) { Select(SelStart(), length); }

std::wstring RichEdit::SelText() {
  int n = SelLength();
  // One more character for the null that EM_GETSELTEXT writes: 3 selected characters need room for
  // 4. The resize below then cuts the string to the count the control reports.
  std::wstring s(static_cast<size_t>(n < 0 ? 0 : n) + 1, L'\0');
  LRESULT got = ::SendMessageW(Handle(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return s;
}

void RichEdit::SetSelText(std::wstring_view text) {
  // A view need not end with a null, which the message relies on; hence the copy.
  std::wstring t(text);
  ::SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t.c_str()));
}

TextAttributes RichEdit::SelAttributes() {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  ::SendMessageW(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  TextAttributes a;
  if (cf.dwEffects & CFE_BOLD) a.Style |= fsBold;
  if (cf.dwEffects & CFE_ITALIC) a.Style |= fsItalic;
  if (cf.dwEffects & CFE_UNDERLINE) a.Style |= fsUnderline;
  if (cf.dwEffects & CFE_STRIKEOUT) a.Style |= fsStrikeOut;
  // With CFE_AUTOCOLOR the control draws in the system's text colour and crTextColor does not
  // count.
  a.TextColor = (cf.dwEffects & CFE_AUTOCOLOR) ? clWindowText : static_cast<Color>(cf.crTextColor);
  a.Name = cf.szFaceName;
  // The reverse of ApplyDefaultFormat: 240 twips at 96 DPI give -16. The product is widened so
  // that it cannot overflow an int, and the division drops fractions.
  a.Height = -static_cast<int>(static_cast<long long>(cf.yHeight) * GetFont().PixelsPerInch() / kTwipsPerInch);
  return a;
}

void RichEdit::SetSelStyle(FontStyles style) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  if (style & fsBold) cf.dwEffects |= CFE_BOLD;
  if (style & fsItalic) cf.dwEffects |= CFE_ITALIC;
  if (style & fsUnderline) cf.dwEffects |= CFE_UNDERLINE;
  if (style & fsStrikeOut) cf.dwEffects |= CFE_STRIKEOUT;
  ::SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

void RichEdit::SetSelColor(Color color) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = ColorToRGB(color);
  ::SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

int RichEdit::ScrollRangeMax(int bar) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE;
  if (!::GetScrollInfo(Handle(), bar, &si)) return 0;
  return si.nMax;
}

// Sets the bars and the size, reads both ranges, then undoes the size and the bars. measuring_
// must cover all of these steps, since SetScrollBars calls SetWindowPos too and so can send
// WM_WINDOWPOSCHANGED.
SIZE RichEdit::ScrollExtentAt(ScrollStyle bars, int windowWidth, int windowHeight) {
  HWND wnd = Handle();
  RECT r;
  ::GetWindowRect(wnd, &r);
  ScrollStyle before = scroll_bars_;
  constexpr UINT kQuiet = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  measuring_ = true;
  SetScrollBars(bars);
  ::SetWindowPos(wnd, nullptr, 0, 0, windowWidth, windowHeight, kQuiet);
  SIZE s{ScrollRangeMax(SB_HORZ), ScrollRangeMax(SB_VERT)};
  ::SetWindowPos(wnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, kQuiet);
  // Going through None makes the next call do its work: when the bars before equal the measured
  // ones, SetScrollBars would return at once and not set them up again after the measuring.
  SetScrollBars(ScrollStyle::None);
  SetScrollBars(before);
  measuring_ = false;
  ::InvalidateRect(wnd, nullptr, TRUE);
  return s;
}

SIZE RichEdit::TextExtent() { return ScrollExtentAt(ScrollStyle::Both, 1, 1); }

int RichEdit::WrappedTextHeight(int clientWidth) {
  HWND wnd = Handle();
  RECT window{}, client{};
  ::GetWindowRect(wnd, &window);
  ::GetClientRect(wnd, &client);
  // The vertical bar takes its width from the window: the text keeps the
  // client width it will have without it.
  const int frame = (window.right - window.left) - client.right;
  // With no bar showing, a client width of 300, a frame of 4 and a bar of 17 give a window 321
  // wide, so the text wraps at 300. Height 1 makes it overflow downwards, which sets the range.
  return ScrollExtentAt(ScrollStyle::Vertical, clientWidth + frame + ::GetSystemMetrics(SM_CXVSCROLL), 1).cy;
}

void RichEdit::WndProc(Message& msg) {
  if (measuring_ && msg.Msg == WM_WINDOWPOSCHANGED) {
    // A passing size while measuring: the control's bounds stay as they are.
    DefaultHandler(msg);
    return;
  }
  if (msg.Msg == CN_COMMAND && HIWORD(msg.WParam) == EN_CHANGE) {
    if (OnChange) OnChange(this);
    return;
  }
  WinControl::WndProc(msg);
}

}  // namespace qrl::ui
