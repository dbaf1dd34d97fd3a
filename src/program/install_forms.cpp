#include "program/install_forms.h"

#include "engine/frm_config.h"
#include "engine/frm_copiar.h"
#include "engine/frm_inst_manual.h"
#include "setup/frm_encerrar.h"
#include "setup/frm_main.h"
#include "ui/application.h"

namespace qrl {

void CreateInstallForms(SetupMode mode) {
  ui::Application& app = ui::GetApplication();
  // The wizard's creation unpacks the payload; it uses none of the forms
  // after it.
  FrmMain = app.CreateForm<TFrmMain>();
  if (mode != SetupMode::VerySilent) {
    // The wizard's windows are made now, while the host form's timer runs,
    // instead of after its tick when the wizard is shown.
    FrmMain->HandleNeeded();
  }
  FrmEncerrar = app.CreateForm<TFrmEncerrar>();
  FrmCopiar = app.CreateForm<TFrmCopiar>();
  FrmConfig = app.CreateForm<TFrmConfig>();
  FrmInstManual = app.CreateForm<TFrmInstManual>();
}

}  // namespace qrl
