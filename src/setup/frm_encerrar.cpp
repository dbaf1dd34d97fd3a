#include "setup/frm_encerrar.h"

#include "setup/drive_query.h"

namespace qrl {

TFrmEncerrar* FrmEncerrar = nullptr;

TFrmEncerrar::TFrmEncerrar(ui::Component* owner) : ui::Form(owner) {
  BindField(L"BtnContinuar", &BtnContinuar);
  BindField(L"BtnSair", &BtnSair);
  LoadForm(L"TFrmEncerrar");
}

void TFrmEncerrar::WndProc(ui::Message& msg) {
  if (!AnswerDriveQuery(*this, msg)) ui::Form::WndProc(msg);
}

}  // namespace qrl
