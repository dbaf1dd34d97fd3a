// The quit question: "&Continuar" (OK) keeps the installation going, "&Sair"
// (Cancel, also Esc and the title bar's close button) ends it.
#pragma once

#include "ui/controls/button.h"
#include "ui/form.h"

namespace qrl {

class TFrmEncerrar : public ui::Form {
 public:
  explicit TFrmEncerrar(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmEncerrar"; }

  ui::Button* BtnContinuar = nullptr;
  ui::Button* BtnSair = nullptr;
};

extern TFrmEncerrar* FrmEncerrar;

}  // namespace qrl
