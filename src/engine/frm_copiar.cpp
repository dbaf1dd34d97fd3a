/*
 * Runs the copy stage for the form or, quietly, without it, and turns its outcome into a modal
 * result, an exit code and a message. MakeJob packs the setup state and the form's callbacks into
 * a job, and RunStage wraps RunCopyStage between the recorder's Begin and Save. CopyCancelled
 * links the button to the running copy, which asks for it through a callback.
 */
#include "engine/frm_copiar.h"

#include "core/ide_versions.h"
#include "core/message_markup.h"
#include "core/wizard_rules.h"
#include "engine/install_recorder.h"
#include "session/setup_state.h"
#include "ui/application.h"
#include "ui/gdi/text_measure.h"
#include "ui/log_file.h"
#include "ui/string_table.h"

namespace qrl {

TFrmCopiar* FrmCopiar = nullptr;

TFrmCopiar::TFrmCopiar(ui::Component* owner) : ProgressStageForm(owner) {
  RegisterHandler(L"BtnCancelarClick", &TFrmCopiar::BtnCancelarClick);
  LoadForm(L"TFrmCopiar");
}

void TFrmCopiar::FormShow(ui::Component* sender) {
  // Cleared before the base class shows the form, so that a cancel from an earlier showing cannot
  // stop this copy.
  CopyCancelled = false;
  ProgressStageForm::FormShow(sender);
}

// Only raises the flag; the copy learns of it at its next cancelRequested call.
void TFrmCopiar::BtnCancelarClick(ui::Component*) { CopyCancelled = true; }

CopyJob TFrmCopiar::MakeJob(bool quiet) {
  const SetupState& state = GetSetupState();
  CopyJob job;
  job.version = state.IdeVersion;
  job.installDir = state.InstallDir;
  job.unitFiles = state.UnitFiles.value_or(std::vector<std::wstring>{});
  job.isChecked = [](int entry) { return IsComponentChecked(entry); };
  job.recorder = &Recorder();
  // A quiet job leaves with its callbacks unset. The ones below capture this form, so a job must
  // not outlive it.
  if (quiet) return job;
  CopyCallbacks& cb = job.callbacks;
  cb.setProgress = [this](int position, int maximum) {
    NGauge1->SetRange(0, maximum);
    NGauge1->SetPosition(position);
  };
  cb.advanceProgress = [this] { NGauge1->SetPosition(NGauge1->Position() + 1); };
  // The copy holds the thread, so the click on the button can arrive only while messages are
  // processed here; the flag is read after that.
  cb.cancelRequested = [this] {
    ui::GetApplication().ProcessMessages();
    return CopyCancelled;
  };
  cb.showFile = [this](const std::wstring& text) { LabArquivo->SetCaption(text); };
  cb.measure = ui::FontTextMeasure(LabArquivo->GetFont());
  cb.labelWidth = kPathWidth;
  return job;
}

bool TFrmCopiar::CopyFilesByMask(const std::wstring& SourceDir, const std::wstring& DestDir,
                                 const std::wstring& Mask) {
  return qrl::CopyFilesByMask(MakeJob(), SourceDir, DestDir, Mask);
}

bool TFrmCopiar::CopyComponentFile(const std::wstring& SourceDir, const std::wstring& DestDir,
                                   const std::wstring& FileName) {
  return qrl::CopyComponentFile(MakeJob(), SourceDir, DestDir, FileName);
}

ui::ModalResult TFrmCopiar::RunStage(bool quiet) {
  SetupState& state = GetSetupState();
  ui::Log(L"Cópia dos arquivos para \"" + state.InstallDir + L"\".");
  // Opens the record before the first file is copied, so that the copy has somewhere to note its
  // folders and files.
  Recorder().Begin(state.IdeVersion, IdeDisplayName(state.IdeVersion), state.InstallDir);
  const CopyOutcome outcome = RunCopyStage(MakeJob(quiet), state.Package);
  // Whatever was copied can be removed again, even after a failure.
  const bool saved = Recorder().Save();
  state.Outcome = CopyExitCode(outcome);
  const std::wstring message = CopyOutcomeMessage(outcome);
  if (!message.empty()) MsgDlg1->MsgError(message);
  ui::Log(outcome == CopyOutcome::Ok ? L"Cópia concluída." : L"A cópia não foi concluída.");
  // A failed copy has already given its own message and exit code, so a record that was not saved
  // either is not reported on top of it.
  if (outcome != CopyOutcome::Ok) return ui::mrCancel;
  // Without its record nothing that follows could be undone: the
  // installation ends here.
  if (!saved) {
    state.Outcome = ExitCode::InstallError;
    ui::LogError(L"A instalação para aqui: o registro da instalação não foi gravado.");
    MsgDlg1->MsgError(FillPlaceholders(ui::ResString(L"RecordSaveError"), {AsBoxText(state.InstallDir)}));
    return ui::mrCancel;
  }
  return ui::mrOk;
}

ui::ModalResult TFrmCopiar::RunQuietly() {
  CopyCancelled = false;
  return RunStage(true);
}

void TFrmCopiar::Timer1Timer(ui::Component*) {
  // Off before the copy starts, because cancelRequested processes messages and another tick would
  // begin a second copy.
  Timer1->SetEnabled(false);
  // Cancelled before the first tick: the form is gone and nothing was done.
  if (!Visible()) {
    GetSetupState().Outcome = ExitCode::CancelledDuring;
    return;
  }
  SetModalResult(RunStage(false));
}

}  // namespace qrl
