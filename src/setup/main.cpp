// Program entry of the setup: the forms, created once and owned by the
// application, then the message loop. The invisible main form shows the
// wizard; the program ends when the wizard closes.
#include <windows.h>

#include "components/lib_functions.h"
#include "engine/frm_config.h"
#include "engine/frm_copiar.h"
#include "engine/frm_inst_manual.h"
#include "setup/frm_encerrar.h"
#include "setup/frm_fundo.h"
#include "setup/frm_main.h"
#include "setup/frm_sel_dir.h"
#include "setup/install_stages.h"
#include "setup/setup_classes.h"
#include "ui/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // DLLs only from the system folder, never from the download folder the
  // setup was started from.
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  qrl::UseLocaleTextFunctions();
  qrl::RegisterSetupClasses();
  qrl::ui::Application& app = qrl::ui::GetApplication();
  app.SetMainFormOnTaskBar(true);
  try {
    qrl::TFrmFundo* fundo = app.CreateForm<qrl::TFrmFundo>();
    // The wizard's creation unpacks the payload; it uses none of the forms
    // after it.
    qrl::FrmMain = app.CreateForm<qrl::TFrmMain>();
    // The wizard's windows are made now, while the host form's timer runs,
    // instead of after its tick when the wizard is shown.
    qrl::FrmMain->HandleNeeded();
    qrl::FrmEncerrar = app.CreateForm<qrl::TFrmEncerrar>();
    qrl::FrmSelDir = app.CreateForm<qrl::TFrmSelDir>();
    qrl::FrmCopiar = app.CreateForm<qrl::TFrmCopiar>();
    qrl::FrmConfig = app.CreateForm<qrl::TFrmConfig>();
    qrl::FrmInstManual = app.CreateForm<qrl::TFrmInstManual>();
    qrl::SetInstallStages({[] { return qrl::FrmCopiar->ShowModal(); },
                           [] { qrl::FrmConfig->ShowModal(); }});
    fundo->FormsCreated();
  } catch (const std::exception& error) {
    app.HandleException(error);
    return 1;
  }
  app.Run();
  return 0;
}
