// What the three installation stage forms share: the header band and the
// button bar of their form files and the OnCreate and OnShow handlers every
// one of them names.
#pragma once

#include "components/qz_panel.h"
#include "ui/controls/button.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/form.h"

namespace qrl {

class StageForm : public ui::Form {
 public:
  // Makes the component classes known to the form files first, then binds
  // the shared fields and handlers; the form binds its own and loads itself.
  explicit StageForm(ui::Component* owner);

  TQzPanel* PanCopiar = nullptr;
  TQzPanel* PanBtn = nullptr;
  ui::Label* LabInfo = nullptr;
  ui::Label* LabAviso = nullptr;
  ui::Image* ImgLogo = nullptr;
  ui::Label* Label4 = nullptr;
  ui::Button* BtnVoltar = nullptr;
  ui::Button* BtnAvancar = nullptr;
  ui::Button* BtnCancelar = nullptr;

 protected:
  virtual void FormCreate(ui::Component* sender) = 0;
  virtual void FormShow(ui::Component* sender) = 0;
};

}  // namespace qrl
