// TQzFindFile: collects the files matching one mask in a folder and,
// optionally, its subfolders, filtered by attributes, with a limit, an abort
// and events; pending window messages are processed between entries so the
// window stays responsive.
#pragma once

#include "ui/component.h"
#include "ui/string_list.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qrl {

namespace ui {
class ClassRegistry;
}

using TQzFindOptions = std::uint8_t;
inline constexpr TQzFindOptions foIncludePath = 1;    // results carry the folder
inline constexpr TQzFindOptions foRecursiveDir = 2;   // search subfolders too
inline constexpr TQzFindOptions foReadOnlyFiles = 4;  // read-only files may match
inline constexpr TQzFindOptions foHiddenFiles = 8;    // hidden files match, hidden folders are entered
inline constexpr TQzFindOptions foSysFiles = 16;      // system files match, system folders are entered
inline constexpr TQzFindOptions foAllFindOptions = 31;

using TQzFindFoundEvent = std::function<void(ui::Component* sender, const std::wstring& file_name)>;
using TQzFindSearchDirEvent = std::function<void(ui::Component* sender, const std::wstring& directory)>;

// File attributes a search accepts: archive, normal and not-indexed, plus
// read-only, hidden and system as the options allow.
std::uint32_t FindAttrMask(TQzFindOptions options);
// Whether a file entry with `attributes` is a result under `mask`: hidden,
// system and directory entries only when the mask names them, and every
// attribute bit of the entry within the mask (so a compressed, encrypted or
// temporary file never matches).
bool FindFileMatches(std::uint32_t attributes, std::uint32_t mask);

class TQzFindFile : public ui::Component {
 public:
  explicit TQzFindFile(ui::Component* owner);
  ~TQzFindFile() override;
  std::wstring_view ClassName() const override { return L"TQzFindFile"; }

  const std::wstring& GetFileToSearch() const { return FFileToSearch; }
  void SetFileToSearch(const std::wstring& mask) { FFileToSearch = mask; }
  // Stored without one trailing "\" ("C:\" becomes "C:").
  const std::wstring& GetInitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::wstring& dir);
  std::int32_t GetMaxFiles() const { return FMaxFiles; }
  void SetMaxFiles(std::int32_t n) { FMaxFiles = n; }
  TQzFindOptions GetOptions() const { return FOptions; }
  void SetOptions(TQzFindOptions o) { FOptions = o; }
  const ui::StringList& Files() const { return FFiles; }
  bool Aborted() const { return FAborted; }

  // True when the search ran to its end or reached MaxFiles, false when aborted.
  bool Execute();
  // Stops a running search at its next check.
  void Abort() { FAborted = true; }

  TQzFindFoundEvent OnFound;
  TQzFindSearchDirEvent OnSearchDir;

  // What "process pending messages" does; the application's message pump by
  // default (tests may count the calls).
  std::function<void()> ProcessMessages;

 private:
  bool CanAddMore() const;
  void SearchDir(const std::wstring& folder);
  void SearchFiles(const std::wstring& folder);
  void SearchSubDirs(const std::wstring& folder);
  void Pump();

  bool FAborted = false;
  std::wstring FFileToSearch;
  ui::StringList FFiles;
  std::wstring FInitialDir;
  std::int32_t FMaxFiles = 0;
  TQzFindOptions FOptions = foAllFindOptions;
};

// Makes TQzFindFile known to form files (FileToSearch, InitialDir, MaxFiles,
// Options, OnFound, OnSearchDir).
void RegisterFindFileClass(ui::ClassRegistry& registry);

}  // namespace qrl
