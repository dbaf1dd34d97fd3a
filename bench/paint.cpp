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
// Beside each, "<name>_bare" and "<name>_bare_children_<n>": a plain window of
// the same size, alone and with n plain child windows (as many as the form
// shows), repainted the same way: what the platform takes for that many
// windows without any of the program's painting.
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

// Median, min and max of `repaints` full repaints of `window`, after three
// untimed ones. False when a repaint leaves anything unpainted.
bool TimeRepaints(const char* name, HWND window, int repaints) {
  constexpr UINT kFull = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;
  for (int i = 0; i < 3; ++i) ::RedrawWindow(window, nullptr, nullptr, kFull);
  std::vector<double> ms;
  const double cpuBefore = CpuMs();
  for (int i = 0; i < repaints; ++i) {
    const double start = NowMs();
    ::RedrawWindow(window, nullptr, nullptr, kFull);
    ::GdiFlush();
    ms.push_back(NowMs() - start);
    if (::GetUpdateRect(window, nullptr, FALSE)) {
      std::fprintf(stderr, "%s: the repaint left a region unpainted\n", name);
      return false;
    }
  }
  const double cpu = (CpuMs() - cpuBefore) / repaints;
  std::sort(ms.begin(), ms.end());
  std::printf("%s %.2f %.2f %.2f %.2f\n", name, ms[ms.size() / 2], ms.front(), ms.back(), cpu);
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

// A reference for the platform's share: a plain window of the same outer
// size, and the same with as many plain child windows as `like` shows, all
// painting one solid rectangle each, repainted as the forms are.
LRESULT CALLBACK BarePaint(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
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

bool TimeBareWindows(const char* name, HWND like, int repaints) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BarePaint;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BenchBareWindow";
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  ::RegisterClassW(&wc);
  RECT outer;
  ::GetWindowRect(like, &outer);
  std::vector<HWND> children;
  ::EnumChildWindows(like, CollectWindow, reinterpret_cast<LPARAM>(&children));
  const auto shown = std::count_if(children.begin(), children.end(), [](HWND w) { return ::IsWindowVisible(w); });
  bool ok = true;
  for (const bool withChildren : {false, true}) {
    HWND top = ::CreateWindowExW(0, wc.lpszClassName, L"bare", WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN,
                                 outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    if (withChildren) {
      // Tiles of the client area, one per shown window of the form.
      RECT client;
      ::GetClientRect(top, &client);
      const int columns = 8, rows = static_cast<int>((shown + columns - 1) / columns);
      const int w = client.right / columns, h = rows ? client.bottom / rows : 0;
      for (int i = 0; i < shown; ++i)
        ::CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, (i % columns) * w,
                          (i / columns) * h, w - 2, h - 2, top, nullptr, wc.hInstance, nullptr);
    }
    ::ShowWindow(top, SW_SHOWNOACTIVATE);
    ::UpdateWindow(top);
    Settle(100);
    const std::string label = std::string(name) + (withChildren ? "_bare_children_" + std::to_string(shown) : "_bare");
    ok = TimeRepaints(label.c_str(), top, repaints) && ok;
    ::DestroyWindow(top);
  }
  return ok;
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
  if (state.IdeRootDir.empty() || state.PackageFile.empty()) {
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
    ok = TimeRepaints(pageNames[page], wizard.Handle(), repaints);
  }
  wizard.PgCtrl->SetActivePageIndex(0);
  Settle(100);
  if (ok) ok = TimeBareWindows("wizard", wizard.Handle(), repaints);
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
  if (ok) ok = TimeRepaints("folder_dialog", folder.Handle(), repaints);
  if (ok) ok = TimeBareWindows("folder_dialog", folder.Handle(), repaints);
  if (ok && detail) PrintWindowTimes("folder_dialog", folder.Handle(), repaints);
  folder.Hide();

  // Closing without the question removes the work folder.
  state.SkipQuitConfirm = true;
  wizard.Close();
  Settle(50);
  return ok ? 0 : 1;
}
