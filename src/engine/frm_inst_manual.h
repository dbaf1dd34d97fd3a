// The manual installation guide: the instructions for the IDE's generation,
// with the version and the installation folder filled in. "&Finalizar" is
// the only way out.
#pragma once

#include "components/qz_panel.h"
#include "engine/stage_form.h"
#include "ui/controls/button.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"

namespace qrl {

class TFrmInstManual : public StageForm {
 public:
  explicit TFrmInstManual(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmInstManual"; }

  // The memo FormShow shows for a version; null for versions without one.
  ui::Memo* GuideMemo(int version) const;

  TQzPanel* PanCopiar = nullptr;
  TQzPanel* PanBtn = nullptr;
  ui::Label* LabInfo = nullptr;
  ui::Label* LabAviso = nullptr;
  ui::Image* ImgLogo = nullptr;
  ui::Label* Label4 = nullptr;
  ui::Memo* Mem5a7 = nullptr;
  ui::Memo* Mem2005a2010 = nullptr;
  ui::Memo* MemXE = nullptr;
  ui::Button* BtnVoltar = nullptr;
  ui::Button* BtnAvancar = nullptr;
  ui::Button* BtnCancelar = nullptr;

 private:
  void FormCreate(ui::Component* sender);
  void FormShow(ui::Component* sender);
};

extern TFrmInstManual* FrmInstManual;

}  // namespace qrl
