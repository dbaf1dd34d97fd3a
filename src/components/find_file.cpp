/*
 * Searches a folder tree depth first: each folder is announced through OnSearchDir, its matching
 * files are collected, and only then are its subfolders entered. The abort flag and the result
 * list are shared by every level of the recursion, so an abort or a full list ends all the loops
 * on the way back up. Messages are pumped between steps, which is how a click can reach Abort
 * while Execute is still running.
 */
#include "components/find_file.h"

#include "ui/application.h"
#include "ui/form_reader.h"
#include "ui/handles.h"

#include <windows.h>

namespace qrl {

namespace {

// Kinds of entries that a search leaves out unless the mask names them.
constexpr std::uint32_t kExcludable = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

// The kinds a search with `mask` lists at all (what the subfolder walk sees).
bool Listed(const WIN32_FIND_DATAW& fd, std::uint32_t mask) {
  // Tests just these three kinds, so a compressed folder is still entered although a compressed
  // file is no result.
  return (fd.dwFileAttributes & kExcludable & ~mask) == 0;
}

}  // namespace

bool FindFileMatches(std::uint32_t attributes, std::uint32_t mask) {
  return (attributes & kExcludable & ~mask) == 0 && (attributes & ~mask) == 0;
}

std::uint32_t FindAttrMask(TQzFindOptions options) {
  // The three file options sit two bits above the Windows attributes they allow: 4, 8 and 16
  // become 1 (read-only), 2 (hidden) and 4 (system). All options, 31, give 0x20A7.
  return 0x20A0u | ((options & (foReadOnlyFiles | foHiddenFiles | foSysFiles)) >> 2);
}

TQzFindFile::TQzFindFile(ui::Component* owner) : ui::Component(owner) {}

TQzFindFile::~TQzFindFile() = default;

void TQzFindFile::SetInitialDir(const std::wstring& dir) {
  std::wstring value = dir;
  // The searches put their own backslash before the mask, so "C:" becomes "C:\*.*".
  if (!value.empty() && value.back() == L'\\') value.pop_back();
  if (value != FInitialDir) FInitialDir = value;
}

void TQzFindFile::Pump() {
  if (ProcessMessages) {
    ProcessMessages();
  } else {
    ui::GetApplication().ProcessMessages();
  }
}

// Zero means no limit. Equality is enough because the count is checked before each entry, which
// adds one name at most.
bool TQzFindFile::CanAddMore() const { return FMaxFiles == 0 || FFiles.Count() != FMaxFiles; }

bool TQzFindFile::Execute() {
  FAborted = false;
  FFiles.Clear();
  SearchDir(FInitialDir);
  return !FAborted;
}

void TQzFindFile::SearchDir(const std::wstring& folder) {
  if (OnSearchDir) OnSearchDir(this, folder);
  Pump();
  SearchFiles(folder);
  if (FOptions & foRecursiveDir) SearchSubDirs(folder);
}

void TQzFindFile::SearchFiles(const std::wstring& folder) {
  const std::wstring prefix = (FOptions & foIncludePath) ? folder + L"\\" : std::wstring();
  const std::uint32_t mask = FindAttrMask(FOptions);
  WIN32_FIND_DATAW fd;
  ui::UniqueFind find(::FindFirstFileW((folder + L"\\" + FFileToSearch).c_str(), &fd));
  // A folder without a match or one that can't be read just adds nothing; Execute still returns
  // true.
  if (!find) return;
  bool more = true;
  while (more && !FAborted && CanAddMore()) {
    if (FindFileMatches(fd.dwFileAttributes, mask)) {
      std::wstring name = prefix + fd.cFileName;
      FFiles.Add(name);
      if (OnFound) OnFound(this, name);
    }
    Pump();
    more = ::FindNextFileW(find.get(), &fd) != FALSE;
  }
}

void TQzFindFile::SearchSubDirs(const std::wstring& folder) {
  // The directory bit lets plain folders through; hidden and system ones still need their option.
  const std::uint32_t mask = FindAttrMask(FOptions) | FILE_ATTRIBUTE_DIRECTORY;
  WIN32_FIND_DATAW fd;
  // Every folder is wanted here, whatever the file mask. The find handle stays open while deeper
  // levels run.
  ui::UniqueFind find(::FindFirstFileW((folder + L"\\*.*").c_str(), &fd));
  if (!find) return;
  bool more = true;
  while (more && !FAborted && CanAddMore()) {
    std::wstring name = fd.cFileName;
    // Entering "." or ".." would search the same folders over again.
    if (Listed(fd, mask) && (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
      SearchDir(folder + L"\\" + name);
    more = ::FindNextFileW(find.get(), &fd) != FALSE;
  }
}

void RegisterFindFileClass(ui::ClassRegistry& registry) {
  using V = const ui::PropValue&;
  registry.Register<TQzFindFile>(L"TQzFindFile", L"TComponent")
      .Prop<TQzFindFile>(L"FileToSearch", [](TQzFindFile& x, V v) { x.SetFileToSearch(v.AsString()); })
      .Prop<TQzFindFile>(L"InitialDir", [](TQzFindFile& x, V v) { x.SetInitialDir(v.AsString()); })
      .Prop<TQzFindFile>(L"MaxFiles", [](TQzFindFile& x, V v) { x.SetMaxFiles(v.AsInt()); })
      .Prop<TQzFindFile>(L"Options", [](TQzFindFile& x, V v) {
        x.SetOptions(static_cast<TQzFindOptions>(v.AsSet({{L"foIncludePath", foIncludePath},
                                                           {L"foRecursiveDir", foRecursiveDir},
                                                           {L"foReadOnlyFiles", foReadOnlyFiles},
                                                           {L"foHiddenFiles", foHiddenFiles},
                                                           {L"foSysFiles", foSysFiles}})));
      })
      .Prop<TQzFindFile>(L"OnFound", [](TQzFindFile& x, V v) { x.OnFound = v.AsEvent<TQzFindFoundEvent>(); })
      .Prop<TQzFindFile>(L"OnSearchDir",
                         [](TQzFindFile& x, V v) { x.OnSearchDir = v.AsEvent<TQzFindSearchDirEvent>(); });
}

}  // namespace qrl
