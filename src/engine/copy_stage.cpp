#include "engine/copy_stage.h"

#include <windows.h>

#include "core/copy_rules.h"
#include "core/install_path_check.h"
#include "core/ordinal_case.h"
#include "core/sha256.h"
#include "core/text_functions.h"
#include "core/unit_name_index.h"
#include "engine/install_recorder.h"
#include "engine/machine_state.h"
#include "session/cab_files.h"
#include "session/work_dir.h"
#include "ui/file_io.h"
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

// The plain names of the files in a folder.
std::vector<std::wstring> FileNamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  ui::UniqueFind find(::FindFirstFileW(JoinPath(folder, L"*").c_str(), &found));
  if (!find) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(find.get(), &found));
  return names;
}

}  // namespace

std::wstring CopyOutcomeMessage(CopyOutcome outcome) {
  switch (outcome) {
    case CopyOutcome::Ok: return {};
    case CopyOutcome::Cancelled: return ui::ResString(L"CopyCancelled") + ui::ResString(L"InstallIncomplete");
    case CopyOutcome::CopyError: return ui::ResString(L"CopyFailed") + ui::ResString(L"InstallIncomplete");
    case CopyOutcome::WorkFolderError: return ui::ResString(L"CopyWorkDirError");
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

bool CopyComponentFileOf(const CopyJob& job, const UnitNameIndex& units, const std::wstring& sourceDir,
                         const std::wstring& destDir, const std::wstring& fileName) {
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
  InstallRecorder& recorder = Recorder();
  const bool recording = recorder.Recording();
  const bool existed = recording && FileSizeOf(target).has_value();
  Sha256 digest;
  if (ui::CopyFileSafely(JoinPath(sourceDir, fileName), target, recording ? &digest : nullptr)) {
    ui::Log(L"Copiado: " + target);
    if (recording) recorder.FileWritten(target, FileSizeOf(target).value_or(0), digest.FinishHex(), existed);
    return true;
  }
  ui::LogError(L"Falha ao copiar " + fileName + L" para \"" + target + L"\" (erro " +
               WideDecimal(::GetLastError()) + L").");
  return false;
}

}  // namespace

bool CopyComponentFile(const CopyJob& job, const std::wstring& sourceDir,
                       const std::wstring& destDir, const std::wstring& fileName) {
  return CopyComponentFileOf(job, UnitNameIndex(job.unitFiles), sourceDir, destDir, fileName);
}

bool CopyFilesByMask(const CopyJob& job, const std::wstring& sourceDir,
                     const std::wstring& destDir, const std::wstring& mask) {
  const std::wstring source = WithSlash(sourceDir);
  const std::wstring dest = WithSlash(destDir);
  ui::CreateFolderTree(source);
  const std::vector<std::wstring> made = Recorder().Recording() ? MissingFolders(dest) : std::vector<std::wstring>();
  ui::CreateFolderTree(dest);
  Recorder().FoldersMade(made);

  WIN32_FIND_DATAW found;
  ui::UniqueFind find(::FindFirstFileW((source + mask).c_str(), &found));
  if (!find) return true;
  // Made once for the whole mask: every file's name is looked up in it.
  const UnitNameIndex units(job.unitFiles);
  bool ok = true;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ok = CopyComponentFileOf(job, units, source, dest, found.cFileName);
  } while (ok && ::FindNextFileW(find.get(), &found));
  return ok;
}

CopyOutcome RunCopyStage(const CopyJob& job, const std::wstring& packageFile) {
  const CopyCallbacks& cb = job.callbacks;
  const std::wstring work = CreateWorkDir();
  if (work.empty()) return CopyOutcome::WorkFolderError;

  // The work folder goes whatever happens: a failed extraction leaves
  // nothing the user could use in it.
  struct RemoveWork {
    const std::wstring& folder;
    ~RemoveWork() {
      DeleteFiles(folder, L"*.*");
      ::RemoveDirectoryW(folder.c_str());
    }
  } removeWork{work};

  int count = 0;
  if (!ExtractPackage(packageFile, work, count)) {
    ui::LogError(L"O arquivo \"" + packageFile + L"\" não pôde ser lido.");
    return CopyOutcome::ArchiveError;
  }
  ui::Log(WideDecimal(count) + L" arquivos extraídos em \"" + work + L"\".");
  if (cb.setProgress) cb.setProgress(0, count);
  switch (CheckInstallPath(job.installDir, FileNamesIn(work))) {
    case InstallPathCheck::Ok: break;
    case InstallPathCheck::NotAnsi:
      ui::LogError(L"O destino contém caracteres fora da página de código do Delphi.");
      return CopyOutcome::InstallDirNotAnsi;
    case InstallPathCheck::TooLong:
      ui::LogError(L"O destino é longo demais para as ferramentas do Delphi.");
      return CopyOutcome::InstallDirTooLong;
  }

  const auto inArchive = [&](const std::wstring& name) { return ui::FileExists(JoinPath(work, name)); };
  const auto inInstallDir = [&](const std::wstring& name) {
    return ui::FileExists(JoinPath(job.installDir, name));
  };
  bool ok = true;
  for (const CopyStep& step : CopySteps(job.version)) {
    if (!ok) break;
    if (CopyStepApplies(step, inArchive, inInstallDir))
      ok = CopyFilesByMask(job, work, job.installDir, step.mask);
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
