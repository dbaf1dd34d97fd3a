/*
 * Takes an installation back from its record. ReadVerifiedRecord accepts the record only when its
 * folder and its digest match, UndoInstallation then undoes values, files and keys, and the last
 * two functions deal with the uninstaller's own file and the folders. One UndoReport travels
 * through these steps, and its list of failures decides whether the installed-programs entry and
 * the record may go. Each change is planned from the recorded state and the present one, so that
 * what was altered since can be kept.
 */
#include "engine/undo_installation.h"

#include <windows.h>

#include "core/encoding.h"
#include "core/ordinal_case.h"
#include "core/user_path.h"
#include "core/setup_options.h"
#include "core/sha256.h"
#include "core/text_functions.h"
#include "core/uninstall_plan.h"
#include "core/install_record_file.h"
#include "engine/install_recorder.h"
#include "engine/machine_state.h"
#include "ui/file_io.h"
#include "ui/log_file.h"
#include "ui/registry.h"

namespace qrl {

namespace {

std::wstring ValuePlace(const RecordedValue& value) {
  return RootName(value.root) + L"\\" + value.key + L" \"" + value.name + L"\"";
}

std::wstring ErrorText(unsigned long code) { return L" (erro " + WideDecimal(code) + L")"; }

// Good for one run: Run moves the report out at its end. The record and the callbacks are held by
// reference and must outlive the object.
class Undo {
 public:
  Undo(const InstallRecord& record, const UndoCallbacks& callbacks) : record_(record), callbacks_(callbacks) {
    // The two extra steps are the installed-programs entry and the record file: 3 values, 2 keys
    // and 4 files give 11.
    total_ = static_cast<int>(record.values.size() + record.keys.size() + record.files.size()) + 2;
  }

  UndoReport Run() {
    if (callbacks_.setProgress) callbacks_.setProgress(0, total_);
    // The last value written is the first undone. Values go before the keys, since a key is
    // deleted only when it is empty.
    for (auto it = record_.values.rbegin(); it != record_.values.rend(); ++it) UndoValue(*it);
    // The user's PATH put back: programs started from now on must not look
    // for the packages where they no longer are.
    if (environmentChanged_) BroadcastEnvironmentChange();
    for (const RecordedFile& file : record_.files) UndoFile(file);
    // After a failure the entry, the record and the uninstaller stay, so that
    // the uninstallation can be run again.
    const bool complete = report_.failed.empty();
    if (complete) RemoveEntry();
    for (const std::wstring& key : RemovalOrder(KeysOf(RegistryRoot::LocalMachine))) RemoveKey(RegistryRoot::LocalMachine, key);
    for (const std::wstring& key : RemovalOrder(KeysOf(RegistryRoot::CurrentUser))) RemoveKey(RegistryRoot::CurrentUser, key);
    // Asked again because RemoveEntry may have added a failure of its own; the record then stays.
    if (complete && report_.failed.empty()) RemoveRecord();
    // Fills the bar also when a failure made the run skip the entry and record steps.
    if (callbacks_.setProgress) callbacks_.setProgress(total_, total_);
    return std::move(report_);
  }

 private:
  void Step(const std::wstring& item) {
    if (!item.empty() && callbacks_.showItem) callbacks_.showItem(item);
    // The position is held at the maximum, so a step beyond the planned total cannot overrun the
    // bar.
    if (callbacks_.setProgress) callbacks_.setProgress(++done_ > total_ ? total_ : done_, total_);
  }

  std::vector<std::wstring> KeysOf(RegistryRoot root) const {
    std::vector<std::wstring> keys;
    for (const RecordedKey& key : record_.keys)
      if (key.root == root) keys.push_back(key.path);
    return keys;
  }

  void UndoValue(const RecordedValue& value) {
    const std::wstring place = ValuePlace(value);
    Step(place);
    // The plan compares the recorded data with what the registry holds now, so the value must be
    // read before anything is written to it.
    const ValueUndo undo = PlanValueUndo(value, ReadRegData(value.root, value.key, value.name));
    try {
      switch (undo.action) {
        case ValueUndoAction::Restore:
          WriteRegData(value.root, value.key, value.name, undo.data);
          ui::Log(L"Registro restaurado: " + place);
          break;
        case ValueUndoAction::Delete:
          // A refused deletion comes back as false, not as an exception; it is thrown here as
          // access denied so that the handler below sorts it like a refused write.
          if (!DeleteRegValue(value.root, value.key, value.name)) throw ui::RegistryError("", ERROR_ACCESS_DENIED);
          ui::Log(L"Registro removido: " + place);
          break;
        case ValueUndoAction::Rewrite:
          WriteRegData(value.root, value.key, value.name, undo.data);
          ui::Log(L"Registro alterado depois da instalação, mantido sem as entradas da instalação: " + place +
                  L" = \"" + TextOf(undo.data).value_or(L"") + L"\"");
          break;
        case ValueUndoAction::KeepChanged:
          ui::Log(L"Registro alterado depois da instalação, mantido como está: " + place);
          break;
        case ValueUndoAction::Gone:
          ui::Log(L"Registro já removido: " + place);
          break;
      }
    } catch (const ui::RegistryError& error) {
      // Kept out of the failures on purpose: these values do not stop the entry and the record
      // from being removed, as a repeated run by the same user would meet the same refusal.
      if (NeedsAdministrator(value.root, static_cast<unsigned long>(error.code()))) {
        ui::LogError(L"O registro " + place + L" é do computador e só um administrador pode desfazê-lo" +
                     ErrorText(error.code()) + L": fica como está, e a desinstalação continua sem ele.");
        report_.needAdministrator.push_back(place);
        return;
      }
      ui::LogError(L"O registro " + place + L" não pôde ser desfeito" + ErrorText(error.code()) + L".");
      report_.failed.push_back(place);
      return;
    }
    // Reached only when the action went through; a value that failed is listed once, under its
    // failure.
    if (undo.changedSince) report_.kept.push_back(place);
    // Only a real write to the user's own environment key calls for the broadcast; a value kept or
    // already gone changes nothing for other programs.
    if (value.root == RegistryRoot::CurrentUser && EqualsOrdinalNoCase(value.key, kUserEnvironmentKey) &&
        (undo.action == ValueUndoAction::Restore || undo.action == ValueUndoAction::Delete ||
         undo.action == ValueUndoAction::Rewrite))
      environmentChanged_ = true;
  }

  void RemoveKey(RegistryRoot root, const std::wstring& key) {
    const std::wstring place = RootName(root) + L"\\" + key;
    Step(place);
    // A key that is already gone is neither a failure nor worth a log line.
    if (!RegKeyExists(root, key)) return;
    if (DeleteEmptyRegKey(root, key))
      ui::Log(L"Chave removida: " + place);
    else
      ui::Log(L"Chave mantida (não está vazia): " + place);
  }

  void UndoFile(const RecordedFile& file) {
    Step(file.path);
    // The digest is passed as a function, so the file is read in full only if the plan asks for
    // it.
    switch (PlanFileUndo(file, ui::FileSizeOf(file.path), [&file] { return ui::FileDigest(file.path); })) {
      case FileUndoAction::Delete:
        if (unsigned long error = 0; ui::DeleteFileWhenFree(file.path, &error)) {
          ui::Log(L"Arquivo removido: " + file.path);
        } else {
          ui::LogError(L"O arquivo \"" + file.path + L"\" não pôde ser removido" + ErrorText(error) + L".");
          report_.failed.push_back(file.path);
        }
        break;
      case FileUndoAction::KeepModified:
        ui::Log(L"Arquivo alterado depois da instalação, mantido: " + file.path);
        report_.kept.push_back(file.path);
        break;
      case FileUndoAction::KeepExisted:
        // Only logged, not reported as kept: the file was there before the setup, so the user has
        // nothing to be told about a later change.
        ui::Log(L"Arquivo mantido (já existia antes da instalação): " + file.path);
        break;
      case FileUndoAction::Gone:
        ui::Log(L"Arquivo já removido: " + file.path);
        break;
    }
  }

  void RemoveEntry() {
    const std::wstring entry = std::wstring(kUninstallRoot) + L"\\" + record_.entryKey;
    Step(L"HKEY_CURRENT_USER\\" + entry);
    ui::Registry reg(HKEY_CURRENT_USER);
    // An entry that no longer exists counts as removed, which lets a repeated run get past this
    // step.
    if (reg.KeyExists(L"\\" + entry) && !reg.DeleteKey(L"\\" + entry)) {
      ui::LogError(L"A entrada de programas instalados não pôde ser removida.");
      report_.failed.push_back(L"HKEY_CURRENT_USER\\" + entry);
      return;
    }
    ui::Log(L"Entrada de programas instalados removida: HKEY_CURRENT_USER\\" + entry);
  }

  void RemoveRecord() {
    const std::wstring path = JoinPath(record_.installDir, kInstallRecordFile);
    Step(path);
    // A record file that is already missing is taken as removed; any other error is a failure.
    if (!::DeleteFileW(path.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      ui::LogError(L"O registro da instalação \"" + path + L"\" não pôde ser removido" + ErrorText(::GetLastError()) +
                   L".");
      report_.failed.push_back(path);
      return;
    }
    ui::Log(L"Registro da instalação removido: " + path);
  }

  const InstallRecord& record_;
  const UndoCallbacks& callbacks_;
  UndoReport report_;
  int done_ = 0;
  int total_ = 0;
  bool environmentChanged_ = false;
};

}  // namespace

RecordCheck ReadVerifiedRecord(const std::wstring& folder) {
  RecordCheck check;
  check.path = JoinPath(folder, kInstallRecordFile);
  if (!ui::FileSizeOf(check.path)) {
    check.state = RecordCheck::State::Missing;
    return check;
  }
  // Set ahead of the checks, so that each early return below reports damage with its detail; only
  // the end of the function changes it to Ok.
  check.state = RecordCheck::State::Damaged;
  std::string bytes;
  try {
    bytes = ui::ReadFileBytes(check.path);
  } catch (const ui::FileError& error) {
    check.detail = L"não pôde ser lido" + ErrorText(error.code());
    return check;
  }
  InstallRecordRead read = ReadInstallRecord(bytes);
  if (!read.record) {
    check.detail = read.error;
    return check;
  }
  // A record copied in from another installation names that one's files and must not be acted on
  // here.
  if (!ui::SameFolderOnDisk(read.record->installDir, folder)) {
    check.detail = L"é da pasta \"" + read.record->installDir + L"\"";
    return check;
  }
  // The digest is looked up under the entry key that the record itself names; an empty result ends
  // the check before any comparison.
  const std::wstring vouched = EntryRecordDigest(read.record->entryKey);
  if (vouched.empty()) {
    check.detail = L"a entrada " + read.record->entryKey + L" de programas instalados não existe";
    return check;
  }
  // Taken over the bytes as read, not over the parsed record, so even a change that parsing would
  // ignore is noticed.
  if (vouched != Utf8ToText(Sha256Hex(bytes))) {
    check.detail = L"o registro não confere com a entrada de programas instalados";
    return check;
  }
  check.state = RecordCheck::State::Ok;
  check.record = std::move(read.record);
  return check;
}

UndoReport UndoInstallation(const InstallRecord& record, const UndoCallbacks& callbacks) {
  return Undo(record, callbacks).Run();
}

bool MoveUninstallerAside(const InstallRecord& record, const std::wstring& uninstaller, const std::wstring& folder,
                          UndoReport& report) {
  // False leaves the file to the caller, whose later deletion makes this same test again.
  if (!ui::SameFolderOnDisk(uninstaller, JoinPath(record.installDir, kUninstallerFile)) || !ui::FileSizeOf(uninstaller))
    return false;
  const std::wstring aside = JoinPath(folder, L"Original-" + std::wstring(kUninstallerFile));
  // Without flags the move neither copies across drives nor replaces a file: another drive gives
  // ERROR_NOT_SAME_DEVICE, handled below.
  if (::MoveFileExW(uninstaller.c_str(), aside.c_str(), 0)) {
    ui::Log(L"Desinstalador removido: " + uninstaller + L" (levado para \"" + aside + L"\", que sai ao final).");
    return true;
  }
  // Saved at once, because the logging calls may change the thread's last error.
  const DWORD error = ::GetLastError();
  if (error == ERROR_NOT_SAME_DEVICE) {
    ui::Log(L"O desinstalador \"" + uninstaller + L"\" está em outra unidade que a pasta temporária: será apagado "
            L"quando terminar.");
    return false;
  }
  ui::LogError(L"O desinstalador \"" + uninstaller + L"\" não pôde ser removido" + ErrorText(error) + L".");
  report.failed.push_back(uninstaller);
  // True although the file is still there: the failure is already in the report, and the caller
  // reads true as no later deletion being due.
  return true;
}

void RemoveUninstallerAndFolders(const InstallRecord& record, const std::wstring& uninstaller, UndoReport& report,
                                 bool deleteUninstaller) {
  // Only the uninstaller of this installation, whatever the command line said.
  if (deleteUninstaller && ui::SameFolderOnDisk(uninstaller, JoinPath(record.installDir, kUninstallerFile)) &&
      ui::FileSizeOf(uninstaller)) {
    if (::DeleteFileW(uninstaller.c_str())) {
      ui::Log(L"Desinstalador removido: " + uninstaller);
    } else {
      ui::LogError(L"O desinstalador \"" + uninstaller + L"\" não pôde ser removido" + ErrorText(::GetLastError()) +
                   L".");
      report.failed.push_back(uninstaller);
    }
  }
  // The system removes a folder only when it is empty, so a parent can go only after its
  // subfolders. A folder that stays is logged and is not added to the failures.
  for (const std::wstring& folder : RemovalOrder(record.folders)) {
    if (!ui::FolderExists(folder)) continue;
    if (::RemoveDirectoryW(folder.c_str()))
      ui::Log(L"Pasta removida: " + folder);
    else
      ui::Log(L"Pasta mantida (não está vazia): " + folder);
  }
}

}  // namespace qrl
