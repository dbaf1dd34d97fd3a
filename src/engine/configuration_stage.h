// The configuration stage's work: the package sources rewritten for the
// components chosen, the IDE's package output folders, the compiler
// configurations filled, the compiler run and the library registered in the
// IDE. The form runs the steps, shows the marks and the messages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/compile_command.h"
#include <stdexcept>
#include <string>
#include <vector>

#include "core/output_dirs.h"

namespace qrl {

class TQzRegManager;

// The configuration stage's registry managers: every read and write of the
// IDE's settings goes through them.
struct StageRegistry {
  TQzRegManager& RegMan;              // the IDE's key (current user; PathQRL under the machine)
  TQzRegManager& RegManEnv;           // the user's environment (PATH)
  TQzRegManager& RegManCodGear;       // the system environment (BDSCOMMONDIR)
  TQzRegManager& RegManCG_12;         // shell folders, for 2009 and 2010
  TQzRegManager& RegMan_Embarcadero;  // shell folders, for XE and XE2
};

// What the stage works on, as the wizard left it.
struct InstallChoice {
  int version = 0;
  std::wstring installDir;
  std::wstring ideRootDir;
  bool hasSources = false;
  std::vector<std::wstring> unitFiles;
  std::vector<std::wstring> componentNames;
  std::vector<std::wstring> paletteNames;
  // Whether component i is checked in the list the user saw (mapped back by
  // name by the caller).
  std::function<bool(int)> isChecked;
};

// An error that ends the stage with its unknown-error message. It keeps what
// failed, the path it concerned and the system's error code (0 when the
// system reported none), all three in its text as well.
class EngineError : public std::runtime_error {
 public:
  EngineError(const std::string& what, const std::wstring& path, unsigned long code = 0);
  const std::wstring& path() const noexcept { return path_; }
  unsigned long code() const noexcept { return code_; }

 private:
  std::wstring path_;
  unsigned long code_;
};

// Rewrites QRLLib{v}0.dpk / QRLDsg{v}0.dpk in the installation folder. False
// (file untouched) when the source is missing, unreadable, empty or not a
// package (a comment left open, no "end."); throws EngineError when the new
// text cannot be saved (the old file stays whole).
bool WriteRuntimePackage(const InstallChoice& choice);
bool WriteDesignPackage(const InstallChoice& choice);

// Fills the output folders into QRLLib{v}0.cfg and QRLDsg{v}0.cfg where they
// exist. Throws ConfigFormatError for a template that does not fit and
// EngineError when a file cannot be read or saved.
void FillCompilerConfigs(const InstallChoice& choice, const OutputDirs& dirs);

// The IDE's package output folders for the version (empty for 3 and 4),
// created when missing. Each routine serves its versions; ReadOutputDirs picks
// the one for choice.version.
OutputDirs ReadOutputDirsDelphi(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirsBds(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirsCodeGear(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirsEmbarcadero(const InstallChoice& choice, const StageRegistry& registry);
OutputDirs ReadOutputDirs(const InstallChoice& choice, const StageRegistry& registry);
// Empty folders fall back to the installation folder; missing ones are
// created with their parents.
OutputDirs CreateOutputDirs(OutputDirs dirs, const std::wstring& installDir);

// The file's last write time at full resolution, kNoFile when it is missing
// or a folder.
FileStamp FileStampOf(const std::wstring& path);

// Compiles the runtime package (and the design package when its source
// exists) with the IDE's compiler, started in the installation folder with
// the package file name alone and its output sent to QRLLib{v}0.log /
// QRLDsg{v}0.log (a log that cannot be made is left out, and the log of the
// run says so). The earlier runtime package is moved aside first, and put
// back when no new one comes. True when the compiled runtime package exists
// afterwards and is not the earlier one (see CompilationSucceeded). `delay`
// is called with the pauses in milliseconds.
// Throws EngineError when the installation folder cannot be made current.
bool CompileLibrary(const InstallChoice& choice, const OutputDirs& dirs,
                    const std::function<void(int)>& delay);

// XE2's Win64 platform, when the IDE's bin folder holds its compiler: the
// package and symbol folders read from the IDE's Win64 library key (its
// defaults where the key names none) and the installation's Win64 unit
// folder, all created when missing. Nothing for another version, or
// without the compiler (which the log says).
std::optional<OutputDirs> ReadWin64OutputDirs(const InstallChoice& choice, const StageRegistry& registry);

// The runtime package compiled with the 64-bit compiler into those folders,
// its units into the Win64 unit folder, the compiler's output sent to
// Win64CompilerLog. Judged and recorded as CompileLibrary's; the design
// package stays 32-bit. Throws EngineError as CompileLibrary does.
bool CompileLibraryWin64(const InstallChoice& choice, const OutputDirs& dirs64);
std::wstring Win64CompilerLog(const InstallChoice& choice);

// The Win64 unit folder added (once) to the Win64 library key's search
// path. False, as for RegisterInIde, when the value could not be stored.
bool RegisterWin64(const InstallChoice& choice, const StageRegistry& registry);

// Known packages, search path, palette pages and PathQRL. False, with the
// value in the log, when one could not be stored (its key not even opened
// for writing); the values after it are not written. A value refused once
// its key was open throws ui::RegistryError.
bool RegisterInIde(const InstallChoice& choice, const OutputDirs& dirs,
                   const StageRegistry& registry);

struct PathAddition {
  std::wstring folder;  // the folder of the compiled packages
  bool added = false;
  bool failed = false;  // the new PATH could not be written
};

// After a registration: the folder of the compiled packages appended to the
// user's PATH when neither the user's nor the system's PATH holds it, and
// the running programs told. The system's PATH is never changed. A folder
// left out on purpose (already there, a PATH past Windows' limits) is no
// failure; the reason is logged either way.
PathAddition AddPackageFolderToPath(const InstallChoice& choice, const OutputDirs& dirs,
                                    const StageRegistry& registry);

}  // namespace qrl
