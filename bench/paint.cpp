// Full repaints of the wizard and of the folder dialog, timed in the process
// that owns them (RedrawWindow paints synchronously only there). The forms
// are created as the setup's entry creates them, so this program must carry
// a payload like the setup (scripts/bench.sh packs it with the demo's) and
// the demo's IDE must be seeded, or the wizard's start checks would stop it.
// Prints, in milliseconds, "name median min max cpu" for each wizard page
// and for the folder dialog (cpu: this process's processor time per repaint,
// averaged over the series), "skin program|added|none", and, once, how long the
// creation of each form and the wizard's first showing took
// ("create_<form> ms", "handle_wizard ms" for making the wizard's windows,
// "show_host ms" for the host form's showing and what its activation sets
// off, "show_wizard ms"): the in-process share of the start-up.
//
//   bench_paint.exe REPAINTS [--add-skin] [--detail]
// --detail: also each window of every wizard page and of the folder dialog
// repainted alone ("window <name> <class> median"), slowest first:
// where a full repaint's time goes.
// Beside each, "<name>_plain median min max cpu n": a plain copy of the same
// n windows (the form and every window it shows, same sizes, places and
// frames, each filling its area once), repainted the same way in alternating
// blocks: what the platform takes for those windows without any of the
// program's painting.
// --add-skin: when the host form holds no skin manager, one with its default
// settings is put on it before the other forms are created, as the host form
// of the finished program holds one.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/win_control.h"

#include "bench_support.h"
#include "components/lib_functions.h"
#include "setup/frm_encerrar.h"
#include "setup/frm_fundo.h"
#include "setup/frm_main.h"
#include "setup/frm_sel_dir.h"
#include "setup/setup_classes.h"
#include "session/setup_state.h"
#include "skin/hook_window_proc.h"
#include "skin/skin_plus.h"
#include "ui/application.h"

namespace {

using qrl::bench::NowMs;
// Read over a whole series of repaints: on a loaded machine it shows the
// painting's own cost without the waits for a processor.
using qrl::bench::CpuMs;

// Lets pending messages (activation, the skin's set-up, first paints) run.
void Settle(int ms) {
  const double end = NowMs() + ms;
  while (NowMs() < end) {
    qrl::ui::GetApplication().ProcessMessages();
    ::Sleep(5);
  }
}

constexpr UINT kFullRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Repaint times of one window, gathered over several blocks.
struct Series {
  std::vector<double> ms;
  double cpu = 0;  // processor time over every repaint of the series
  void Print(const std::string& name, const std::string& extra = {}) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%s %.2f %.2f %.2f %.2f%s\n", name.c_str(), sorted[sorted.size() / 2], sorted.front(), sorted.back(),
                cpu / double(sorted.size()), extra.c_str());
  }
};

// `repaints` full repaints of `window` added to `series`. False when a
// repaint leaves anything unpainted.
bool TimeRepaints(const std::string& name, HWND window, int repaints, Series& series) {
  const double cpuBefore = CpuMs();
  for (int i = 0; i < repaints; ++i) {
    const double start = NowMs();
    ::RedrawWindow(window, nullptr, nullptr, kFullRepaint);
    ::GdiFlush();
    series.ms.push_back(NowMs() - start);
    if (::GetUpdateRect(window, nullptr, FALSE)) {
      std::fprintf(stderr, "%s: the repaint left a region unpainted\n", name.c_str());
      return false;
    }
  }
  series.cpu += CpuMs() - cpuBefore;
  return true;
}

struct WindowTime {
  std::string name;
  double median;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

// Each window of `top` (itself included) invalidated and painted alone.
void PrintWindowTimes(const char* prefix, HWND top, int repaints) {
  std::vector<HWND> windows{top};
  ::EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&windows));
  std::vector<WindowTime> times;
  double total = 0;
  for (HWND window : windows) {
    if (!::IsWindowVisible(window)) continue;
    std::vector<double> ms;
    for (int i = 0; i < repaints; ++i) {
      const double start = NowMs();
      ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      ::GdiFlush();
      ms.push_back(NowMs() - start);
    }
    std::sort(ms.begin(), ms.end());
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof className);
    std::string name = "-";
    if (auto* control = qrl::ui::WinControl::FromHandle(window); control && !control->Name().empty())
      name.assign(control->Name().begin(), control->Name().end());  // ASCII names
    times.push_back({name + " " + className, ms[ms.size() / 2]});
    total += ms[ms.size() / 2];
  }
  std::sort(times.begin(), times.end(), [](auto& a, auto& b) { return a.median > b.median; });
  std::printf("%s_windows %zu sum_of_medians %.2f\n", prefix, times.size(), total);
  for (const auto& t : times) std::printf("window %s %s %.2f\n", prefix, t.name.c_str(), t.median);
}

// The platform's share: a plain copy of a form's window tree. Every window
// the form shows, down to the controls of the current page, is copied as a
// plain window of the same size, position, frame and clipping, which fills
// its client area once per paint; graphic controls (labels, bevels, images)
// are no windows and have no copy. What the program paints beyond that is its
// own.
LRESULT CALLBACK PlainPaint(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT r;
    ::GetClientRect(window, &r);
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::EndPaint(window, &ps);
    return 0;
  }
  return ::DefWindowProcW(window, msg, wp, lp);
}

const wchar_t* PlainClass() {
  static const wchar_t* name = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainPaint;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"BenchPlainWindow";
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    ::RegisterClassW(&wc);
    return wc.lpszClassName;
  }();
  return name;
}

constexpr LONG kFrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr LONG kFrameExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;

// Copies the shown children of `real` under `copy`, keeping their order;
// returns how many windows were made.
int CopyChildren(HWND real, HWND copy) {
  int made = 0;
  for (HWND child = ::GetWindow(real, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND_DESKTOP, real, reinterpret_cast<POINT*>(&r), 2);
    const LONG style = (::GetWindowLongW(child, GWL_STYLE) & kFrameStyles) | WS_CHILD | WS_VISIBLE;
    const LONG exStyle = ::GetWindowLongW(child, GWL_EXSTYLE) & kFrameExStyles;
    HWND plain = ::CreateWindowExW(exStyle, PlainClass(), L"", style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, copy, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!plain) continue;
    // The real siblings come top first: each copy goes below those made before.
    ::SetWindowPos(plain, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    made += 1 + CopyChildren(child, plain);
  }
  return made;
}

// A hidden plain copy of the top-level window `real` and its shown children,
// over the same place on the screen; `windows` counts them all.
HWND MakePlainCopy(HWND real, int& windows) {
  RECT outer;
  ::GetWindowRect(real, &outer);
  const LONG style = (::GetWindowLongW(real, GWL_STYLE) & (kFrameStyles | WS_CAPTION | WS_SYSMENU)) | WS_POPUP;
  const LONG exStyle = ::GetWindowLongW(real, GWL_EXSTYLE) & kFrameExStyles;
  HWND copy = ::CreateWindowExW(exStyle, PlainClass(), L"plain", style, outer.left, outer.top,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  windows = copy ? 1 + CopyChildren(real, copy) : 0;
  return copy;
}

// `repaints` full repaints of `real` and as many of its plain copy, in
// alternating blocks so that both share the machine's load: the copy is
// shown over the real window for its blocks and hidden for the real one's.
// Prints "<name> ..." and "<name>_plain ... <windows>".
bool TimeBesidePlain(const std::string& name, HWND real, int repaints) {
  int windows = 0;
  HWND copy = MakePlainCopy(real, windows);
  if (!copy) return false;
  constexpr int kBlocks = 5;
  Series own, plain;
  bool ok = true;
  for (int block = 0; block < kBlocks && ok; ++block) {
    const int count = repaints / kBlocks + (block < repaints % kBlocks ? 1 : 0);
    ::ShowWindow(copy, SW_HIDE);
    Settle(50);
    for (int i = 0; i < 3 && block == 0; ++i) ::RedrawWindow(real, nullptr, nullptr, kFullRepaint);
    ok = TimeRepaints(name, real, count, own);
    ::SetWindowPos(copy, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Settle(50);
    for (int i = 0; i < 3 && block == 0; ++i) ::RedrawWindow(copy, nullptr, nullptr, kFullRepaint);
    ok = ok && TimeRepaints(name + "_plain", copy, count, plain);
  }
  ::DestroyWindow(copy);
  Settle(50);
  if (!ok) return false;
  own.Print(name);
  plain.Print(name + "_plain", " " + std::to_string(windows));
  return true;
}

qrl::TQzSkinPlus* FindSkin(qrl::ui::Component& owner) {
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* skin = dynamic_cast<qrl::TQzSkinPlus*>(owner.Components(i))) return skin;
  return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_paint REPAINTS [--add-skin]\n");
    return 2;
  }
  const int repaints = qrl::bench::CountArgument(argv[1]);
  bool addSkin = false, detail = false;
  for (int i = 2; i < argc; ++i) {
    addSkin = addSkin || std::wstring(argv[i]) == L"--add-skin";
    detail = detail || std::wstring(argv[i]) == L"--detail";
  }

  qrl::UseLocaleTextFunctions();
  qrl::ui::Application& app = qrl::ui::GetApplication();
  // No box may wait for a person here.
  app.ShowErrorBox = [](const std::wstring& text, const std::wstring&) {
    std::fwprintf(stderr, L"error box: %ls\n", text.c_str());
    std::exit(1);
  };
  app.SetMainFormOnTaskBar(true);
  double mark = NowMs();
  auto lap = [&mark](const char* name) {
    const double now = NowMs();
    std::printf("%s %.1f\n", name, now - mark);
    mark = now;
  };
  qrl::RegisterSetupClasses();
  qrl::TFrmFundo* fundo = app.CreateForm<qrl::TFrmFundo>();
  lap("create_fundo");
  const char* skinNote = "program";
  if (!FindSkin(*fundo)) {
    skinNote = "none";
    if (addSkin) {
      auto* skin = new qrl::TQzSkinPlus(fundo);
      skin->Loaded();
      skinNote = "added";
    }
  }
  // The host form's timer would show the wizard modally: the forms are
  // shown here instead.
  fundo->Timer1->SetEnabled(false);
  mark = NowMs();
  qrl::FrmMain = app.CreateForm<qrl::TFrmMain>();
  lap("create_main");
  // As the setup's entry does: the wizard's windows made at once.
  qrl::FrmMain->HandleNeeded();
  lap("handle_wizard");
  qrl::FrmEncerrar = app.CreateForm<qrl::TFrmEncerrar>();
  lap("create_encerrar");
  qrl::FrmSelDir = app.CreateForm<qrl::TFrmSelDir>();
  lap("create_sel_dir");

  qrl::SetupState& state = qrl::GetSetupState();
  if (state.IdeRootDir.empty() || state.Package.file.empty()) {
    std::fprintf(stderr, "no payload or no IDE: pack this program and seed the IDE first\n");
    return 1;
  }
  // The host form shown as the message loop shows it, and what its first
  // activation sets off (the skin's set-up of the forms made so far).
  mark = NowMs();
  fundo->Show();
  app.ProcessMessages();
  lap("show_host");
  qrl::TFrmMain& wizard = *qrl::FrmMain;
  // Shown and painted once, as the modal loop would paint it first.
  mark = NowMs();
  wizard.Show();
  ::UpdateWindow(wizard.Handle());
  lap("show_wizard");
  Settle(300);
  const bool hooked = qrl::THookWindowProc::IsHooked(*wizard.BtnAvancar);
  std::printf("skin %s hooked %s\n", skinNote, hooked ? "yes" : "no");

  bool ok = true;
  const char* pageNames[] = {"wizard_page0", "wizard_page1", "wizard_page2", "wizard_page3",
                             "wizard_page4"};
  for (int page = 0; page < 5 && ok; ++page) {
    wizard.PgCtrl->SetActivePageIndex(page);
    Settle(100);
    ok = TimeBesidePlain(pageNames[page], wizard.Handle(), repaints);
  }
  for (int page = 0; page < 5 && ok && detail; ++page) {
    wizard.PgCtrl->SetActivePageIndex(page);
    Settle(100);
    PrintWindowTimes(pageNames[page], wizard.Handle(), repaints);
  }
  wizard.PgCtrl->SetActivePageIndex(0);

  qrl::TFrmSelDir& folder = *qrl::FrmSelDir;
  folder.Prepare(state.InstallDir);
  folder.Show();
  Settle(300);
  if (ok) ok = TimeBesidePlain("folder_dialog", folder.Handle(), repaints);
  if (ok && detail) PrintWindowTimes("folder_dialog", folder.Handle(), repaints);
  folder.Hide();

  // Closing without the question removes the work folder.
  state.SkipQuitConfirm = true;
  wizard.Close();
  Settle(50);
  return ok ? 0 : 1;
}
