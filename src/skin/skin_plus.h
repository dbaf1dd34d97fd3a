// TQzSkinPlus: the skin manager. One instance, placed on the first form the
// program creates (and destroys last), gives every form of the process the
// skin's look: the form colour, a THookWindowProc on each control of a
// supported kind, and owner-drawn menus.
//
// Usage: call RegisterSkinClasses() once before reading a form file that
// holds a TQzSkinPlus (the host form does), e.g.
//     object QzSkinPlus1: TQzSkinPlus
//       Colors.Button.Face = 13619151
//     end
// Forms created later with the application as owner are queued as they are
// created and set up lazily: their controls at the next change of the active
// form, their menus at the next message of the application's main window.
// A manager created in code must be Loaded() before it paints anything.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/skin_colors.h"
#include "ui/component.h"
#include "ui/events.h"
#include "ui/messages.h"

namespace qrl::ui {
class Canvas;
class MenuItem;
class Control;
class WinControl;
class Form;
}  // namespace qrl::ui

namespace qrl {

class TQzSkinPlus : public ui::Component {
 public:
  explicit TQzSkinPlus(ui::Component* owner);
  ~TQzSkinPlus() override;
  std::wstring_view ClassName() const override { return L"TQzSkinPlus"; }

  bool Active() const { return FActive; }
  void SetActive(bool value);
  std::intptr_t SkipTag() const { return FSkipTag; }
  void SetSkipTag(std::intptr_t value) { FSkipTag = value; }
  TQzSkinColors& Colors() { return *FColors; }

  void Loaded() override;
  void Notification(ui::Component* component, ui::Operation operation) override;

  void InitForm(ui::Form* form);
  void InitControls(ui::WinControl* parent);
  // Turns every menu of the form (unless skipped) into an owner-drawn menu
  // painted by the skin.
  void InitMenus(ui::Form* form);

  // The handlers installed on every item of a skinned menu.
  static void MenuMeasureItem(ui::Component* sender, ui::Canvas& canvas, int& width, int& height);
  static void MenuAdvancedDrawItem(ui::Component* sender, ui::Canvas& canvas, const RECT& rect, unsigned state);

  // Forms waiting for their set-up (for tests and diagnostics).
  const std::vector<ui::Component*>& FormQueue() const { return FFormList; }
  const std::vector<ui::Component*>& FormMenuQueue() const { return FFormMenuList; }

 private:
  void InitAllForms();
  void ScreenActiveFormChange(ui::Component* sender);
  bool MainWindowHook(ui::Message& msg);
  // Takes entry from the queue; unwatched once in neither queue.
  void Unqueue(std::vector<ui::Component*>& queue, ui::Component* entry);
  void HookControl(ui::Control* control);
  // Installs the skin's handlers on the item and on all its sub-items.
  void HookMenuItem(ui::MenuItem* item);
  bool Skipped(const ui::Component& c) const { return FSkipTag != 0 && c.Tag() == FSkipTag; }
  ui::HookMethod MainHook() { return ui::HookMethod::Of<TQzSkinPlus, &TQzSkinPlus::MainWindowHook>(this); }

  bool FActive = true;
  std::intptr_t FSkipTag = 0;
  // Components as they were inserted; whether one is a form is decided when
  // it is taken from the queue (insertion is reported while it is still
  // being constructed). Each entry is watched (FreeNotification) while
  // queued, so one freed meanwhile leaves the queues.
  std::vector<ui::Component*> FFormList;
  std::vector<ui::Component*> FFormMenuList;
  ui::NotifyEvent FOldNotifyFormChange;
  std::unique_ptr<TQzSkinColors> FColors;
};

// Makes TQzSkinPlus known to the form reader, with its Active, SkipTag and
// dotted Colors.Group.Name properties. Safe to call more than once.
void RegisterSkinClasses();

}  // namespace qrl
