// The setup wizard: welcome, licence agreement, destination folder,
// components and summary, with the start checks and the close handling.
#pragma once

#include <string>
#include <vector>

#include "setup/setup_controls.h"
#include "ui/application_events.h"
#include "ui/controls/button.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace qrl {

class TFrmMain : public ui::Form {
 public:
  explicit TFrmMain(ui::Component* owner);
  ~TFrmMain() override;
  std::wstring_view ClassName() const override { return L"TFrmMain"; }

  int PageIndex() const { return page_; }
  // Fills the summary from its template.
  void AdicConfigInfo();
  void WndProc(ui::Message& msg) override;

  ui::Panel* PgCtrl = nullptr;
  ui::Panel* Pages[5] = {};
  ui::Label* LabAviso = nullptr;
  ui::Label* LabEntrada = nullptr;
  ui::Label* LabPath = nullptr;
  SetupMemo* MemContrato = nullptr;
  SetupMemo* MemConfig = nullptr;
  SetupCheckBox* ChxContrato = nullptr;
  SetupCheckList* ListBoxComps = nullptr;
  ui::Button* BtnVoltar = nullptr;
  ui::Button* BtnAvancar = nullptr;
  ui::Button* BtnCancelar = nullptr;
  ui::Button* BtnAlterar = nullptr;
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
  void ShowInstallPath();
  bool ComponentChecked(int entry) const;

  int page_ = 0;
  std::wstring work_dir_;  // also known when the unpacking failed
  std::wstring package_name_;
  std::wstring summary_template_;
  std::vector<int> item_entries_;  // descriptor entry shown by each list item
};

extern TFrmMain* FrmMain;

}  // namespace qrl
