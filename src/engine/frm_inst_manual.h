// The manual installation guide: the instructions for the IDE's generation,
// with the version and the installation folder filled in. "&Finalizar" is
// the only way out.
#pragma once

#include "engine/stage_form.h"
#include "ui/controls/memo.h"

namespace qrl {

class TFrmInstManual : public StageForm {
 public:
  explicit TFrmInstManual(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmInstManual"; }

  // The memo FormShow shows for a version; null for versions without one.
  ui::Memo* GuideMemo(int version) const;

  ui::Memo* Mem5a7 = nullptr;
  ui::Memo* Mem2005a2010 = nullptr;
  ui::Memo* MemXE = nullptr;

 private:
  void FormCreate(ui::Component* sender) override;
  void FormShow(ui::Component* sender) override;
};

extern TFrmInstManual* FrmInstManual;

}  // namespace qrl
