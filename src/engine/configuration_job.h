// What the configuration stage's jobs work on: the choice the wizard left,
// the registry managers every read and write of the IDE's settings goes
// through, and the error that ends the stage.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qrl {

class InstallRecorder;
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
  // Where the stage's changes are noted (see RecorderOr); none: nowhere.
  InstallRecorder* recorder = nullptr;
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

// A file of the installation folder.
std::wstring InInstallDir(const InstallChoice& choice, const std::wstring& name);

// Points a manager at the IDE's key under the current user.
void UseIdeKey(TQzRegManager& manager, int version);

}  // namespace qrl
