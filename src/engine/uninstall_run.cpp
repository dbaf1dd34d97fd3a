#include "engine/uninstall_run.h"

#include <windows.h>

#include <string>
#include <vector>

#include "components/lib_functions.h"
#include "core/ide_versions.h"
#include "core/install_record.h"
#include "core/install_record_file.h"
#include "core/message_markup.h"
#include "core/text_functions.h"
#include "core/uninstall_plan.h"
#include "core/wizard_rules.h"
#include "engine/frm_desinstalar.h"
#include "engine/machine_state.h"
#include "engine/undo_installation.h"
#include "session/ide_guard.h"
#include "session/installation_lock.h"
#include "session/setup_state.h"
#include "session/work_dir.h"
#include "ui/application.h"
#include "ui/handles.h"
#include "ui/log_file.h"
#include "ui/process_start.h"
#include "ui/string_table.h"

namespace qrl {

namespace {

// The first step waits this long at most for its own end to be noticed by
// the second before that one gives up on deleting the first's file.
constexpr DWORD kOriginalEndWait = 30000;

std::wstring Text(const wchar_t* key, const std::vector<std::wstring>& args = {}) {
  return FillPlaceholders(ui::ResString(key), args);
}

// The folder a file is in; a drive's root keeps its backslash ("D:\").
std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

int Finish(ExitCode code) {
  const int n = ToInt(code);
  ui::Log(Text(L"Outcome", {ui::ResString(L"UninstallExit" + WideDecimal(n)), WideDecimal(n)}));
  return n;
}

// The record beside the program, or the reason it cannot be used, told to
// the user; nothing is removed then.
std::optional<InstallRecord> CheckedRecord(const std::wstring& folder) {
  RecordCheck check = ReadVerifiedRecord(folder);
  if (check.state == RecordCheck::State::Ok) {
    ui::Log(L"Registro da instalação: " + check.path);
    return std::move(check.record);
  }
  if (check.state == RecordCheck::State::Missing) {
    ui::LogError(L"O registro da instalação \"" + check.path + L"\" não existe.");
    FrmDesinstalar->MsgDlg1->MsgError(Text(L"UninstallRecordMissing", {AsBoxText(check.path)}));
  } else {
    ui::LogError(L"O registro da instalação \"" + check.path + L"\" não pode ser usado: " + check.detail + L".");
    FrmDesinstalar->MsgDlg1->MsgError(Text(L"UninstallRecordDamaged", {AsBoxText(check.path)}));
  }
  return std::nullopt;
}

// The IDE's folder, from its key under the local machine; empty when the
// IDE is no longer there, which then cannot be running either.
std::wstring IdeRootDir(int version) {
  if (!HasRow(version)) return {};
  const auto data = ReadRegData(RegistryRoot::LocalMachine, IdeKeyPath(version), L"RootDir");
  return data ? TextOf(*data).value_or(L"") : L"";
}

// Waits for any of the handles while the program's windows keep answering.
DWORD WaitAnswering(const std::vector<HANDLE>& handles) {
  for (;;) {
    const DWORD r = ::MsgWaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE,
                                                QS_ALLINPUT);
    if (r != WAIT_OBJECT_0 + handles.size()) return r;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

// Step 1: from the installation folder to the copy in the temporary folder.
int FirstStep() {
  const SetupOptions& options = GetSetupState().Options;
  const std::wstring exe = ExeLongName();
  const auto record = CheckedRecord(FolderOf(exe));
  if (!record) return Finish(ExitCode::CannotStart);

  // The installation's lock, which a setup of the same folder takes too;
  // inherited by the second step, so that it lasts until that one ends.
  const InstallationLock lock = InstallationLock::Take(record->installDir, true);
  if (lock.state() == InstallationLock::State::Busy) {
    ui::LogError(L"A QRL Library já está sendo instalada ou desinstalada na pasta \"" + record->installDir + L"\".");
    FrmDesinstalar->MsgDlg1->MsgError(Text(L"UninstallBusy", {AsBoxText(record->installDir)}));
    return Finish(ExitCode::CannotStart);
  }
  if (lock.state() == InstallationLock::State::Failed)
    ui::LogError(L"A trava da instalação não pôde ser criada (erro " + WideDecimal(lock.error()) +
                 L"); a desinstalação continua sem ela.");
  if (!options.Unattended() &&
      FrmDesinstalar->MsgDlg1->MsgConfirmation(Text(L"UninstallQuestion", {IdeDisplayName(record->ideVersion)})) !=
          ui::mrYes) {
    ui::Log(L"O usuário desistiu da desinstalação.");
    return Finish(ExitCode::CancelledBefore);
  }
  // The IDE would write back, when it closes, the values taken out now.
  if (!IdeClosedFor(IdeGuardedWork::Uninstallation, record->ideVersion, IdeRootDir(record->ideVersion),
                    options.Unattended(), *FrmDesinstalar->MsgDlg1))
    return Finish(options.Unattended() ? ExitCode::PrerequisiteMissing : ExitCode::CancelledBefore);

  const auto fail = [](unsigned long error) {
    ui::LogError(L"A cópia do desinstalador na pasta temporária não pôde ser iniciada (erro " + WideDecimal(error) +
                 L").");
    FrmDesinstalar->MsgDlg1->MsgError(Text(L"UninstallStartError", {WideDecimal(error)}));
    return Finish(ExitCode::CannotStart);
  };
  const std::wstring work = CreateWorkDir();
  if (work.empty()) return fail(::GetLastError());
  const std::wstring copy = JoinPath(work, kUninstallerFile);
  struct RemoveCopy {
    const std::wstring& work;
    const std::wstring& copy;
    bool keep = false;
    ~RemoveCopy() {
      if (keep) return;
      ::DeleteFileW(copy.c_str());
      ::RemoveDirectoryW(work.c_str());
    }
  } removeCopy{work, copy};
  if (!::CopyFileW(exe.c_str(), copy.c_str(), TRUE)) return fail(::GetLastError());

  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  ui::UniqueKernelHandle done(::CreateEventW(&inheritable, TRUE, FALSE, nullptr));
  ui::UniqueKernelHandle outcome(
      ::CreateFileMappingW(INVALID_HANDLE_VALUE, &inheritable, PAGE_READWRITE, 0, sizeof(DWORD), nullptr));
  ui::UniqueKernelHandle self;
  if (!done || !outcome ||
      !::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), self.put(),
                         SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0))
    return fail(::GetLastError());
  const SecondPhaseArgs args{reinterpret_cast<std::uintptr_t>(self.get()), reinterpret_cast<std::uintptr_t>(done.get()),
                             reinterpret_cast<std::uintptr_t>(outcome.get()), exe};
  ui::LogFile& log = ui::SetupLog();
  const std::wstring logFile = log.IsOpen() ? log.Path() : std::wstring();
  const std::wstring line = SecondPhaseCommandLine(copy, options, logFile, args);
  ui::Log(L"Desinstalação continuada por " + copy);
  // The copy goes on with the log.
  log.Close();
  PROCESS_INFORMATION pi{};
  STARTUPINFOW si{};
  std::vector<HANDLE> inherited{done.get(), outcome.get(), self.get()};
  if (lock.handle()) inherited.push_back(lock.handle());
  if (!ui::StartInheriting(copy.c_str(), line, TempDir().c_str(), inherited, 0, si, pi)) {
    const DWORD error = ::GetLastError();
    if (!logFile.empty()) log.Open(logFile, nullptr, true);
    return fail(error);
  }
  removeCopy.keep = true;
  ui::UniqueKernelHandle process(pi.hProcess);
  ui::UniqueKernelHandle thread(pi.hThread);
  // Its windows come to the front as this program's would.
  ::AllowSetForegroundWindow(pi.dwProcessId);

  DWORD code = ToInt(ExitCode::InstallError);
  if (WaitAnswering({done.get(), process.get()}) == WAIT_OBJECT_0) {
    if (const void* view = ::MapViewOfFile(outcome.get(), FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
      code = *static_cast<const DWORD*>(view);
      ::UnmapViewOfFile(view);
    }
  } else {
    ::GetExitCodeProcess(process.get(), &code);
  }
  return static_cast<int>(code);
}

// Has the copy's own folder removed once the copy has ended: a command whose
// standard input is a pipe this program holds, so that it goes on when the
// program is gone.
void RemoveOwnFolderLater() {
  const std::wstring exe = ExeLongName();
  const std::wstring folder = FolderOf(exe);
  const std::wstring temp = TempDir();
  if (!SameFolder(FolderOf(folder), temp)) {
    ui::LogError(L"A cópia do desinstalador não está numa pasta própria da pasta temporária: " + exe);
    return;
  }
  wchar_t system[MAX_PATH];
  const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring command = SelfRemovalCommand(n > 0 && n < MAX_PATH ? std::wstring(system, n) : L"", NameOf(folder));
  if (command.empty()) {
    ui::LogError(L"A pasta \"" + folder + L"\" não pode ser removida ao final.");
    return;
  }
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  ui::UniqueKernelHandle read, write;
  if (!::CreatePipe(read.put(), write.put(), &inheritable, 0) ||
      !::SetHandleInformation(write.get(), HANDLE_FLAG_INHERIT, 0)) {
    ui::LogError(L"A remoção da pasta \"" + folder + L"\" não pôde ser preparada.");
    return;
  }
  STARTUPINFOW si{};
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = read.get();
  PROCESS_INFORMATION pi{};
  if (!ui::StartInheriting(JoinPath(std::wstring(system, n), L"cmd.exe").c_str(), command, temp.c_str(), {read.get()},
                          CREATE_NO_WINDOW, si, pi)) {
    ui::LogError(L"A remoção da pasta \"" + folder + L"\" não pôde ser iniciada (erro " +
                 WideDecimal(::GetLastError()) + L").");
    return;
  }
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  ui::Log(L"A pasta \"" + folder + L"\" será removida ao final.");
  // Closed by the system when this program ends: the command's signal.
  write.release();
}

std::wstring Lines(const std::vector<std::wstring>& items) {
  std::wstring out;
  for (const std::wstring& item : items) out += (out.empty() ? L"" : L"|") + AsBoxText(item);
  return out;
}

// Step 2: the copy in the temporary folder does the work.
int SecondStep() {
  const SetupOptions& options = GetSetupState().Options;
  const auto args = ParseSecondPhase(options.secondPhase);
  const HANDLE original = args ? reinterpret_cast<HANDLE>(args->original) : nullptr;
  const HANDLE done = args ? reinterpret_cast<HANDLE>(args->done) : nullptr;
  const HANDLE outcome = args ? reinterpret_cast<HANDLE>(args->outcome) : nullptr;
  DWORD flags = 0;
  if (!args || !::GetHandleInformation(original, &flags) || !::GetProcessId(original) ||
      !::GetHandleInformation(done, &flags) || !::GetHandleInformation(outcome, &flags)) {
    ui::LogError(L"A segunda etapa da desinstalação foi iniciada sem a primeira.");
    return Finish(ExitCode::BadSwitch);
  }
  // Hands the exit code to the first step, which ends with it.
  const auto handBack = [&](ExitCode code) {
    if (void* view = ::MapViewOfFile(outcome, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
      *static_cast<DWORD*>(view) = static_cast<DWORD>(ToInt(code));
      ::UnmapViewOfFile(view);
    }
    ::SetEvent(done);
    if (::WaitForSingleObject(original, kOriginalEndWait) != WAIT_OBJECT_0)
      ui::LogError(L"O desinstalador da pasta de destino não terminou a tempo.");
  };

  const auto record = CheckedRecord(FolderOf(args->originalPath));
  if (!record) {
    handBack(ExitCode::CannotStart);
    RemoveOwnFolderLater();
    return Finish(ExitCode::CannotStart);
  }
  ui::Log(L"Desinstalação da QRL Library para Delphi " + IdeDisplayName(record->ideVersion) + L" em \"" +
          record->installDir + L"\".");
  UndoReport report = FrmDesinstalar->Remove(*record, options.mode == SetupMode::VerySilent);
  const bool complete = report.failed.empty();
  // The uninstaller's own file goes before the code is handed back, so that
  // the code tells whether it went; only on another drive than this copy's
  // is it deleted afterwards, and a failure then is in the log alone.
  const bool movedAside = complete && MoveUninstallerAside(*record, args->originalPath, FolderOf(ExeLongName()), report);
  const ExitCode code = UninstallExitCode(!report.failed.empty(), !report.needAdministrator.empty());
  handBack(code);
  if (complete) RemoveUninstallerAndFolders(*record, args->originalPath, report, !movedAside);

  TQzMsgDlg& box = *FrmDesinstalar->MsgDlg1;
  if (!report.failed.empty())
    box.MsgError(Text(L"UninstallFailed", {Lines(report.failed)}));
  else if (!report.needAdministrator.empty())
    box.MsgWarning(Text(L"UninstallDoneAdministrator", {Lines(report.needAdministrator)}) +
                   (report.kept.empty() ? L"" : L"|" + Text(L"UninstallKeptList", {Lines(report.kept)})));
  else if (!report.kept.empty())
    box.MsgInformation(Text(L"UninstallDoneKept", {Lines(report.kept)}));
  else
    box.MsgInformation(Text(L"UninstallDone"));
  RemoveOwnFolderLater();
  return Finish(code);
}

}  // namespace

int RunUninstaller() {
  const SetupOptions& options = GetSetupState().Options;
  ui::Application& app = ui::GetApplication();
  app.SetTitle(ui::ResString(L"UninstallTitle"));
  FrmDesinstalar = app.CreateForm<TFrmDesinstalar>();
  const std::wstring refused = UninstallOptionsError(options);
  if (!refused.empty()) {
    ui::LogError(refused);
    FrmDesinstalar->MsgDlg1->MsgError(Text(L"BadSwitch", {AsBoxText(refused)}));
    return Finish(ExitCode::BadSwitch);
  }
  return options.secondPhase.empty() ? FirstStep() : SecondStep();
}

}  // namespace qrl
