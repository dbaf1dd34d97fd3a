// The invisible main form: it shows the wizard once, 500 ms after start, and
// ends the program when the wizard closes.
#pragma once

#include "skin/skin_plus.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace qrl {

class TFrmFundo : public ui::Form {
 public:
  explicit TFrmFundo(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmFundo"; }

  ui::Timer* Timer1 = nullptr;
  // The one skin manager: it skins every form created after this one.
  TQzSkinPlus* QzSkinPlus1 = nullptr;

  // Called by the program entry once every form exists. The timer runs from
  // the host's creation; a tick that comes before this (inside an error box
  // shown while the wizard unpacks) waits for the next one.
  void FormsCreated() { FFormsCreated = true; }

 private:
  void FormCreate(ui::Component* sender);
  void Timer1Timer(ui::Component* sender);

  bool FFormsCreated = false;
};

}  // namespace qrl
