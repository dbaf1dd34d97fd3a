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
  // the shared handlers (the fields bind themselves); the form binds its own
  // and loads itself.
  explicit StageForm(ui::Component* owner);

  QRL_FORM_FIELD(TQzPanel, PanCopiar);
  QRL_FORM_FIELD(TQzPanel, PanBtn);
  QRL_FORM_FIELD(ui::Label, LabInfo);
  QRL_FORM_FIELD(ui::Label, LabAviso);
  QRL_FORM_FIELD(ui::Image, ImgLogo);
  QRL_FORM_FIELD(ui::Label, Label4);
  QRL_FORM_FIELD(ui::Button, BtnVoltar);
  QRL_FORM_FIELD(ui::Button, BtnAvancar);
  QRL_FORM_FIELD(ui::Button, BtnCancelar);

 protected:
  virtual void FormCreate(ui::Component* sender) = 0;
  virtual void FormShow(ui::Component* sender) = 0;
};

}  // namespace qrl
