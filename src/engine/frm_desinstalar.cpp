/*
 * Undoes an installation from its record, behind a progress form or quietly. Remove lends the
 * record to the form and opens it; the timer does the work and leaves the report in a field for
 * Remove to return.
 */
#include "engine/frm_desinstalar.h"

#include "core/path_shortening.h"
#include "ui/application.h"
#include "ui/gdi/text_measure.h"

namespace qrl {

TFrmDesinstalar* FrmDesinstalar = nullptr;

TFrmDesinstalar::TFrmDesinstalar(ui::Component* owner) : ProgressStageForm(owner) {
  RegisterHandler(L"FormCloseQuery", &TFrmDesinstalar::FormCloseQuery);
  LoadForm(L"TFrmDesinstalar");
}

// Remove sets the flag before the form opens, so closing is refused even before the first tick.
void TFrmDesinstalar::FormCloseQuery(ui::Component*, bool& canClose) { canClose = !working_; }

UndoCallbacks TFrmDesinstalar::Callbacks() {
  UndoCallbacks cb;
  cb.setProgress = [this](int position, int maximum) {
    NGauge1->SetRange(0, maximum);
    NGauge1->SetPosition(position);
    ui::GetApplication().ProcessMessages();
  };
  const TextMeasure measure = ui::FontTextMeasure(LabArquivo->GetFont());
  cb.showItem = [this, measure](const std::wstring& item) {
    LabArquivo->SetCaption(ShortenFilePath(item, kPathWidth, measure));
  };
  return cb;
}

void TFrmDesinstalar::Timer1Timer(ui::Component*) {
  Timer1->SetEnabled(false);
  if (record_) report_ = UndoInstallation(*record_, Callbacks());
  // Cleared before the modal result is set, so that FormCloseQuery lets the form go.
  working_ = false;
  SetModalResult(ui::mrOk);
}

UndoReport TFrmDesinstalar::Remove(const InstallRecord& record, bool quiet) {
  record_ = &record;
  report_ = {};
  working_ = true;
  if (quiet)
    report_ = UndoInstallation(record);
  else
    ShowModal();
  working_ = false;
  record_ = nullptr;
  return std::move(report_);
}

}  // namespace qrl
