// What the three installation stage forms share: the header band and the
// button bar of their form files, the OnCreate and OnShow handlers every one
// of them names, the end-to-end driver's question for label texts, and the
// width of a text in a control's font.
#pragma once

#include "components/qz_panel.h"
#include "core/path_shortening.h"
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
  void WndProc(ui::Message& msg) override;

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

// Measures texts in the control's current font.
TextMeasure ControlTextMeasure(ui::Control& control);

}  // namespace qrl
