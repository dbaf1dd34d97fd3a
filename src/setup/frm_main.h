// The setup wizard: welcome, licence agreement, destination folder,
// components and summary, with the start checks and the close handling.
#pragma once

#include <string>
#include <vector>

#include "components/comp_collector.h"
#include "components/qz_lib_functions.h"
#include "components/qz_msg_dlg.h"
#include "components/qz_panel.h"
#include "components/reg_manager.h"
#include "ui/application_events.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/page_control.h"
#include "ui/form.h"

namespace qrl {

class TFrmMain : public ui::Form {
 public:
  explicit TFrmMain(ui::Component* owner);
  ~TFrmMain() override;
  std::wstring_view ClassName() const override { return L"TFrmMain"; }

  int PageIndex() const { return PgCtrl->ActivePageIndex(); }
  // Fills the summary from its template.
  void AdicConfigInfo();
  // The start checks: true when the installation can go on; otherwise the
  // failure's message was given and the outcome set.
  bool RunStartChecks();
  // Makes `dir` the destination shown, as the folder dialog does.
  void PresetInstallDir(const std::wstring& dir);
  // Checks exactly the components whose descriptor entries are chosen.
  void ChooseComponents(const std::vector<bool>& chosenEntries);
  // What "&Instalar" does, for a setup that runs without the wizard: the
  // stages, then the work folder removed.
  void InstallWithoutWizard();
  // What "&Instalar" starts, with or without the wizard: nothing while the
  // target IDE runs (false); otherwise the wizard hidden and the stages run.
  bool StartInstallation();
  // Removes the work folder (and its files); nothing when there is none.
  void RemoveWorkDir();

  TQzPanel* Panel1 = nullptr;
  TQzPanel* PanBtn = nullptr;
  ui::PageControl* PgCtrl = nullptr;
  ui::TabSheet* TbsContrato = nullptr;
  ui::Label* LabAviso = nullptr;
  ui::Label* LabEntrada = nullptr;
  ui::Label* LabPath = nullptr;
  ui::Memo* MemContrato = nullptr;
  ui::Memo* MemConfig = nullptr;
  ui::CheckBox* ChxContrato = nullptr;
  ui::CheckListBox* ListBoxComps = nullptr;
  ui::Button* BtnVoltar = nullptr;
  ui::Button* BtnAvancar = nullptr;
  ui::Button* BtnCancelar = nullptr;
  ui::Button* BtnAlterar = nullptr;
  TQzRegManager* RegMan = nullptr;
  TQzMsgDlg* MsgDlg1 = nullptr;
  TQzLibFunctions* LibFunctions2 = nullptr;
  TQzCompCollector* CompCollector1 = nullptr;
  ui::ApplicationEvents* AppEvents = nullptr;

 private:
  void FormCreate(ui::Component* sender);
  void FormShow(ui::Component* sender);
  void FormCloseQuery(ui::Component* sender, bool& canClose);
  void FormClose(ui::Component* sender, ui::CloseAction& action);
  void PgCtrlChange();
  void BtnVoltarClick(ui::Component* sender);
  void BtnAvancarClick(ui::Component* sender);
  void BtnCancelarClick(ui::Component* sender);
  void ChxContratoClick(ui::Component* sender);
  void ListBoxCompsClickCheck(ui::Component* sender);
  void BtnAlterarClick(ui::Component* sender);
  void MemoEnter(ui::Component* sender);
  void AppEventsMessage(MSG& msg, bool& handled);

  void ReadDescriptor(const std::wstring& folder);
  void ReadIdeKey();
  void SetUpPages();
  void ShowPage(int page);
  bool AnyComponentChecked() const;
  void ShowInstallPath();
  bool ComponentChecked(int entry) const;

  std::wstring work_dir_;  // also known when the unpacking failed
  std::wstring package_name_;
  std::wstring summary_template_;
  std::vector<int> item_entries_;  // descriptor entry shown by each list item
};

extern TFrmMain* FrmMain;

}  // namespace qrl
