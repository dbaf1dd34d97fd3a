/*
 * Builds the quit dialog, binding its two button fields before the form loads.
 */
#include "setup/frm_encerrar.h"

namespace qrl {

TFrmEncerrar* FrmEncerrar = nullptr;

TFrmEncerrar::TFrmEncerrar(ui::Component* owner) : ui::Form(owner) {
  BindField(L"BtnContinuar", &BtnContinuar);
  BindField(L"BtnSair", &BtnSair);
  LoadForm(L"TFrmEncerrar");
}

}  // namespace qrl
