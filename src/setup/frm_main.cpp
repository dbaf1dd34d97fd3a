/*
 * Drives the setup wizard from unpacking the payload to deleting the work folder. FormCreate fills
 * the shared SetupState from the descriptor and the registry, and FormShow closes the wizard again
 * when the start checks refuse that state. Moves between pages go through ShowPage, which
 * refreshes the texts and buttons, and the last page's button leads to StartInstallation, which
 * runs the stages under the folder's lock. Closing asks the quit question unless it is to be
 * skipped, then removes the work folder and releases the component lists.
 */
#include "setup/frm_main.h"

#include <windows.h>

#include "components/lib_functions.h"
#include "core/descriptor.h"
#include "core/encoding.h"
#include "core/ide_versions.h"
#include "core/message_markup.h"
#include "core/path_shortening.h"
#include "core/text_functions.h"
#include "core/win64_platform.h"
#include "core/wizard_rules.h"
#include "session/earlier_install.h"
#include "session/installation_lock.h"
#include "session/payload.h"
#include "session/setup_state.h"
#include "session/work_dir.h"
#include "setup/frm_encerrar.h"
#include "setup/frm_sel_dir.h"
#include "session/ide_guard.h"
#include "setup/install_stages.h"
#include "ui/application.h"
#include "ui/file_io.h"
#include "ui/form_reader.h"
#include "ui/gdi/text_measure.h"
#include "ui/handles.h"
#include "ui/log_file.h"
#include "ui/string_table.h"

namespace qrl {

TFrmMain* FrmMain = nullptr;

namespace {

std::wstring Fatal(const wchar_t* key) { return ui::ResString(key) + ui::ResString(L"FatalSuffix"); }

}  // namespace

TFrmMain::TFrmMain(ui::Component* owner) : ui::Form(owner) {
  RegisterHandler(L"FormCreate", &TFrmMain::FormCreate);
  RegisterHandler(L"FormShow", &TFrmMain::FormShow);
  RegisterHandler(L"BtnVoltarClick", &TFrmMain::BtnVoltarClick);
  RegisterHandler(L"BtnAvancarClick", &TFrmMain::BtnAvancarClick);
  RegisterHandler(L"BtnCancelarClick", &TFrmMain::BtnCancelarClick);
  RegisterHandler(L"ChxContratoClick", &TFrmMain::ChxContratoClick);
  RegisterHandler(L"BtnAlterarClick", &TFrmMain::BtnAlterarClick);
  RegisterHandler(L"MemoEnter", &TFrmMain::MemoEnter);
  RegisterHandler(L"ListBoxCompsClickCheck", &TFrmMain::ListBoxCompsClickCheck);
  RegisterHandler(L"FormCloseQuery", &TFrmMain::FormCloseQuery);
  RegisterHandler(L"FormClose", &TFrmMain::FormClose);
  RegisterHandler(L"AppEventsMessage", &TFrmMain::AppEventsMessage);
  BindField(L"Panel1", &Panel1);
  BindField(L"PanBtn", &PanBtn);
  BindField(L"PgCtrl", &PgCtrl);
  BindField(L"TbsContrato", &TbsContrato);
  BindField(L"LabAviso", &LabAviso);
  BindField(L"LabEntrada", &LabEntrada);
  BindField(L"LabPath", &LabPath);
  BindField(L"MemContrato", &MemContrato);
  BindField(L"MemConfig", &MemConfig);
  BindField(L"ChxContrato", &ChxContrato);
  BindField(L"ListBoxComps", &ListBoxComps);
  BindField(L"BtnVoltar", &BtnVoltar);
  BindField(L"BtnAvancar", &BtnAvancar);
  BindField(L"BtnCancelar", &BtnCancelar);
  BindField(L"BtnAlterar", &BtnAlterar);
  BindField(L"RegMan", &RegMan);
  BindField(L"MsgDlg1", &MsgDlg1);
  BindField(L"LibFunctions2", &LibFunctions2);
  BindField(L"CompCollector1", &CompCollector1);
  BindField(L"AppEvents", &AppEvents);
  SetComponentCheckSource([this](int entry) { return ComponentChecked(entry); });
  LoadForm(L"TFrmMain");
}

// The registered callback holds this form's pointer. With it cleared, a later IsComponentChecked
// answers false instead of reaching a destroyed form.
TFrmMain::~TFrmMain() { SetComponentCheckSource(nullptr); }

void TFrmMain::FormCreate(ui::Component*) {
  SetClientSize(580, 400);
  MemContrato->SetWordWrap(true);
  SetupState& state = GetSetupState();
  state.SkipQuitConfirm = false;
  MemContrato->SetText(ui::LoadTextResource(L"LICENCA"));
  // The designed text is kept as the template, because AdicConfigInfo overwrites the memo on each
  // arrival at the last page and needs the placeholders again.
  summary_template_ = MemConfig->Text();

  work_dir_ = CreateWorkDir();
  if (work_dir_.empty()) {
    state.Outcome = ExitCode::CannotStart;
    ui::LogError(L"Não foi possível criar a pasta de trabalho na pasta temporária.");
    MsgDlg1->MsgError(ui::ResString(L"WorkDirError"));
    // Leaving here skips the descriptor and the registry, so FormShow's start checks get version
    // 0, no lists and no package.
    return;
  }
  ui::Log(L"Pasta de trabalho: " + work_dir_);
  try {
    // When this throws, nothing is assigned and Package.file stays empty, which RunStartChecks
    // passes on as a package that is not there.
    state.Package = UnpackPayload(work_dir_);
  } catch (const PayloadError& error) {
    state.Outcome = ExitCode::CannotStart;
    // The framework's error box; an unattended setup logs it instead.
    ui::GetApplication().HandleException(error);
    return;
  }
  ui::Log(L"Conteúdo da instalação extraído: instalar.inf; comps.pkg é lido no próprio programa.");
  if (!ui::FileExists(JoinPath(work_dir_, L"Instalar.inf"))) return;
  ReadDescriptor(work_dir_);
  ReadIdeKey();
  SetUpPages();
}

void TFrmMain::ReadDescriptor(const std::wstring& folder) {
  SetupDescriptor descriptor;
  try {
    descriptor = ReadSetupDescriptor(ui::ReadFileBytes(JoinPath(folder, L"Instalar.inf"), kMaxDescriptorBytes));
  } catch (const ui::FileError& error) {
    // Left empty: the start checks report the descriptor as damaged.
    ui::LogError(Utf8ToText(error.what()));
  }
  SetupState& state = GetSetupState();
  state.IdeVersion = descriptor.ideVersion;
  package_name_ = descriptor.packageName;
  state.UnitFiles = descriptor.unitFiles;
  state.ComponentNames = descriptor.componentNames;
  state.PaletteNames = descriptor.paletteNames;
  state.HasSources = descriptor.hasSources;
}

void TFrmMain::ReadIdeKey() {
  SetupState& state = GetSetupState();
  RegMan->SetRootKey(TQzRootKeys::HKeyLocalMachine);
  // Versions without a row keep the designed key, which names no key: both
  // values then read as empty.
  if (HasRow(state.IdeVersion)) RegMan->SetKey(IdeKeyPath(state.IdeVersion));
  state.IdeRootDir = RegMan->ReadString(L"", L"RootDir", L"");
  // Stored by an earlier setup, perhaps in another form of the folder.
  state.InstallDir = ReadEarlierInstallDir(*RegMan, state.IdeVersion);
  // An empty folder is the sign that there is no earlier installation. It is therefore left
  // unconverted, and the next lines use it to choose between a fixed folder and the version's
  // default.
  if (!state.InstallDir.empty()) state.InstallDir = ui::StoredFolderForm(state.InstallDir);
  state.InstallDirFixed = !state.InstallDir.empty();
  if (state.InstallDirFixed)
    BtnAlterar->SetEnabled(false);  // an earlier installation's folder stays
  else
    state.InstallDir = DefaultInstallDir(state.IdeVersion);
  ui::Log(L"Delphi " + WideDecimal(state.IdeVersion) + L": RootDir \"" + state.IdeRootDir +
          L"\"; destino " + (state.InstallDirFixed ? L"da instalação anterior" : L"padrão") + L" \"" +
          state.InstallDir + L"\".");
}

void TFrmMain::SetUpPages() {
  const SetupState& state = GetSetupState();
  ShowInstallPath();
  if (HasRow(state.IdeVersion)) {
    const std::wstring name = IdeDisplayName(state.IdeVersion);
    SetCaption(FillPlaceholders(ui::ResString(L"WizardCaption"), {name}));
    // The designed caption serves as its own template and is overwritten by the filled text, so
    // this step works once per form.
    LabEntrada->SetCaption(FillPlaceholders(LabEntrada->Caption(), {package_name_, name}));
  }
  const std::vector<std::wstring> names = state.ComponentNames.value_or(std::vector<std::wstring>{});
  ListBoxComps->Items().Assign(names);  // the list sorts them
  for (int i = 0; i < ListBoxComps->Items().Count(); ++i) ListBoxComps->SetChecked(i, true);
  // Must follow the Assign, since the sorting decides which item shows which entry: names {B, A}
  // are listed as A, B and give item_entries_ {1, 0}.
  item_entries_ = MapItemsToEntries(ListBoxComps->Items().Strings(), names);
  // Set directly and not through ShowPage, so PgCtrlChange does not run and the Back button has to
  // be disabled by hand.
  PgCtrl->SetActivePageIndex(kPageWelcome);
  BtnVoltar->SetEnabled(false);
}

void TFrmMain::ShowInstallPath() {
  LabPath->SetCaption(
      ShortenInstallPath(GetSetupState().InstallDir, LabPath->Width(), ui::FontTextMeasure(LabPath->GetFont())));
}

// Finds the list item that shows the entry: with item_entries_ {1, 0}, entry 0 is answered by item
// 1. An entry without an item counts as unchecked, and so does every entry once FormClose has
// cleared the map.
bool TFrmMain::ComponentChecked(int entry) const {
  for (size_t item = 0; item < item_entries_.size(); ++item)
    if (item_entries_[item] == entry) return ListBoxComps->Checked(static_cast<int>(item));
  return false;
}

bool TFrmMain::AnyComponentChecked() const {
  for (int i = 0; i < ListBoxComps->Items().Count(); ++i)
    if (ListBoxComps->Checked(i)) return true;
  return false;
}

// Turns the verdict of CheckStart into an error box and an exit code. Lists that were never read
// are passed as counts of 0. A refusal also sets SkipQuitConfirm, so the close that FormShow then
// posts goes through without the quit question.
bool TFrmMain::RunStartChecks() {
  SetupState& state = GetSetupState();
  const StartCheck check =
      CheckStart(state.IdeVersion, state.UnitFiles ? state.UnitFiles->size() : 0, state.ComponentCount(),
                 state.IdeRootDir, !state.Package.file.empty() && ui::FileExists(state.Package.file));
  std::wstring text;
  switch (check) {
    case StartCheck::Ok: return true;
    case StartCheck::DescriptorDamaged:
      text = Fatal(L"DescriptorDamaged");
      state.Outcome = ExitCode::CannotStart;
      break;
    case StartCheck::IdeMissing:
      text = FillPlaceholders(ui::ResString(L"IdeMissing"), {IdeDisplayName(state.IdeVersion)}) +
             ui::ResString(L"FatalSuffix");
      state.Outcome = ExitCode::PrerequisiteMissing;
      break;
    case StartCheck::PackageMissing:
      text = Fatal(L"PackageMissing");
      state.Outcome = ExitCode::CannotStart;
      break;
  }
  MsgDlg1->MsgError(text);
  state.SkipQuitConfirm = true;
  return false;
}

void TFrmMain::FormShow(ui::Component*) {
  SetActiveControl(BtnAvancar);
  // Posted, not sent: the call returns at once and the close is handled from the message queue,
  // after this handler has finished.
  if (!RunStartChecks()) ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TFrmMain::PresetInstallDir(const std::wstring& dir) {
  // Stored as given: StoredFolderForm is not applied here and InstallDirFixed is not looked at, so
  // both are up to the caller.
  GetSetupState().InstallDir = dir;
  ShowInstallPath();
}

// The vector is indexed by descriptor entry, not by list item. With item_entries_ {1, 0} and
// chosenEntries {true, false}, item 0 is unchecked and item 1 checked. Entries past the end of a
// shorter vector, and items with a negative entry, are unchecked.
void TFrmMain::ChooseComponents(const std::vector<bool>& chosenEntries) {
  for (size_t item = 0; item < item_entries_.size(); ++item) {
    const int entry = item_entries_[item];
    ListBoxComps->SetChecked(static_cast<int>(item),
                            entry >= 0 && static_cast<size_t>(entry) < chosenEntries.size() && chosenEntries[entry]);
  }
}

// The work folder is removed here, whether or not the stages ran, because Close, which removes it
// through FormCloseQuery, is not called on this path.
void TFrmMain::InstallWithoutWizard() {
  StartInstallation();
  RemoveWorkDir();
}

// Returns true once the stages have run, whatever their outcome, and false when it stopped before
// them; BtnAvancarClick closes the wizard only on true. The lock is a local object, so every way
// out releases it.
bool TFrmMain::StartInstallation() {
  SetupState& state = GetSetupState();
  // Held until the stages end: an uninstaller of this folder, or another
  // setup, started meanwhile refuses, and this one refuses while either runs.
  const InstallationLock lock = InstallationLock::Take(state.InstallDir);
  if (lock.state() == InstallationLock::State::Busy) {
    ui::LogError(L"A QRL Library já está sendo instalada ou desinstalada na pasta \"" + state.InstallDir + L"\".");
    // In the wizard a busy folder is not the end: the page stays open for another try, so the exit
    // code is left as it was.
    if (state.Options.Unattended()) state.Outcome = ExitCode::CannotStart;
    MsgDlg1->MsgError(FillPlaceholders(ui::ResString(L"InstallBusy"), {AsBoxText(state.InstallDir)}));
    return false;
  }
  if (lock.state() == InstallationLock::State::Failed)
    ui::LogError(L"A trava da pasta de destino não pôde ser criada (erro " + WideDecimal(lock.error()) +
                 L"); a instalação continua sem ela.");
  if (!IdeClosedForInstallation(*MsgDlg1)) return false;
  // Hidden only after the last refusal, so a refused start leaves the page in view. FormCloseQuery
  // later takes an invisible form as the sign that the stages were started.
  Hide();
  RunInstallStages();
  return true;
}

void TFrmMain::RemoveWorkDir() {
  // Without this test DeleteFiles would turn the empty path into "\" and delete the files in the
  // root of the current drive. It also makes a second call do nothing.
  if (work_dir_.empty()) return;
  DeleteFiles(work_dir_, L"*.*");
  ::RemoveDirectoryW(work_dir_.c_str());
  // Cleared even when the folder could not be removed: RemoveDirectoryW takes only an empty
  // folder, so one file still in use leaves it behind, and no further attempt is made.
  work_dir_.clear();
}

void TFrmMain::ShowPage(int page) {
  // An index outside the control's pages is ignored, and the current page stays.
  if (page < 0 || page >= PgCtrl->PageCount()) return;
  PgCtrl->SetActivePageIndex(page);
  // Called after the switch, because it reads the page to set up from the control itself.
  PgCtrlChange();
}

void TFrmMain::PgCtrlChange() {
  const int page = PageIndex();
  const PageArrival arrival = ArriveAtPage(page);
  LabAviso->SetCaption(ui::ResString(arrival.subtitleKey));
  BtnVoltar->SetEnabled(arrival.backEnabled);
  // The summary is built on each arrival, so it shows the folder and components as they stand
  // after any step back.
  if (arrival.isLast) AdicConfigInfo();
  BtnAvancar->SetCaption(ui::ResString(arrival.isLast ? L"WizardInstall" : L"WizardNext"));
  // Each arrival at the licence page withdraws the acceptance, also when coming back to it. This
  // has to come before the next line, which passes the box's state to NextEnabled.
  if (PgCtrl->ActivePage() == TbsContrato) ChxContrato->SetChecked(false);
  BtnAvancar->SetEnabled(NextEnabled(page, ChxContrato->Checked(), AnyComponentChecked()));
}

void TFrmMain::BtnVoltarClick(ui::Component*) {
  if (PageIndex() > 0) ShowPage(PageIndex() - 1);
}

void TFrmMain::BtnAvancarClick(ui::Component*) {
  // In a control of 5 pages, pages 0 to 3 only move on; on page 4 the same button starts the
  // installation.
  if (PageIndex() < PgCtrl->PageCount() - 1) {
    ShowPage(PageIndex() + 1);
    return;
  }
  // A destination given by /DIR is checked here, as the folder dialog checks
  // one chosen in it.
  const SetupState& state = GetSetupState();
  if (const auto other = OtherVersionInstalledIn(state.InstallDir, state.IdeVersion)) {
    ui::LogError(L"A pasta \"" + state.InstallDir + L"\" tem a instalação para o Delphi " + IdeDisplayName(*other) + L".");
    MsgDlg1->MsgError(FillPlaceholders(ui::ResString(L"DestinationOtherVersion"),
                                       {AsBoxText(state.InstallDir), IdeDisplayName(*other)}));
    return;
  }
  // While the IDE runs the wizard stays on its last page.
  if (StartInstallation()) Close();
}

void TFrmMain::BtnCancelarClick(ui::Component*) { Close(); }

void TFrmMain::ChxContratoClick(ui::Component*) {
  // The box governs the button only while its own page is shown; on other pages PgCtrlChange has
  // set it by their rule.
  if (PgCtrl->ActivePage() == TbsContrato) BtnAvancar->SetEnabled(ChxContrato->Checked());
}

void TFrmMain::ListBoxCompsClickCheck(ui::Component*) {
  if (PageIndex() == kPageComponents) BtnAvancar->SetEnabled(AnyComponentChecked());
}

void TFrmMain::BtnAlterarClick(ui::Component*) {
  SetupState& state = GetSetupState();
  // Made when first asked for, and kept, like every form, until the end:
  // making it lists the drives.
  if (!FrmSelDir) FrmSelDir = ui::GetApplication().CreateForm<TFrmSelDir>();
  if (!state.InstallDir.empty()) FrmSelDir->Prepare(state.InstallDir);
  // Any answer but OK leaves the folder and its label as they were.
  if (FrmSelDir->ShowModal() != ui::mrOk) return;
  // "D:\QRL\" or an 8.3 name are kept as the one form stored everywhere.
  state.InstallDir = ui::StoredFolderForm(FrmSelDir->EdtCaminho->Text());
  ShowInstallPath();
  BtnAvancar->SetFocus();
}

void TFrmMain::AdicConfigInfo() {
  const SetupState& state = GetSetupState();
  const std::wstring path = ShortenInstallPath(state.InstallDir, MemConfig->Width(), ui::FontTextMeasure(GetFont()));
  std::vector<std::wstring> items;
  std::vector<bool> checked;
  // Both vectors are filled in the list's sorted order, so names and check marks stay paired by
  // position.
  for (int i = 0; i < ListBoxComps->Items().Count(); ++i) {
    items.push_back(ListBoxComps->Items()[i]);
    checked.push_back(ListBoxComps->Checked(i));
  }
  std::wstring text = FillPlaceholders(summary_template_, {path, JoinCheckedNames(items, checked)});
  // XE2 with its 64-bit compiler gets the library for both platforms.
  if (CompilesForWin64(state.IdeVersion, ui::FileExists(JoinPath(state.IdeRootDir, kCompiler64RelativePath)))) {
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    // With the trailing line breaks removed above, three breaks leave exactly two blank lines
    // before the platform text, however the template ends.
    text += L"\r\n\r\n\r\n" + ReplaceSubText(ui::ResString(L"SummaryPlatforms"), L"|", L"\r\n", 0);
  }
  MemConfig->SetText(text);
  MemConfig->CaretToStart();
}

void TFrmMain::MemoEnter(ui::Component* sender) {
  // The memos are read, never typed into: the focus moves on as with Tab.
  SelectNext(dynamic_cast<ui::WinControl*>(sender), true);
}

// The message is altered, not swallowed: it goes on with key code 0 in place of Tab. The high bit
// of GetKeyState tells that Ctrl is held down.
void TFrmMain::AppEventsMessage(MSG& msg, bool&) {
  // Ctrl+Tab would switch pages in a page control; pages move only by the buttons.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && (::GetKeyState(VK_CONTROL) & 0x8000)) msg.wParam = 0;
}

void TFrmMain::FormCloseQuery(ui::Component*, bool& canClose) {
  SetupState& state = GetSetupState();
  // Cancel is the answer that lets the wizard close, since it stands for "Sair". The tests run
  // from left to right, so no question appears when it is to be skipped or its form does not
  // exist.
  canClose = state.SkipQuitConfirm || !FrmEncerrar || FrmEncerrar->ShowModal() == ui::mrCancel;
  if (!canClose) {
    // After an unfinished installation the wizard was hidden: bring it back.
    if (!Visible()) {
      Show();
      ShowPage(kPageSummary);
    }
    return;
  }
  // Reached only when the close goes ahead. After a refused close the installation can still be
  // started from the summary page, so the folder must stay until then.
  RemoveWorkDir();
}

void TFrmMain::FormClose(ui::Component*, ui::CloseAction&) {
  SetupState& state = GetSetupState();
  // From here ComponentCount is 0 and ComponentChecked answers false, so whatever reads the
  // component lists must have finished before the wizard closes.
  state.UnitFiles.reset();
  state.ComponentNames.reset();
  state.PaletteNames.reset();
  item_entries_.clear();
}

}  // namespace qrl
