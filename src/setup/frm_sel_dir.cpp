/*
 * Keeps a path field in step with the drive and folder lists, and decides whether the dialog may
 * close on the path in the field. A drive change is passed to the folder list, and a change there
 * overwrites the field, so the lists only act through its text. Closing is refused by setting the
 * modal result to mrNone.
 */
#include "setup/frm_sel_dir.h"

#include <windows.h>

#include <stdexcept>

#include "core/ide_versions.h"
#include "core/message_markup.h"
#include "core/wizard_rules.h"
#include "session/earlier_install.h"
#include "session/setup_state.h"
#include "ui/file_io.h"
#include "ui/string_table.h"

namespace qrl {

TFrmSelDir* FrmSelDir = nullptr;

TFrmSelDir::TFrmSelDir(ui::Component* owner) : ui::Form(owner) {
  // Handlers and fields are tied to their names before LoadForm, so the form's contents can be
  // connected to them as they load.
  RegisterHandler(L"FormCreate", &TFrmSelDir::FormCreate);
  RegisterHandler(L"DriveBox1Change", &TFrmSelDir::DriveBox1Change);
  RegisterHandler(L"DirectoryBox1Change", &TFrmSelDir::DirectoryBox1Change);
  RegisterHandler(L"BtnContinuarClick", &TFrmSelDir::BtnContinuarClick);
  BindField(L"EdtCaminho", &EdtCaminho);
  BindField(L"DriveBox1", &DriveBox1);
  BindField(L"DirectoryBox1", &DirectoryBox1);
  BindField(L"BtnContinuar", &BtnContinuar);
  BindField(L"BtnSair", &BtnSair);
  BindField(L"MsgDlg1", &MsgDlg1);
  LoadForm(L"TFrmSelDir");
}

void TFrmSelDir::FormCreate(ui::Component*) {
  // Centred across, 40 pixels above the middle.
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  // On a screen 1080 high, a form 400 high gets its top at (1080 - 400) / 2 - 40 = 300.
  SetBounds((screenWidth - Width()) / 2, (screenHeight - Height()) / 2 - 40, Width(), Height());
}

void TFrmSelDir::Prepare(const std::wstring& installDir) {
  // An empty path has no first character to take the drive from, so the dialog is left as it was.
  if (installDir.empty()) return;
  DriveBox1->SetDrive(installDir[0]);
  const std::wstring dir = NearestExistingFolder(installDir, ui::FolderExists);
  if (!dir.empty()) {
    try {
      DirectoryBox1->SetDirectory(dir);
    } catch (const std::runtime_error&) {
      // Gone or unreadable since it was probed: the list stays where it was.
    }
  }
  // Last: the list's change handler has written its folder into the field.
  EdtCaminho->SetText(installDir);
}

void TFrmSelDir::DriveBox1Change(ui::Component*) { DirectoryBox1->SetDrive(DriveBox1->Drive()); }

void TFrmSelDir::DirectoryBox1Change(ui::Component*) { EdtCaminho->SetText(DirectoryBox1->Directory()); }

// The first test that fails decides the message, so the offer to create the folder comes only for
// a path that passed the other two. Nothing is created here; a Yes just lets the dialog close.
void TFrmSelDir::BtnContinuarClick(ui::Component*) {
  const std::wstring path = EdtCaminho->Text();
  const int version = GetSetupState().IdeVersion;
  if (!IsAcceptableInstallDir(path)) {
    MsgDlg1->MsgError(ui::ResString(L"InvalidFolder"));
    SetModalResult(ui::mrNone);
  } else if (const auto other = OtherVersionInstalledIn(path, version)) {
    // Two versions' compiled units and uninstallers cannot share a folder.
    MsgDlg1->MsgError(
        FillPlaceholders(ui::ResString(L"DestinationOtherVersion"), {AsBoxText(path), IdeDisplayName(*other)}));
    SetModalResult(ui::mrNone);
  } else if (!ui::FolderExists(path) && MsgDlg1->MsgConfirmation(ui::ResString(L"CreateFolderQuestion")) != ui::mrYes) {
    SetModalResult(ui::mrNone);
  }
  if (GetModalResult() == ui::mrNone) EdtCaminho->SetFocus();
}

}  // namespace qrl
