// The destination folder dialog: a path field the wizard prepares with the
// current destination, checked when the user presses "&OK".
#pragma once

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/form.h"

namespace qrl {

class TFrmSelDir : public ui::Form {
 public:
  explicit TFrmSelDir(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmSelDir"; }

  // Prepares the dialog for a destination before it is shown.
  void Prepare(const std::wstring& installDir);

  ui::Edit* EdtCaminho = nullptr;
  ui::Button* BtnContinuar = nullptr;
  ui::Button* BtnSair = nullptr;

 private:
  void FormCreate(ui::Component* sender);
  void BtnContinuarClick(ui::Component* sender);
};

extern TFrmSelDir* FrmSelDir;

}  // namespace qrl
