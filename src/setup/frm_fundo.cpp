/*
 * Sets the application title, parks the main form off screen and, on the first timer tick after
 * FormsCreated, runs the unattended installation or the modal wizard, then ends the program.
 */
#include "setup/frm_fundo.h"

#include "setup/frm_main.h"
#include "session/setup_state.h"
#include "setup/unattended_install.h"
#include "ui/application.h"
#include "ui/string_table.h"

namespace qrl {

TFrmFundo::TFrmFundo(ui::Component* owner) : ui::Form(owner) {
  RegisterHandler(L"FormCreate", &TFrmFundo::FormCreate);
  RegisterHandler(L"Timer1Timer", &TFrmFundo::Timer1Timer);
  BindField(L"Timer1", &Timer1);
  BindField(L"QzSkinPlus1", &QzSkinPlus1);
  LoadForm(L"TFrmFundo");
}

void TFrmFundo::FormCreate(ui::Component*) {
  ui::GetApplication().SetTitle(ui::ResString(L"AppTitle"));
  // Shown but never seen: the wizard and the dialogs are owned by it.
  SetBounds(-10, -10, 0, 0);
}

void TFrmFundo::Timer1Timer(ui::Component*) {
  if (!FFormsCreated) return;
  // Stopped first, because the modal wizard pumps messages and another tick would start a second
  // run.
  Timer1->SetEnabled(false);
  SetupState& state = GetSetupState();
  if (state.Options.Unattended())
    state.Outcome = RunUnattendedInstall();
  else if (FrmMain)
    FrmMain->ShowModal();
  ui::GetApplication().Terminate();
}

}  // namespace qrl
