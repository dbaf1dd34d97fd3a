/*
 * Holds work back while the target IDE's program is running. IdeClosedFor takes a fresh process
 * list on each pass of its loop, so "Tentar novamente" checks again instead of trusting the
 * answer. RunningIde matches processes by name first and then by full path, so a program of the
 * same name in another folder does not count. IdeClosedForInstallation supplies the setup state's
 * values and records the outcome of a refused unattended run.
 */
#include "session/ide_guard.h"

#include <string>
#include <vector>

#include "components/lib_functions.h"
#include "components/qz_msg_dlg.h"
#include "core/ide_versions.h"
#include "core/running_ide.h"
#include "core/text_functions.h"
#include "core/wizard_rules.h"
#include "session/setup_state.h"
#include "ui/control.h"
#include "ui/log_file.h"
#include "ui/processes.h"
#include "ui/string_table.h"

namespace qrl {

namespace {

// The texts of each work: the question, the unattended run's report, and
// the log's opening words.
struct GuardTexts {
  // This and the next are string table names, filled in with the IDE's name; notStarted is the log
  // text itself.
  const wchar_t* question;
  const wchar_t* unattended;
  const wchar_t* notStarted;
};

GuardTexts TextsFor(IdeGuardedWork work) {
  if (work == IdeGuardedWork::Uninstallation)
    return {L"UninstallIdeRunning", L"UninstallIdeRunningUnattended", L"A desinstalação não começou"};
  return {L"IdeRunning", L"IdeRunningUnattended", L"A instalação não começou"};
}

// Paths compared in one form: full, long names, the drive in upper case.
std::wstring Canonical(const std::wstring& path) {
  // When no long name comes back, the path is compared as it was given.
  const std::wstring longName = LongPathName(path);
  return longName.empty() ? path : longName;
}

std::vector<ProcessImage> RunningIde(int version, const std::wstring& rootDir) {
  const std::wstring program = IdeExecutablePath(version, rootDir);
  // Without a program path there is nothing to look for, and the caller takes the empty list as a
  // closed IDE.
  if (program.empty()) return {};
  std::vector<ProcessImage> named = ui::ProcessesNamed(IdeExecutableName(version));
  for (ProcessImage& process : named) {
    if (process.path.empty())
      // Another user's process: it keeps that user's settings, not these.
      ui::Log(L"Processo " + WideDecimal(process.id) + L" de nome " + IdeExecutableName(version) +
              L": caminho ilegível (erro " + WideDecimal(process.error) + L"); não conta.");
    else
      process.path = Canonical(process.path);
  }
  // Both sides go through Canonical, or a short and a long spelling of the same path would not
  // match.
  const std::vector<ProcessImage> running = IdeProcesses(named, Canonical(program));
  for (const ProcessImage& process : running)
    ui::Log(L"IDE em execução: " + process.path + L" (processo " + WideDecimal(process.id) + L").");
  return running;
}

// The question with "Tentar novamente" and "Cancelar", in the caller's own
// box, put back as it was afterwards.
int AskToCloseIde(TQzMsgDlg& box, const std::wstring& text) {
  struct Restore {
    TQzMsgDlg& box;
    // These initializers read the box as `restore` is created, so it must come before the setters
    // below. The destructor puts the values back on every way out, an exception included.
    int width = box.BtnWidth();
    TMsgDlgBtn defaultButton = box.DefaultButton();
    ui::NotifyEvent onShow = box.OnShow;
    ~Restore() {
      box.SetBtnWidth(width);
      box.SetDefaultButton(defaultButton);
      box.OnShow = onShow;
    }
  } restore{box};
  box.SetBtnWidth(120);  // room for the longer caption
  box.SetDefaultButton(mbRetry);
  box.OnShow = [&](ui::Component* form) {
    if (auto* retry = dynamic_cast<ui::Control*>(form->FindComponent(L"Retry")))
      retry->SetCaption(ui::ResString(L"ButtonTryAgain"));
    // The caller's own handler still runs, after the caption is changed.
    if (restore.onShow) restore.onShow(form);
  };
  return box.MessageDlg(text, mtWarning, MsgButtons({mbRetry, mbCancel}), 0);
}

}  // namespace

bool IdeClosedFor(IdeGuardedWork work, int version, const std::wstring& rootDir, bool unattended, TQzMsgDlg& box) {
  const GuardTexts texts = TextsFor(work);
  const std::wstring name = IdeDisplayName(version);
  while (!RunningIde(version, rootDir).empty()) {
    if (unattended) {
      ui::LogError(std::wstring(texts.notStarted) + L": o Delphi " + name + L" está aberto.");
      box.MsgError(FillPlaceholders(ui::ResString(texts.unattended), {name}));
      return false;
    }
    // Any answer but retry counts as giving up, not only "Cancelar".
    if (AskToCloseIde(box, FillPlaceholders(ui::ResString(texts.question), {name})) != ui::mrRetry) {
      ui::Log(std::wstring(texts.notStarted) + L": o Delphi " + name + L" continua aberto.");
      return false;
    }
  }
  return true;
}

bool IdeClosedForInstallation(TQzMsgDlg& box) {
  SetupState& state = GetSetupState();
  const bool unattended = state.Options.Unattended();
  if (IdeClosedFor(IdeGuardedWork::Installation, state.IdeVersion, state.IdeRootDir, unattended, box)) return true;
  // When a person gives up, the outcome stays as it was; only the unattended refusal sets it.
  if (unattended) state.Outcome = ExitCode::PrerequisiteMissing;
  return false;
}

}  // namespace qrl
