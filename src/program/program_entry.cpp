// Program entry of the setup, which joins every layer: the wizard (setup) and
// the stages (engine) know nothing of each other, so it is here that the
// forms are created, once and owned by the application (install_forms.cpp),
// and the stages handed to the wizard; then the message loop runs. The
// invisible main form shows the wizard, or, in a silent run, starts the
// installation without it; the program ends when that is over, with the exit
// code of its outcome.
#include <windows.h>

#include <cstdlib>

#include "components/lib_functions.h"
#include "engine/frm_config.h"
#include "engine/frm_copiar.h"
#include "engine/frm_config.h"
#include "engine/frm_copiar.h"
#include "engine/uninstall_run.h"
#include "program/install_forms.h"
#include "setup/frm_fundo.h"
#include "setup/install_stages.h"
#include "setup/setup_classes.h"
#include "session/setup_state.h"
#include "setup/unattended_install.h"
#include "ui/application.h"
#include "ui/dll_search.h"
#include "ui/drive_info.h"
#include "ui/log_file.h"

// What ends the program when an exception escapes everything. The library's
// default prints the exception's type, demangled, to the standard error
// stream, which a window program does not have; it would also bring the C++
// name demangler (some 45 KiB) into the setup. Ending is all that is left.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // DLLs only from the system folder, never from the download folder the
  // setup was started from.
  qrl::ui::RestrictDllSearch();
  // A drive that is not ready fails its query instead of showing a box.
  qrl::ui::FailCriticalErrorsQuietly();
  qrl::UseLocaleTextFunctions();
  qrl::RegisterSetupClasses();
  qrl::ui::Application& app = qrl::ui::GetApplication();
  app.SetMainFormOnTaskBar(true);
  qrl::SetupState& state = qrl::GetSetupState();
  try {
    qrl::TFrmFundo* fundo = app.CreateForm<qrl::TFrmFundo>();
    // The host form carries the skin: boxes about the command line are
    // painted like every other.
    if (const auto early = qrl::StartFromCommandLine()) return qrl::FinishRun(*early);
    if (state.Options.uninstall) {
      if (state.Options.Unattended() || state.Options.log) qrl::OpenDefaultLog();
      return qrl::RunUninstaller();
    }
    const qrl::SetupMode mode = state.Options.mode;
    qrl::CreateInstallForms(mode);
    if (mode == qrl::SetupMode::VerySilent) {
      // No window at all: the stages run here, without forms on show.
      qrl::SetInstallStages({[] { return qrl::FrmCopiar->RunQuietly(); },
                             [] { qrl::FrmConfig->RunQuietly(); }});
      qrl::OpenDefaultLog();
      return qrl::FinishRun(qrl::RunUnattendedInstall());
    }
    qrl::SetInstallStages({[] { return qrl::FrmCopiar->ShowModal(); },
                           [] { qrl::FrmConfig->ShowModal(); }});
    if (mode == qrl::SetupMode::Silent) qrl::OpenDefaultLog();
    if (mode == qrl::SetupMode::Wizard)
      if (const auto refused = qrl::PresetWizard()) return qrl::FinishRun(*refused);
    fundo->FormsCreated();
  } catch (const std::exception& error) {
    qrl::ui::LogError(L"A instalação não pôde começar.");
    app.HandleException(error);
    return qrl::FinishRun(qrl::ExitCode::CannotStart);
  }
  app.Run();
  return qrl::FinishRun(state.Outcome);
}
