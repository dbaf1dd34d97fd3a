/*
 * Shows the one guide text that suits the IDE version, with the version and the installation
 * folder filled in. FormCreate hides all three memos, and FormShow picks one through GuideMemo,
 * fills it and reveals it.
 */
#include "engine/frm_inst_manual.h"

#include "core/manual_guide.h"
#include "session/setup_state.h"

namespace qrl {

TFrmInstManual* FrmInstManual = nullptr;

TFrmInstManual::TFrmInstManual(ui::Component* owner) : StageForm(owner) {
  BindField(L"Mem5a7", &Mem5a7);
  BindField(L"Mem2005a2010", &Mem2005a2010);
  BindField(L"MemXE", &MemXE);
  LoadForm(L"TFrmInstManual");
}

void TFrmInstManual::FormCreate(ui::Component*) {
  SetClientSize(580, 400);
  Mem5a7->SetVisible(false);
  Mem2005a2010->SetVisible(false);
  MemXE->SetVisible(false);
}

ui::Memo* TFrmInstManual::GuideMemo(int version) const {
  switch (GuideTextFor(version)) {
    case GuideText::Delphi5To7: return Mem5a7;
    case GuideText::Delphi2005To2010: return Mem2005a2010;
    case GuideText::DelphiXE: return MemXE;
    case GuideText::None: break;
  }
  return nullptr;
}

void TFrmInstManual::FormShow(ui::Component*) {
  const SetupState& state = GetSetupState();
  ui::Memo* memo = GuideMemo(state.IdeVersion);
  // A version without a guide leaves all three memos hidden.
  if (!memo) return;
  // The chosen text takes the whole instruction area.
  memo->SetBoundsRect(Scaled(RECT{30, 60, 30 + 528, 60 + 221}));
  // Filled in while the memo is still hidden, so the raw placeholders are not seen.
  memo->Lines().Assign(FillGuide(memo->Lines().Strings(), state.IdeVersion, state.InstallDir));
  memo->SetVisible(true);
}

}  // namespace qrl
