#include "engine/compiler_runs.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <vector>

#include "components/lib_functions.h"
#include "core/ide_versions.h"
#include "core/safe_temp_name.h"
#include "core/setup_options.h"
#include "core/text_functions.h"
#include "core/win64_platform.h"
#include "engine/install_recorder.h"
#include "ui/file_io.h"
#include "ui/handles.h"
#include "ui/log_file.h"

namespace qrl {

namespace {

// The files of some folders with their sizes and dates, to tell what the
// compiler wrote there.
using FolderListing = std::map<std::wstring, std::pair<std::uint64_t, std::uint64_t>>;

// A folder the compiler writes into. The installation's own folders are
// watched whole; the IDE's package and symbol folders, which every other
// build shares, only for the files named for the library's packages.
struct WatchedFolder {
  std::wstring path;
  int sharedBy = 0;  // the version whose package names count there; 0: the whole folder
};

// The installation's own folders, then the package folders unless one of
// them is already watched whole.
std::vector<WatchedFolder> CompilerFolders(const InstallChoice& choice, const std::vector<std::wstring>& own,
                                           const OutputDirs& dirs) {
  std::vector<WatchedFolder> folders;
  for (const std::wstring& folder : own) folders.push_back({folder, 0});
  for (const std::wstring& folder : {dirs.dplOutputDir, dirs.dcpOutputDir}) {
    if (folder.empty()) continue;
    bool seen = false;
    for (const WatchedFolder& f : folders) seen = seen || SameFolder(f.path, folder);
    if (!seen) folders.push_back({folder, choice.version});
  }
  return folders;
}

FolderListing ListFiles(const std::vector<WatchedFolder>& folders) {
  FolderListing files;
  for (const WatchedFolder& folder : folders) {
    WIN32_FIND_DATAW found;
    ui::UniqueFind find(::FindFirstFileW(JoinPath(folder.path, L"*").c_str(), &found));
    if (!find) continue;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      if (folder.sharedBy && !IsPackageOutput(folder.sharedBy, found.cFileName)) continue;
      files[JoinPath(folder.path, found.cFileName)] = {
          (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow,
          (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime};
    } while (::FindNextFileW(find.get(), &found));
  }
  return files;
}

// Notes every file of the library's that the compiler made or changed in
// the folders.
void RecordCompilerOutput(const std::vector<WatchedFolder>& folders, const FolderListing& before,
                          InstallRecorder& recorder) {
  for (const auto& [path, stamp] : ListFiles(folders)) {
    const auto old = before.find(path);
    if (old != before.end() && old->second == stamp) continue;
    const std::string digest = ui::FileDigest(path);
    if (!digest.empty()) recorder.FileWritten(path, stamp.first, digest, old != before.end());
  }
}

// Runs one package through the compiler in the installation folder; the
// process's folder is put back afterwards, whatever happens.
void RunCompilerLine(const InstallChoice& choice, const std::wstring& line, const std::wstring& log) {
  ui::CurrentFolderGuard folder;
  if (!folder.Enter(choice.installDir))
    throw EngineError("cannot make the installation folder current", choice.installDir, ::GetLastError());
  ui::Log(L"Compilador: " + line + L" (em \"" + choice.installDir + L"\", saída em \"" + log + L"\")");
  // The log is a convenience: one that cannot be made (read-only, held open)
  // must not keep a good compilation from happening.
  DWORD exitCode = 0, logError = 0;
  const std::intptr_t ran = RunAndWaitToFile(line, SW_HIDE, log, &exitCode, &logError);
  const DWORD startError = ::GetLastError();
  if (logError)
    ui::LogError(L"O arquivo \"" + log + L"\" não pôde ser criado (erro " + WideDecimal(logError) +
                 L"): o compilador roda sem ele.");
  if (ran < 0)
    ui::LogError(L"O compilador não pôde ser iniciado (erro " + WideDecimal(startError) + L").");
  else
    ui::Log(L"O compilador terminou com o código " + WideDecimal(exitCode) + L".");
}

// The compiler below the IDE's root folder, by its short path where it has
// one.
struct CompilerProgram {
  std::wstring path;
  bool hasShortForm = false;
};
CompilerProgram FindCompiler(const InstallChoice& choice, const wchar_t* relativePath) {
  const std::wstring compiler = JoinPath(choice.ideRootDir, relativePath);
  const std::wstring shortPath = ShortPathName(compiler);
  return {shortPath.empty() ? compiler : shortPath, !shortPath.empty()};
}

void RunCompiler(const InstallChoice& choice, const CompilerProgram& program, PackageKind kind) {
  RunCompilerLine(choice, CompilerCommandLine(program.path, program.hasShortForm, choice.version, kind),
                  InInstallDir(choice, CompilerLogFile(choice.version, kind)));
}


// The earlier runtime package, moved aside for the compiler's run under a
// name of the safe writer's kind in its own folder. When it cannot be moved
// (held open), its write time is what the judgement has.
class EarlierPackage {
 public:
  explicit EarlierPackage(std::wstring package) : package_(std::move(package)) {
    before_.stamp = ui::FileStampOf(package_);
    if (before_.stamp == kNoFile) return;
    const std::wstring folder = package_.substr(0, package_.find_last_of(L'\\') + 1);
    for (std::uint32_t attempt = 0; attempt < 16 && !before_.movedAside; ++attempt) {
      aside_ = folder + SafeTempName(SafeTempUnique(::GetCurrentProcessId(), attempt));
      before_.movedAside = ::MoveFileW(package_.c_str(), aside_.c_str()) != FALSE;
    }
    if (!before_.movedAside)
      ui::Log(L"O pacote anterior \"" + package_ + L"\" não pôde ser afastado (erro " +
              WideDecimal(::GetLastError()) + L"): o novo será julgado pela data.");
  }
  EarlierPackage(const EarlierPackage&) = delete;
  EarlierPackage& operator=(const EarlierPackage&) = delete;
  // Whatever happens in between, the earlier package is never lost.
  ~EarlierPackage() { Settle(false); }

  const PackageBefore& Before() const { return before_; }

  // A new package came: the earlier one goes. None came: it is put back.
  void Settle(bool compiled) {
    if (!before_.movedAside || settled_) return;
    settled_ = true;
    if (compiled) {
      ::DeleteFileW(aside_.c_str());
    } else if (!::MoveFileExW(aside_.c_str(), package_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      ui::LogError(L"O pacote anterior ficou em \"" + aside_ + L"\" (erro " + WideDecimal(::GetLastError()) + L").");
    }
  }

 private:
  std::wstring package_;
  std::wstring aside_;
  PackageBefore before_;
  bool settled_ = false;
};

// Runs the compilations (`run`) of a package and judges them by the package
// they must produce (see CompilationSucceeded); what they wrote in the
// folders is noted in `recorder`. `delay` gets the pauses, when there is one.
bool RunJudged(const std::wstring& package, const std::vector<WatchedFolder>& folders,
               const std::function<void()>& run, const std::function<void(int)>& delay,
               InstallRecorder& recorder) {
  // Listed before the earlier package is moved aside, and again once it is
  // settled, so that the record sees the package replaced, never its
  // temporary name.
  const FolderListing filesBefore = recorder.Recording() ? ListFiles(folders) : FolderListing();
  EarlierPackage earlier(package);
  if (delay) delay(500);
  run();
  if (delay) delay(1500);
  const bool ok = CompilationSucceeded(earlier.Before(), ui::FileStampOf(package));
  earlier.Settle(ok);
  if (recorder.Recording()) RecordCompilerOutput(folders, filesBefore, recorder);
  if (ok)
    ui::Log(L"Pacote compilado: " + package);
  else
    ui::LogError(L"O pacote \"" + package + L"\" não foi produzido" +
                 (earlier.Before().movedAside ? L"." : L" (ou sua data não mudou)."));
  return ok;
}

}  // namespace

bool CompileLibrary(const InstallChoice& choice, const OutputDirs& dirs,
                    const std::function<void(int)>& delay) {
  const CompilerProgram program = FindCompiler(choice, kCompilerRelativePath);
  return RunJudged(
      RuntimePackagePath(choice.version, dirs.dplOutputDir, choice.installDir),
      CompilerFolders(choice, {choice.installDir}, dirs),
      [&] {
        RunCompiler(choice, program, PackageKind::Runtime);
        if (ui::FileExists(InInstallDir(choice, PackageSourceFile(choice.version, PackageKind::Design))))
          RunCompiler(choice, program, PackageKind::Design);
      },
      delay, RecorderOr(choice.recorder));
}

std::wstring Win64CompilerLog(const InstallChoice& choice) {
  return InInstallDir(choice, Compiler64LogFile(choice.version));
}

bool CompileLibraryWin64(const InstallChoice& choice, const OutputDirs& dirs64) {
  const CompilerProgram program = FindCompiler(choice, kCompiler64RelativePath);
  const std::wstring unitDir = Win64UnitFolder(choice.installDir);
  // The compiler's log lies in the installation's folder.
  const bool ok = RunJudged(
      JoinPath(dirs64.dplOutputDir, RuntimePackageName(choice.version) + L".bpl"),
      CompilerFolders(choice, {choice.installDir, unitDir}, dirs64),
      [&] {
        RunCompilerLine(choice,
                        Compiler64CommandLine(program.path, program.hasShortForm, choice.version, dirs64, unitDir),
                        Win64CompilerLog(choice));
      },
      nullptr, RecorderOr(choice.recorder));
  if (!ok)
    ui::LogError(L"Win64: a compilação para Win64 falhou; a saída do compilador está em \"" +
                 Win64CompilerLog(choice) + L"\". A biblioteca fica instalada só para Win32.");
  return ok;
}

}  // namespace qrl
