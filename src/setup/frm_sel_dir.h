// The destination folder dialog: a path field, a drive list and a folder
// list. The wizard prepares it with the current destination; "&OK" checks
// the typed path before the dialog closes.
#pragma once

#include <string>

#include "components/directory_box.h"
#include "components/drive_box.h"
#include "components/qz_msg_dlg.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/form.h"

namespace qrl {

class TFrmSelDir : public ui::Form {
 public:
  explicit TFrmSelDir(ui::Component* owner);
  std::wstring_view ClassName() const override { return L"TFrmSelDir"; }

  // Prepares the dialog for a destination before it is shown: the drive of
  // its first character, the folder list on the nearest folder of it that
  // exists, and the path field with the destination itself.
  void Prepare(const std::wstring& installDir);

  ui::Edit* EdtCaminho = nullptr;
  TQzDriveBox* DriveBox1 = nullptr;
  TQzDirectoryBox* DirectoryBox1 = nullptr;
  ui::Button* BtnContinuar = nullptr;
  ui::Button* BtnSair = nullptr;
  TQzMsgDlg* MsgDlg1 = nullptr;

 private:
  void FormCreate(ui::Component* sender);
  void DriveBox1Change(ui::Component* sender);
  void DirectoryBox1Change(ui::Component* sender);
  void BtnContinuarClick(ui::Component* sender);
};

extern TFrmSelDir* FrmSelDir;

}  // namespace qrl
