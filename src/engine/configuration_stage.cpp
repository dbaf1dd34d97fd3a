#include "engine/configuration_stage.h"

#include <windows.h>

#include <cwchar>
#include <map>

#include "components/lib_functions.h"
#include "components/reg_manager.h"
#include "core/compile_command.h"
#include "core/config_format.h"
#include "core/encoding.h"
#include "core/ordinal_case.h"
#include "core/ide_versions.h"
#include "core/package_source.h"
#include "core/registration.h"
#include "core/safe_temp_name.h"
#include "core/setup_options.h"
#include "core/sha256.h"
#include "core/text_functions.h"
#include "core/user_path.h"
#include "core/win64_platform.h"
#include "engine/install_recorder.h"
#include "engine/machine_state.h"
#include "ui/file_io.h"
#include "ui/handles.h"
#include "ui/log_file.h"
#include "ui/registry.h"

namespace qrl {

namespace {

// The file's bytes; EngineError with the system's code when it cannot be read.
std::string ReadBytes(const std::wstring& path) {
  try {
    return ui::ReadFileBytes(path);
  } catch (const ui::FileError& error) {
    throw EngineError("cannot read", path, error.code());
  }
}

// The package source's lines; false, with the failure logged (the file and
// the system's error when it could not be read), when it cannot be read or
// has no line at all.
bool LoadPackageSource(const std::wstring& path, TextLines& lines) {
  std::wstring cause;
  try {
    lines = ReadTextLines(ReadBytes(path));
    if (!lines.empty()) return true;
  } catch (const EngineError& error) {
    cause = L": " + Utf8ToText(error.what());
  }
  ui::LogError(L"A fonte do pacote \"" + path + L"\" está ausente, ilegível ou vazia" + cause + L".");
  return false;
}

void SaveLines(const std::wstring& path, const TextLines& lines) {
  // A folder that the code page cannot hold would be written as another one.
  for (const auto& line : lines) {
    bool lossless = true;
    TextToAnsi(line, &lossless);
    if (!lossless) throw EngineError("text not representable in the ANSI code page for", path);
  }
  const bool existed = ui::FileExists(path);
  ui::SafeFileWriter writer(path);
  const std::string bytes = EncodeTextLines(lines);
  writer.Write(bytes.data(), bytes.size());
  if (!writer.Commit()) throw EngineError("cannot save", path, writer.error());
  ui::Log(L"Gravado: " + path);
  if (Recorder().Recording()) Recorder().FileWritten(path, bytes.size(), Sha256Hex(bytes), existed);
}

// A value's data as the log shows it.
std::wstring DescribeValue(TQzRegManager& reg, const std::wstring& subkey, const std::wstring& name) {
  switch (reg.ValueType(subkey, name)) {
    case ui::RegDataType::String: return L"\"" + reg.ReadString(subkey, name, L"") + L"\"";
    case ui::RegDataType::ExpandString:
      return L"\"" + reg.ReadExpandString(subkey, name, L"") + L"\" (REG_EXPAND_SZ)";
    default: return reg.ValueExists(subkey, name) ? L"valor de outro tipo" : L"não existia";
  }
}

// Every registry value the stage writes goes through here, logged with the
// data it replaces and noted in the installation record: the data before (or
// that there was none), the data after and the keys the write made. A list
// value (";"-separated entries the setup adds to) is undone entry by entry.
// `expand` stores it as REG_EXPAND_SZ. True when the value holds the data
// afterwards: a key that the user may not write to is not even opened, and
// the manager says nothing.
bool WriteValue(TQzRegManager& reg, const std::wstring& subkey, const std::wstring& name,
                const std::wstring& value, ValueKind kind = ValueKind::Whole, bool expand = false) {
  const std::wstring before = DescribeValue(reg, subkey, name);
  // The stage points its managers at these two roots only.
  const RegistryRoot root = RegistryRootOf(reg.GetRootKey()).value_or(RegistryRoot::CurrentUser);
  std::wstring key = reg.GetKeyPath(subkey);
  while (!key.empty() && key.front() == L'\\') key.erase(0, 1);
  InstallRecorder& recorder = Recorder();
  const bool recording = recorder.Recording();
  const std::optional<RegData> old = recording ? ReadRegData(root, key, name) : std::nullopt;
  const std::vector<std::wstring> missing = recording ? MissingKeys(root, key) : std::vector<std::wstring>();
  if (expand)
    reg.WriteExpandString(subkey, name, value);
  else
    reg.WriteString(subkey, name, value);
  const std::wstring where = L"Registro: " + RootName(root) + L"\\" + key + L" \"" + name + L"\"";
  const bool stored =
      reg.ValueType(subkey, name) == (expand ? ui::RegDataType::ExpandString : ui::RegDataType::String) &&
      (expand ? reg.ReadExpandString(subkey, name, L"") : reg.ReadString(subkey, name, L"")) == value;
  if (!stored) {
    ui::LogError(where + L" não pôde ser gravado.");
    return false;
  }
  ui::Log(where + L" = \"" + value + L"\"" + (expand ? L" (REG_EXPAND_SZ)" : L"") + L" (antes: " + before + L").");
  if (!recording) return true;
  const std::optional<RegData> now = ReadRegData(root, key, name);
  if (!now) return true;
  recorder.KeysMade(root, missing);
  RecordedValue recorded;
  recorded.root = root;
  recorded.key = key;
  recorded.name = name;
  recorded.kind = kind;
  recorded.before = old;
  recorded.after = *now;
  recorder.ValueWritten(std::move(recorded));
  return true;
}

PathValue ReadPathValue(TQzRegManager& reg) {
  switch (reg.ValueType(L"", kPathValueName)) {
    case ui::RegDataType::String: return {PathValueType::String, reg.ReadString(L"", kPathValueName, L"")};
    case ui::RegDataType::ExpandString:
      return {PathValueType::ExpandString, reg.ReadExpandString(L"", kPathValueName, L"")};
    default:
      return {reg.ValueExists(L"", kPathValueName) ? PathValueType::Other : PathValueType::Missing, L""};
  }
}

// The references of a PATH entry as this user's programs see them.
std::wstring ExpandWithEnvironment(std::wstring_view text) {
  const std::wstring in(text);
  const DWORD needed = ::ExpandEnvironmentStringsW(in.c_str(), nullptr, 0);
  if (needed == 0) return in;
  std::wstring out(needed, L'\0');
  const DWORD got = ::ExpandEnvironmentStringsW(in.c_str(), out.data(), needed);
  if (got == 0 || got > needed) return in;
  out.resize(got - 1);
  return out;
}

// What the environment block's variables other than PATH take, in
// characters, its final NUL included: the PATH a program gets is the
// system's and the user's joined, the rest comes as this process has it.
std::size_t OtherEnvironmentSize() {
  wchar_t* block = ::GetEnvironmentStringsW();
  if (!block) return 0;
  std::size_t size = 1;
  for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1)
    if (!StartsWithOrdinalNoCase(entry, L"PATH=")) size += std::wcslen(entry) + 1;
  ::FreeEnvironmentStringsW(block);
  return size;
}

std::vector<bool> CheckedFlags(const InstallChoice& choice) {
  std::vector<bool> checked(choice.unitFiles.size());
  for (std::size_t i = 0; i < checked.size(); ++i)
    checked[i] = choice.isChecked && choice.isChecked(static_cast<int>(i));
  return checked;
}

std::wstring InInstallDir(const InstallChoice& choice, const std::wstring& name) {
  return JoinPath(choice.installDir, name);
}

// The IDE's managers make every key they open, reads included; so the keys a
// step may open that were missing before it and exist after it are the
// setup's, removed again by the uninstaller once empty.
class KeysMadeWatch {
 public:
  KeysMadeWatch() = default;
  explicit KeysMadeWatch(std::initializer_list<std::pair<RegistryRoot, std::wstring>> keys) { Add(keys); }
  void Add(std::initializer_list<std::pair<RegistryRoot, std::wstring>> keys) {
    if (!Recorder().Recording()) return;
    for (const auto& [root, key] : keys)
      for (std::wstring& missing : MissingKeys(root, key)) missing_.emplace_back(root, std::move(missing));
  }
  ~KeysMadeWatch() {
    for (const auto& [root, key] : missing_) Recorder().KeysMade(root, {key});
  }
  KeysMadeWatch(const KeysMadeWatch&) = delete;
  KeysMadeWatch& operator=(const KeysMadeWatch&) = delete;

 private:
  std::vector<std::pair<RegistryRoot, std::wstring>> missing_;
};

// The component that holds the macro's source value for a version.
TQzRegManager& MacroSourceManager(const StageRegistry& registry, int version) {
  switch (OutputDirRoutineFor(version)) {
    case OutputDirRoutine::Bds: return registry.RegManEnv;
    case OutputDirRoutine::CodeGear:
      return version == 11 ? registry.RegManCodGear : registry.RegManCG_12;
    case OutputDirRoutine::Embarcadero: return registry.RegMan_Embarcadero;
    default: return registry.RegMan;
  }
}

// Points a manager at the IDE's key under the current user.
void UseIdeKey(TQzRegManager& manager, int version) {
  manager.SetRootKey(TQzRootKeys::HKeyCurrentUser);
  manager.SetKey(IdeKeyPath(version));
}

// The value the plan's macro is replaced from; empty when that is the IDE's
// root folder. The keys the read makes go to `watch`.
std::wstring ReadMacroSource(const OutputDirPlan& plan, const StageRegistry& registry, int version,
                             KeysMadeWatch& watch) {
  if (plan.usesIdeRootDir) return {};
  watch.Add({{plan.macroSource.root, plan.macroSource.key}});
  TQzRegManager& manager = MacroSourceManager(registry, version);
  manager.SetRootKey(RootKeysOf(plan.macroSource.root));
  manager.SetKey(plan.macroSource.key);
  return manager.ReadString(L"", plan.macroSource.value, L"");
}

// Creates the folder with its missing parents, each noted as the setup's.
void CreateRecordedFolder(const std::wstring& folder) {
  const auto made = Recorder().Recording() ? MissingFolders(folder) : std::vector<std::wstring>();
  ui::CreateFolderTree(folder);
  Recorder().FoldersMade(made);
}

OutputDirs ReadOutputDirsFor(const InstallChoice& choice, const StageRegistry& registry,
                             OutputDirRoutine routine) {
  const OutputDirPlan plan = OutputDirPlanFor(choice.version);
  if (plan.routine != routine || routine == OutputDirRoutine::None) return {};
  KeysMadeWatch watch;
  for (const std::wstring& subkey : plan.librarySubkeys)
    watch.Add({{RegistryRoot::CurrentUser, plan.ideKey + L"\\" + subkey}});
  const std::wstring source = ReadMacroSource(plan, registry, choice.version, watch);
  TQzRegManager& ide = registry.RegMan;
  ide.SetRootKey(TQzRootKeys::HKeyCurrentUser);
  ide.SetKey(plan.ideKey);
  std::vector<std::wstring> dpl, dcp;
  for (const std::wstring& subkey : plan.librarySubkeys) {
    dpl.push_back(ide.ReadString(subkey, kPackageDplOutput, L""));
    dcp.push_back(ide.ReadString(subkey, kPackageDcpOutput, L""));
  }
  const OutputDirs dirs = CreateOutputDirs(
      ResolveOutputDirs(choice.version, PickLibraryValue(dpl), PickLibraryValue(dcp),
                        choice.ideRootDir, source, choice.installDir),
      choice.installDir);
  ui::Log(L"Pastas de saída: pacotes \"" + dirs.dplOutputDir + L"\", símbolos \"" + dirs.dcpOutputDir + L"\".");
  return dirs;
}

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
void RecordCompilerOutput(const std::vector<WatchedFolder>& folders, const FolderListing& before) {
  for (const auto& [path, stamp] : ListFiles(folders)) {
    const auto old = before.find(path);
    if (old != before.end() && old->second == stamp) continue;
    const std::string digest = FileDigest(path);
    if (!digest.empty()) Recorder().FileWritten(path, stamp.first, digest, old != before.end());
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

// A package source left as it was because it does not read as a package
// (a comment left open, no "end."); false, as for one that cannot be read.
bool NotAPackage(const std::wstring& path) {
  ui::LogError(L"A fonte do pacote \"" + path + L"\" não se lê como um pacote; ficou como estava.");
  return false;
}

}  // namespace

EngineError::EngineError(const std::string& what, const std::wstring& path, unsigned long code)
    : std::runtime_error(ui::DescribeFailure(what, path, code)), path_(path), code_(code) {}

bool WriteRuntimePackage(const InstallChoice& choice) {
  const std::wstring path = InInstallDir(choice, PackageSourceFile(choice.version, PackageKind::Runtime));
  TextLines lines;
  if (!LoadPackageSource(path, lines)) return false;
  const TextLines rewritten = ComposeRuntimePackage(lines, choice.version, choice.unitFiles,
                                                    CheckedFlags(choice), choice.hasSources);
  if (rewritten.empty()) return NotAPackage(path);
  SaveLines(path, rewritten);
  return true;
}

bool WriteDesignPackage(const InstallChoice& choice) {
  const std::wstring path = InInstallDir(choice, PackageSourceFile(choice.version, PackageKind::Design));
  TextLines lines;
  if (!LoadPackageSource(path, lines)) return false;
  const auto exists = [&](const std::wstring& name) { return ui::FileExists(InInstallDir(choice, name)); };
  const TextLines rewritten = ComposeDesignPackage(lines, choice.version, exists);
  if (rewritten.empty()) return NotAPackage(path);
  SaveLines(path, rewritten);
  return true;
}

void FillCompilerConfigs(const InstallChoice& choice, const OutputDirs& dirs) {
  const struct {
    std::wstring file;
    std::vector<std::wstring> args;
  } configs[] = {
      {RuntimePackageName(choice.version) + L".cfg",
       RuntimeConfigArguments(dirs.dplOutputDir, dirs.dcpOutputDir)},
      {DesignPackageName(choice.version) + L".cfg",
       DesignConfigArguments(dirs.dplOutputDir, dirs.dcpOutputDir)},
  };
  for (const auto& config : configs) {
    const std::wstring path = InInstallDir(choice, config.file);
    if (!ui::FileExists(path)) continue;
    SaveLines(path, FormatConfigLines(ReadTextLines(ReadBytes(path)), config.args));
  }
}

OutputDirs CreateOutputDirs(OutputDirs dirs, const std::wstring& installDir) {
  dirs = EnsureOutputDirs(std::move(dirs), installDir);
  for (const std::wstring* folder : {&dirs.dplOutputDir, &dirs.dcpOutputDir}) CreateRecordedFolder(*folder);
  return dirs;
}

std::optional<OutputDirs> ReadWin64OutputDirs(const InstallChoice& choice, const StageRegistry& registry) {
  if (!HasWin64Platform(choice.version)) return std::nullopt;
  const std::wstring compiler = JoinPath(choice.ideRootDir, kCompiler64RelativePath);
  if (!CompilesForWin64(choice.version, ui::FileExists(compiler))) {
    ui::Log(L"Win64: o compilador \"" + compiler + L"\" não existe; a biblioteca é instalada só para Win32.");
    return std::nullopt;
  }
  const OutputDirPlan plan = OutputDirPlanFor(choice.version);
  KeysMadeWatch watch({{RegistryRoot::CurrentUser, plan.ideKey + L"\\" + kWin64LibrarySubkey}});
  const std::wstring source = ReadMacroSource(plan, registry, choice.version, watch);
  TQzRegManager& ide = registry.RegMan;
  UseIdeKey(ide, choice.version);
  const OutputDirs dirs =
      ResolveWin64OutputDirs(choice.version, ide.ReadString(kWin64LibrarySubkey, kPackageDplOutput, L""),
                             ide.ReadString(kWin64LibrarySubkey, kPackageDcpOutput, L""), source);
  for (const std::wstring& folder : {dirs.dplOutputDir, dirs.dcpOutputDir, Win64UnitFolder(choice.installDir)})
    CreateRecordedFolder(folder);
  ui::Log(L"Pastas de saída Win64: pacotes \"" + dirs.dplOutputDir + L"\", símbolos \"" + dirs.dcpOutputDir +
          L"\", unidades \"" + Win64UnitFolder(choice.installDir) + L"\".");
  return dirs;
}

OutputDirs ReadOutputDirsDelphi(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::Delphi);
}
OutputDirs ReadOutputDirsBds(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::Bds);
}
OutputDirs ReadOutputDirsCodeGear(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::CodeGear);
}
OutputDirs ReadOutputDirsEmbarcadero(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutine::Embarcadero);
}
OutputDirs ReadOutputDirs(const InstallChoice& choice, const StageRegistry& registry) {
  return ReadOutputDirsFor(choice, registry, OutputDirRoutineFor(choice.version));
}

FileStamp FileStampOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return kNoFile;
  return static_cast<FileStamp>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                data.ftLastWriteTime.dwLowDateTime);
}

namespace {

// The earlier runtime package, moved aside for the compiler's run under a
// name of the safe writer's kind in its own folder. When it cannot be moved
// (held open), its write time is what the judgement has.
class EarlierPackage {
 public:
  explicit EarlierPackage(std::wstring package) : package_(std::move(package)) {
    before_.stamp = FileStampOf(package_);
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

}  // namespace

namespace {

// Runs the compilations (`run`) of a package and judges them by the package
// they must produce (see CompilationSucceeded); what they wrote in the
// folders is recorded. `delay` gets the pauses, when there is one.
bool RunJudged(const std::wstring& package, const std::vector<WatchedFolder>& folders,
               const std::function<void()>& run, const std::function<void(int)>& delay) {
  // Listed before the earlier package is moved aside, and again once it is
  // settled, so that the record sees the package replaced, never its
  // temporary name.
  const FolderListing filesBefore = Recorder().Recording() ? ListFiles(folders) : FolderListing();
  EarlierPackage earlier(package);
  if (delay) delay(500);
  run();
  if (delay) delay(1500);
  const bool ok = CompilationSucceeded(earlier.Before(), FileStampOf(package));
  earlier.Settle(ok);
  if (Recorder().Recording()) RecordCompilerOutput(folders, filesBefore);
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
      delay);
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
      nullptr);
  if (!ok)
    ui::LogError(L"Win64: a compilação para Win64 falhou; a saída do compilador está em \"" +
                 Win64CompilerLog(choice) + L"\". A biblioteca fica instalada só para Win32.");
  return ok;
}

bool RegisterWin64(const InstallChoice& choice, const StageRegistry& registry) {
  TQzRegManager& reg = registry.RegMan;
  UseIdeKey(reg, choice.version);
  KeysMadeWatch watch({{RegistryRoot::CurrentUser, IdeKeyPath(choice.version) + L"\\" + kWin64LibrarySubkey}});
  const std::wstring entry =
      LibraryEntry(choice.version, Win64UnitFolder(choice.installDir), choice.ideRootDir);
  const std::wstring name = SearchPathNames(choice.version);
  const auto merged = MergeSearchPath(reg.ReadString(kWin64LibrarySubkey, name, L""), entry);
  return !merged || WriteValue(reg, kWin64LibrarySubkey, name, *merged, ValueKind::List);
}

bool RegisterInIde(const InstallChoice& choice, const OutputDirs& dirs,
                   const StageRegistry& registry) {
  const int v = choice.version;
  TQzRegManager& reg = registry.RegMan;
  UseIdeKey(reg, v);
  const std::wstring ideKey = IdeKeyPath(v);
  KeysMadeWatch watch({{RegistryRoot::CurrentUser, ideKey + L"\\" + kKnownPackagesSubkey},
                       {RegistryRoot::CurrentUser, ideKey + L"\\" + kPaletteSubkey},
                       {RegistryRoot::LocalMachine, ideKey}});
  for (const std::wstring& subkey : SearchPathKeys(v)) watch.Add({{RegistryRoot::CurrentUser, ideKey + L"\\" + subkey}});

  // A value that cannot be stored ends the registration there: the IDE
  // would otherwise load a library registered only in part.
  const std::wstring runtime = RuntimePackagePath(v, dirs.dplOutputDir, choice.installDir);
  if (ui::FileExists(runtime) && !WriteValue(reg, kKnownPackagesSubkey, runtime, kRuntimePackageDescription))
    return false;
  const std::wstring design = DesignPackagePath(v, runtime);
  if (ui::FileExists(design) && !WriteValue(reg, kKnownPackagesSubkey, design, kDesignPackageDescription))
    return false;

  const std::wstring entry = LibraryEntry(v, choice.installDir, choice.ideRootDir);
  for (const std::wstring& subkey : SearchPathKeys(v)) {
    const auto merged = MergeSearchPath(reg.ReadString(subkey, SearchPathNames(v), L""), entry);
    if (merged && !WriteValue(reg, subkey, SearchPathNames(v), *merged, ValueKind::List)) return false;
  }

  std::vector<PaletteComponent> components;
  for (std::size_t i = 0; i < choice.componentNames.size(); ++i) {
    PaletteComponent c;
    c.unitFile = i < choice.unitFiles.size() ? choice.unitFiles[i] : std::wstring();
    c.componentName = choice.componentNames[i];
    c.paletteName = i < choice.paletteNames.size() ? choice.paletteNames[i] : std::wstring();
    c.checked = choice.isChecked && choice.isChecked(static_cast<int>(i));
    components.push_back(std::move(c));
  }
  for (const wchar_t* suffix : PaletteSuffixes) {
    const std::wstring name = PaletteValueName(suffix);
    const std::wstring value =
        BuildPaletteValue(reg.ReadString(kPaletteSubkey, name, L""), suffix, v, components);
    if (!value.empty() && !WriteValue(reg, kPaletteSubkey, name, value, ValueKind::List)) return false;
  }

  // The wizard keeps this folder on the next run. A standard user may not
  // write under the local machine (and an elevated setup would register the
  // library for the administrator instead): the folder then goes to the
  // same key of the current user, which the wizard reads first.
  reg.SetRootKey(TQzRootKeys::HKeyLocalMachine);
  reg.SetKey(IdeKeyPath(v));
  bool recorded = false;
  try {
    recorded = WriteValue(reg, L"", kPathQrlValue, choice.installDir);
  } catch (const ui::RegistryError& error) {
    ui::LogError(L"Registro: PathQRL recusado em HKEY_LOCAL_MACHINE: " + Utf8ToText(error.what()));
  }
  if (recorded) return true;
  UseIdeKey(reg, v);
  return WriteValue(reg, L"", kPathQrlValue, choice.installDir);
}

PathAddition AddPackageFolderToPath(const InstallChoice& choice, const OutputDirs& dirs,
                                    const StageRegistry& registry) {
  // Where the compiled packages are: the output folder, or the installation
  // folder for the versions that have none.
  const std::wstring folder = dirs.dplOutputDir.empty() ? choice.installDir : dirs.dplOutputDir;
  TQzRegManager& user = registry.RegManEnv;
  user.SetRootKey(TQzRootKeys::HKeyCurrentUser);
  user.SetKey(kUserEnvironmentKey);
  TQzRegManager& system = registry.RegManCodGear;
  system.SetRootKey(TQzRootKeys::HKeyLocalMachine);
  system.SetKey(kSystemEnvironmentKey);
  const UserPathPlan plan =
      PlanUserPath(folder, ReadPathValue(user), ReadPathValue(system), ExpandWithEnvironment, OtherEnvironmentSize());
  switch (plan.action) {
    case UserPathAction::Append: break;
    case UserPathAction::InUserPath:
      ui::Log(L"PATH: \"" + folder + L"\" já está no PATH do usuário.");
      return {folder};
    case UserPathAction::InSystemPath:
      ui::Log(L"PATH: \"" + folder + L"\" já está no PATH do sistema.");
      return {folder};
    case UserPathAction::FolderUnfit:
      ui::LogError(L"PATH: \"" + folder + L"\" não foi incluída no PATH do usuário: o nome seria lido como outra pasta.");
      return {folder};
    case UserPathAction::UserPathUnfit:
      ui::LogError(L"PATH: o PATH do usuário não é um texto; \"" + folder + L"\" não foi incluída.");
      return {folder};
    case UserPathAction::UserPathTooLong:
      ui::LogError(L"PATH: \"" + folder + L"\" não foi incluída: o PATH do usuário passaria de " +
                   WideDecimal(static_cast<int>(kMaxUserPath)) + L" caracteres, o limite do Windows.");
      return {folder};
    case UserPathAction::EnvironmentTooLong:
      ui::LogError(L"PATH: \"" + folder + L"\" não foi incluída: o ambiente dos programas passaria de " +
                   WideDecimal(static_cast<int>(kMaxEnvironmentBlock)) + L" caracteres, o limite do Windows.");
      return {folder};
    case UserPathAction::NoFolder: return {folder};
  }
  bool written = false;
  std::wstring cause;
  try {
    written = WriteValue(user, L"", kPathValueName, plan.newValue.text, ValueKind::List,
                         plan.newValue.type == PathValueType::ExpandString);
  } catch (const ui::RegistryError& error) {
    cause = L" (erro " + WideDecimal(static_cast<int>(error.code())) + L")";
  }
  if (!written) {
    ui::LogError(L"PATH: \"" + folder + L"\" não foi incluída: o PATH do usuário não pôde ser gravado" + cause + L".");
    return {folder, false, true};
  }
  BroadcastEnvironmentChange();
  ui::Log(L"PATH: \"" + folder + L"\" incluída no PATH do usuário; os programas abertos depois da instalação a encontram.");
  return {folder, true};
}

}  // namespace qrl
