/*
 * Applies the skin to forms that already exist and to those created later. Loaded and SetActive
 * set up the screen's forms at once through InitAllForms, while Notification puts newly inserted
 * components in two queues: ScreenActiveFormChange empties one for colours and controls,
 * MainWindowHook the other for menus. Both end in the same Init methods, which pass over what
 * carries the skip tag and can run again on a form already set up. The constructor attaches to the
 * screen and the application, and the destructor detaches in reverse order.
 */
#include "skin/skin_plus.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "skin/hook_window_proc.h"
#include "skin/menu_painter.h"
#include "skin/skin_kinds.h"
#include "ui/application.h"
#include "ui/controls/page_control.h"
#include "ui/controls/progress_bar.h"
#include "ui/form.h"
#include "ui/form_reader.h"
#include "ui/menus/menu.h"
#include "ui/screen.h"
#include "ui/win_control.h"

namespace qrl {

namespace {

// A queued component that is (still) a form, or null.
ui::Form* QueuedForm(ui::Component* c) {
  if (c->Destroying()) return nullptr;
  return dynamic_cast<ui::Form*>(c);
}

}  // namespace

TQzSkinPlus::TQzSkinPlus(ui::Component* owner)
    : ui::Component(owner), FColors(std::make_unique<TQzSkinColors>()) {
  ui::Screen& screen = ui::GetScreen();
  // The former handler is kept so that ScreenActiveFormChange can call it first and the destructor
  // can put it back.
  FOldNotifyFormChange = screen.OnActiveFormChange;
  screen.OnActiveFormChange = [this](ui::Component* sender) { ScreenActiveFormChange(sender); };
  ui::GetApplication().HookMainWindow(MainHook());
}

TQzSkinPlus::~TQzSkinPlus() {
  // Detached first, so no message or form change reaches the object while it is being taken apart.
  ui::GetApplication().UnhookMainWindow(MainHook());
  ui::GetScreen().OnActiveFormChange = FOldNotifyFormChange;
  FFormList.clear();
  FFormMenuList.clear();
  // The hooks are owned components: they go with this one, each giving its
  // control back its own window method. SkinColors keeps pointing at the
  // scheme only while it lives.
  if (SkinColors == FColors.get()) SkinColors = nullptr;
  // Done here and not left to the base destructor, so a notification sent while the hooks go still
  // finds this class's override and its queues.
  BeginDestroy();
  DestroyComponents();
}

void TQzSkinPlus::Loaded() {
  ui::Component::Loaded();
  // InitAllForms reads its colours through CurrentSkinColors, so the scheme must be in place
  // before it runs.
  SkinColors = FColors.get();
  if (FActive) InitAllForms();
}

void TQzSkinPlus::SetActive(bool value) {
  if (value == FActive) return;
  FActive = value;
  // During loading the value is only stored, and Loaded does the set-up. Setting false undoes
  // nothing here: queued entries and installed handlers stay.
  if (value && !Loading()) InitAllForms();
}

void TQzSkinPlus::Notification(ui::Component* component, ui::Operation operation) {
  ui::Component::Notification(component, operation);
  if (component == this) return;
  if (operation == ui::Operation::Insert) {
    if (!FActive) return;
    if (std::find(FFormList.begin(), FFormList.end(), component) == FFormList.end()) {
      FFormList.push_back(component);
      FFormMenuList.push_back(component);
      // A queued entry is watched until it leaves both queues, whatever
      // frees it meanwhile.
      component->FreeNotification(this);
    }
  } else {
    // Always, active or not: an entry queued before the skin was turned off
    // and freed meanwhile would be set up after it is gone.
    std::erase(FFormList, component);
    std::erase(FFormMenuList, component);
    component->RemoveFreeNotification(this);
  }
}

void TQzSkinPlus::Unqueue(std::vector<ui::Component*>& queue, ui::Component* entry) {
  auto it = std::find(queue.begin(), queue.end(), entry);
  // Notification has already removed an entry that was freed during its set-up; the pointer is
  // then only compared, and returning here keeps it from being used.
  if (it == queue.end()) return;
  queue.erase(it);
  const bool queued = std::find(FFormList.begin(), FFormList.end(), entry) != FFormList.end() ||
                      std::find(FFormMenuList.begin(), FFormMenuList.end(), entry) != FFormMenuList.end();
  if (!queued) entry->RemoveFreeNotification(this);
}

void TQzSkinPlus::InitAllForms() {
  ui::Screen& screen = ui::GetScreen();
  for (int i = 0; i < screen.FormCount(); ++i) {
    ui::Form* form = screen.Forms(i);
    InitForm(form);
    InitControls(form);
    InitMenus(form);
  }
}

void TQzSkinPlus::ScreenActiveFormChange(ui::Component* sender) {
  if (FOldNotifyFormChange) FOldNotifyFormChange(sender);
  while (!FFormList.empty()) {
    ui::Component* first = FFormList.front();
    if (ui::Form* form = QueuedForm(first)) {
      InitForm(form);
      InitControls(form);
    }
    // The set-up may have changed the queue; drop exactly this entry.
    Unqueue(FFormList, first);
  }
}

bool TQzSkinPlus::MainWindowHook(ui::Message&) {
  while (!Destroying() && !FFormMenuList.empty()) {
    ui::Component* first = FFormMenuList.front();
    if (ui::Form* form = QueuedForm(first)) {
      InitForm(form);
      InitMenus(form);
    }
    Unqueue(FFormMenuList, first);
  }
  // False lets the other hooks and the application go on with the message.
  return false;
}

void TQzSkinPlus::InitForm(ui::Form* form) {
  const Color face = CurrentSkinColors().Form.Face;
  // clNone in the scheme leaves the form its own colour.
  if (face == clNone || Skipped(*form)) return;
  form->SetColor(face);
}

void TQzSkinPlus::InitControls(ui::WinControl* parent) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    ui::Control* child = parent->Controls(i);
    // A skipped control takes its whole subtree with it, because the recursion below is not
    // reached. An already hooked one is still entered, so children added since the last pass are
    // found.
    if (Skipped(*child)) continue;
    if (!THookWindowProc::IsHooked(*child)) {
      HookControl(child);
      child->Repaint();
    }
    if (auto* wc = dynamic_cast<ui::WinControl*>(child); wc && wc->ControlCount() > 0) InitControls(wc);
  }
}

void TQzSkinPlus::InitMenus(ui::Form* form) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* menu = dynamic_cast<ui::Menu*>(form->Components(i));
    if (!menu || Skipped(*menu)) continue;
    menu->SetOwnerDraw(true);
    const bool mainMenu = dynamic_cast<ui::MainMenu*>(menu) != nullptr;
    ui::MenuItem* items = menu->Items();
    for (int k = 0; k < items->Count(); ++k) {
      ui::MenuItem* item = items->Items(k);
      // Must be read before HookMenuItem sets the handler. On a later pass the handler is there,
      // so the bar is not made to measure the item again.
      const bool remeasure = mainMenu && item->Visible() && !item->OnAdvancedDrawItem;
      HookMenuItem(item);
      // Hiding and showing the item makes the bar measure it again, now
      // with the skin's handler.
      if (remeasure) {
        item->SetVisible(false);
        item->SetVisible(true);
      }
    }
  }
}

void TQzSkinPlus::HookMenuItem(ui::MenuItem* item) {
  // Replaces handlers the item had of its own.
  item->OnAdvancedDrawItem = &TQzSkinPlus::MenuAdvancedDrawItem;
  item->OnMeasureItem = &TQzSkinPlus::MenuMeasureItem;
  for (int i = 0; i < item->Count(); ++i) HookMenuItem(item->Items(i));
}

void TQzSkinPlus::MenuMeasureItem(ui::Component* sender, ui::Canvas&, int& width, int& height) {
  // The qrl:: prefix is needed: the plain name would find this static member instead of the
  // function from menu_painter.h.
  if (auto* item = dynamic_cast<ui::MenuItem*>(sender)) qrl::MenuMeasureItem(*item, width, height);
}

void TQzSkinPlus::MenuAdvancedDrawItem(ui::Component* sender, ui::Canvas& canvas, const RECT& rect,
                                       unsigned state) {
  if (auto* item = dynamic_cast<ui::MenuItem*>(sender)) qrl::MenuAdvancedDrawItem(*item, canvas, rect, state);
}

void TQzSkinPlus::HookControl(ui::Control* control) {
  if (!IsSkinnableControl(*control)) return;
  auto* hook = new THookWindowProc(this, control);
  control->WindowProc = hook->Method();
  const TQzSkinColors& c = CurrentSkinColors();
  if (auto* bar = dynamic_cast<ui::ProgressBar*>(control)) {
    bar->SetColor(c.ProgressBar.Background);
    // Kept by the control, so a recreated window gets the colour again.
    bar->SetBarColor(c.ProgressBar.Bar);
    bar->Perform(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(c.ProgressBar.Bar));
    if (bar->BorderWidth() == 0) bar->SetBorderWidth(1);
  } else if (auto* pages = dynamic_cast<ui::PageControl*>(control)) {
    pages->SetColor(c.PageControl.Face);
  }
}

void RegisterSkinClasses() {
  using V = const ui::PropValue&;
  ui::ClassRegistry& r = ui::ClassRegistry::Instance();
  // A second call ends here, before anything is registered twice.
  if (r.Find(L"TQzSkinPlus")) return;
  r.Register<TQzSkinPlus>(L"TQzSkinPlus", L"TComponent")
      .Prop<TQzSkinPlus>(L"Active", [](TQzSkinPlus& x, V v) { x.SetActive(v.AsBool()); })
      .Prop<TQzSkinPlus>(L"SkipTag", [](TQzSkinPlus& x, V v) { x.SetSkipTag(v.AsInt()); })
      .PropGroup<TQzSkinPlus>(L"Colors", [](TQzSkinPlus& x, std::wstring_view rest, V v) {
        // rest is the part after Colors, such as Button.Face; a name that Set does not accept is
        // reported instead of being silently dropped.
        if (!x.Colors().Set(rest, v.AsColor())) v.Fail("unknown skin colour");
      });
}

}  // namespace qrl
