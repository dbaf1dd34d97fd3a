#include "engine/copy_stage.h"

#include <windows.h>

#include <optional>

#include "core/copy_rules.h"
#include "core/file_mask.h"
#include "core/folder_access.h"
#include "core/install_path_check.h"
#include "core/ordinal_case.h"
#include "core/sha256.h"
#include "core/text_functions.h"
#include "core/unit_name_index.h"
#include "engine/install_recorder.h"
#include "session/package_reader.h"
#include "ui/file_io.h"
#include "ui/folder_security.h"
#include "ui/handles.h"
#include "ui/log_file.h"
#include "ui/string_table.h"

namespace qrl {

namespace {

std::wstring WithSlash(std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}

constexpr const wchar_t* kHelpFileName = L"QRLLib.hlp";

}  // namespace

std::wstring CopyOutcomeMessage(CopyOutcome outcome) {
  switch (outcome) {
    case CopyOutcome::Ok: return {};
    case CopyOutcome::Cancelled: return ui::ResString(L"CopyCancelled") + ui::ResString(L"InstallIncomplete");
    case CopyOutcome::CopyError: return ui::ResString(L"CopyFailed") + ui::ResString(L"InstallIncomplete");
    case CopyOutcome::ArchiveError: return ui::ResString(L"ArchiveReadError");
    case CopyOutcome::InstallDirNotAnsi: return ui::ResString(L"InstallDirNotAnsi");
    case CopyOutcome::InstallDirTooLong: return ui::ResString(L"InstallDirTooLong");
  }
  return {};
}

ExitCode CopyExitCode(CopyOutcome outcome) {
  switch (outcome) {
    case CopyOutcome::Ok: return ExitCode::Installed;
    case CopyOutcome::Cancelled: return ExitCode::CancelledDuring;
    default: return ExitCode::InstallError;
  }
}

namespace {

// Copies one file to its target (through the safe writer), giving each byte
// written to the digest when there is one.
using FileCopy = std::function<bool(const std::wstring& target, Sha256* digest)>;

bool CopyComponentFileOf(const CopyJob& job, const UnitNameIndex& units, const std::wstring& destDir,
                         const std::wstring& fileName, const FileCopy& copy) {
  const CopyCallbacks& cb = job.callbacks;
  if (cb.advanceProgress) cb.advanceProgress();
  if (cb.cancelRequested && cb.cancelRequested()) return false;

  // The help file is named by no component, yet its pass is there to copy it.
  const bool helpFile = EqualsOrdinalNoCase(fileName, kHelpFileName);
  const auto isChecked = [&job](std::size_t i) { return job.isChecked && job.isChecked(static_cast<int>(i)); };
  if (!helpFile && !IsFileWanted(fileName, job.version, units, isChecked)) {
    ui::Log(L"Ignorado: " + fileName + L" (não pertence a um componente escolhido).");
    return true;
  }

  const std::wstring target = JoinPath(destDir, fileName);
  if (cb.showFile)
    cb.showFile(cb.measure ? ShortenFilePath(target, cb.labelWidth, cb.measure) : target);
  InstallRecorder& recorder = RecorderOr(job.recorder);
  const bool recording = recorder.Recording();
  const bool existed = recording && ui::FileSizeOf(target).has_value();
  Sha256 digest;
  if (copy(target, recording ? &digest : nullptr)) {
    ui::Log(L"Copiado: " + target);
    if (recording) recorder.FileWritten(target, ui::FileSizeOf(target).value_or(0), digest.FinishHex(), existed);
    return true;
  }
  ui::LogError(L"Falha ao copiar " + fileName + L" para \"" + target + L"\" (erro " +
               WideDecimal(::GetLastError()) + L").");
  return false;
}

FileCopy FromFolder(const std::wstring& sourceDir, const std::wstring& fileName) {
  return [source = JoinPath(sourceDir, fileName)](const std::wstring& target, Sha256* digest) {
    return ui::CopyFileSafely(source, target, digest);
  };
}

// Makes the folders, outermost first, each with the library's own access
// list (core/folder_access.h). One made meanwhile by another program is not
// ours to change. Where the list cannot be set the folder is left to be made
// plainly, with a line in the log: the installation still goes on.
void MakeFoldersWithAccess(const std::vector<std::wstring>& folders) {
  if (folders.empty()) return;
  static const std::optional<FolderAccessList> access = MadeFolderAccess(ui::CurrentUserSidText());
  if (!access) {
    ui::LogError(L"O usuário da instalação não pôde ser lido: as pastas criadas herdam o acesso da pasta acima.");
    return;
  }
  const std::wstring sddl = FolderAccessSddl(*access);
  for (const std::wstring& folder : folders) {
    unsigned long error = 0;
    if (ui::CreateFolderWithAccess(folder, sddl, &error)) {
      ui::Log(L"Pasta criada, gravável só pelo usuário, pelos administradores e pelo sistema: " + folder);
    } else if (error != ERROR_ALREADY_EXISTS) {
      ui::LogError(L"A pasta \"" + folder + L"\" não pôde ser criada com acesso restrito (erro " +
                   WideDecimal(error) + L").");
      return;
    }
  }
}

// The destination folder made with its parents, the folders it took noted
// in `recorder`. A folder that existed keeps its access list.
void MakeDestination(const std::wstring& dest, InstallRecorder& recorder) {
  const std::vector<std::wstring> made = ui::MissingFolders(dest);
  MakeFoldersWithAccess(made);
  ui::CreateFolderTree(dest);
  recorder.FoldersMade(made);
}

// Every file of the archive whose name matches the mask, in the archive's
// order, copied straight into destDir. False at the first that fails.
bool CopyArchiveByMask(const CopyJob& job, const UnitNameIndex& units, PackageReader& archive,
                       const std::wstring& destDir, const std::wstring& mask) {
  MakeDestination(WithSlash(destDir), RecorderOr(job.recorder));
  for (const ArchiveEntry& entry : archive.Entries()) {
    if (!MatchesFileMask(entry.name, mask)) continue;
    const FileCopy copy = [&archive, &entry](const std::wstring& target, Sha256* digest) {
      return archive.CopyTo(entry, target, digest);
    };
    if (!CopyComponentFileOf(job, units, destDir, entry.name, copy)) return false;
  }
  return true;
}

}  // namespace

bool CopyComponentFile(const CopyJob& job, const std::wstring& sourceDir,
                       const std::wstring& destDir, const std::wstring& fileName) {
  return CopyComponentFileOf(job, UnitNameIndex(job.unitFiles), destDir, fileName, FromFolder(sourceDir, fileName));
}

bool CopyFilesByMask(const CopyJob& job, const std::wstring& sourceDir,
                     const std::wstring& destDir, const std::wstring& mask) {
  const std::wstring source = WithSlash(sourceDir);
  const std::wstring dest = WithSlash(destDir);
  ui::CreateFolderTree(source);
  MakeDestination(dest, RecorderOr(job.recorder));

  WIN32_FIND_DATAW found;
  ui::UniqueFind find(::FindFirstFileW((source + mask).c_str(), &found));
  if (!find) return true;
  // Made once for the whole mask: every file's name is looked up in it.
  const UnitNameIndex units(job.unitFiles);
  bool ok = true;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ok = CopyComponentFileOf(job, units, dest, found.cFileName, FromFolder(source, found.cFileName));
  } while (ok && ::FindNextFileW(find.get(), &found));
  return ok;
}

CopyOutcome RunCopyStage(const CopyJob& job, const std::wstring& packageFile) {
  return RunCopyStage(job, ArchiveLocation{packageFile, 0, std::nullopt});
}

CopyOutcome RunCopyStage(const CopyJob& job, const ArchiveLocation& package) {
  const CopyCallbacks& cb = job.callbacks;
  // Indexed whole before anything is written: an archive that is refused
  // leaves the destination as it was.
  PackageReader archive;
  if (!archive.Open(package)) {
    ui::LogError(L"O arquivo \"" + package.file + L"\" não pôde ser lido.");
    return CopyOutcome::ArchiveError;
  }
  const int count = static_cast<int>(archive.Entries().size());
  ui::Log(WideDecimal(count) + L" arquivos no pacote, copiados dele para o destino.");
  if (cb.setProgress) cb.setProgress(0, count);
  switch (CheckInstallPath(job.installDir, archive.Names())) {
    case InstallPathCheck::Ok: break;
    case InstallPathCheck::NotAnsi:
      ui::LogError(L"O destino contém caracteres fora da página de código do Delphi.");
      return CopyOutcome::InstallDirNotAnsi;
    case InstallPathCheck::TooLong:
      ui::LogError(L"O destino é longo demais para as ferramentas do Delphi.");
      return CopyOutcome::InstallDirTooLong;
  }

  const auto inArchive = [&](const std::wstring& name) { return archive.Find(name) != nullptr; };
  const auto inInstallDir = [&](const std::wstring& name) {
    return ui::FileExists(JoinPath(job.installDir, name));
  };
  // Made once for the whole stage: every file's name is looked up in it.
  const UnitNameIndex units(job.unitFiles);
  bool ok = true;
  for (const CopyStep& step : CopySteps(job.version)) {
    if (!ok) break;
    if (CopyStepApplies(step, inArchive, inInstallDir))
      ok = CopyArchiveByMask(job, units, archive, job.installDir, step.mask);
    else
      ui::Log(L"Arquivos " + step.mask + L" não copiados: " +
              (inArchive(step.probeFile) ? step.probeFile + L" já está no destino e é mantido."
                                         : step.probeFile + L" não veio no pacote."));
  }
  if (cb.setProgress) cb.setProgress(count, count);
  if (ok) return CopyOutcome::Ok;
  return cb.cancelRequested && cb.cancelRequested() ? CopyOutcome::Cancelled
                                                    : CopyOutcome::CopyError;
}

}  // namespace qrl
