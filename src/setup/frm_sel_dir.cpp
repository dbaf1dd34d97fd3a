#include "setup/frm_sel_dir.h"

#include <windows.h>

#include "core/wizard_rules.h"
#include "setup/setup_messages.h"
#include "ui/string_table.h"

namespace qrl {

TFrmSelDir* FrmSelDir = nullptr;

namespace {
bool FolderExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

TFrmSelDir::TFrmSelDir(ui::Component* owner) : ui::Form(owner) {
  RegisterHandler(L"FormCreate", ui::NotifyEvent([this](ui::Component* s) { FormCreate(s); }));
  RegisterHandler(L"BtnContinuarClick", ui::NotifyEvent([this](ui::Component* s) { BtnContinuarClick(s); }));
  BindField(L"EdtCaminho", &EdtCaminho);
  BindField(L"BtnContinuar", &BtnContinuar);
  BindField(L"BtnSair", &BtnSair);
  LoadForm(L"TFrmSelDir");
}

void TFrmSelDir::FormCreate(ui::Component*) {
  // Centred across, 40 pixels above the middle.
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  SetBounds((screenWidth - Width()) / 2, (screenHeight - Height()) / 2 - 40, Width(), Height());
}

void TFrmSelDir::Prepare(const std::wstring& installDir) { EdtCaminho->SetText(installDir); }

void TFrmSelDir::BtnContinuarClick(ui::Component*) {
  const std::wstring path = EdtCaminho->Text();
  if (!IsAcceptableInstallDir(path)) {
    ShowSetupError(Handle(), ui::ResString(L"InvalidFolder"));
    SetModalResult(ui::mrNone);
  } else if (!FolderExists(path) &&
             !AskSetupConfirmation(Handle(), ui::ResString(L"CreateFolderQuestion"))) {
    SetModalResult(ui::mrNone);
  }
  if (GetModalResult() == ui::mrNone) EdtCaminho->SetFocus();
}

}  // namespace qrl
