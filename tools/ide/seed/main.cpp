// qrlide.exe: the registry side of the substitute IDE. Seeds one IDE version
// the way an installed Delphi looks to the setup, prints back every value the
// setup reads or writes, and removes it again.
//   qrlide seed --version N --root DIR [--pathqrl DIR] [--user-pathqrl DIR]
//               [--dpl-output VALUE]
//               [--dcp-output VALUE] [--search-path VALUE] [--env-path VALUE]
//               [--common-docs DIR] [--bdscommondir DIR] [--library-subkey KEY]
//               [--dcc32 FILE] [--dcc64 FILE|none]
//     (XE2 also gets its Win64 library key with the IDE's defaults, and
//     dcc64.exe beside dcc32.exe unless --dcc64 none)
//               [--known-package PATH=DESCRIPTION] [--palette NAME=COMPONENTS]
//   qrlide set --version N --subkey KEY --name NAME --data TEXT
//              (a string value below the IDE's key of the current user)
//   qrlide dump --version N
//   qrlide export --version N  (the IDE's keys and the user's PATH, byte for byte)
//   qrlide entry --version N   (the library's entry in the installed programs)
//   qrlide clear --version N
//   qrlide reset               (every version cleared, the shared values as the
//                               prefix had them before its first reset)
//   qrlide serve               (the commands above from standard input, one a
//                               line, each answered as qrldrive's session
//                               answers: one process for a whole test)
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/ide_versions.h"
#include "core/output_dirs.h"
#include "core/text_functions.h"
#include "core/registration.h"
#include "core/win64_platform.h"
#include "seed/ide_registry.h"
#include "session/session.h"

namespace {

using namespace qrl;
using namespace qrl::ide;

constexpr const wchar_t* kShellFolders =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const wchar_t* kSystemEnvironment =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Values outside the IDE's own keys that seed overrides; their earlier
// contents are kept here so that clear can put them back.
std::wstring SavedKey(int version) {
  return L"Software\\QRL Substitute IDE\\" + std::to_wstring(version);
}

struct SharedValue {
  HKEY root;
  const wchar_t* rootName;
  const wchar_t* key;
  const wchar_t* name;
};
const SharedValue kUserPath{HKEY_CURRENT_USER, L"HKCU", L"Environment", L"PATH"};
const SharedValue kCommonDocs{HKEY_LOCAL_MACHINE, L"HKLM", kShellFolders, L"Common Documents"};
const SharedValue kBdsCommonDir{HKEY_LOCAL_MACHINE, L"HKLM", kSystemEnvironment, L"BDSCOMMONDIR"};

std::wstring SavedName(const SharedValue& v) {
  return std::wstring(v.rootName) + L"|" + v.key + L"|" + v.name;
}

// In a session everything goes to standard output, messages marked.
bool g_session = false;

void Print(const std::wstring& text) {
  const std::string bytes = TextToUtf8(text + L"\n");
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void Error(const std::wstring& text) {
  const std::string bytes = TextToUtf8(L"qrlide: " + text + L"\n");
  if (g_session) {
    std::fputc(session::kMessageMark, stdout);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

// Keeps a value's contents (its type too, for PATH may be an expand-string
// value) under `store`, unless it holds them already.
bool KeepShared(const std::wstring& store, const SharedValue& v) {
  const std::wstring saved = SavedName(v);
  if (ReadRegString(HKEY_CURRENT_USER, store, saved)) return true;
  const auto old = ReadRegString(v.root, v.key, v.name);
  const auto type = ReadRegType(v.root, v.key, v.name);
  const wchar_t* mark = !old ? L"0" : type == REG_EXPAND_SZ ? L"2" : L"1";
  return WriteRegString(HKEY_CURRENT_USER, store, saved, mark + old.value_or(L""));
}

// Puts back what `store` keeps of the value (removes it when it was absent).
bool PutBackShared(const std::wstring& store, const SharedValue& v) {
  const auto saved = ReadRegString(HKEY_CURRENT_USER, store, SavedName(v));
  if (!saved) return true;
  if (!saved->empty() && ((*saved)[0] == L'1' || (*saved)[0] == L'2'))
    return WriteRegString(v.root, v.key, v.name, saved->substr(1), (*saved)[0] == L'2' ? REG_EXPAND_SZ : REG_SZ);
  DeleteRegValue(v.root, v.key, v.name);
  return true;
}

// The contents from before the first seed, so that clear can put them back.
bool SaveShared(int version, const SharedValue& v) { return KeepShared(SavedKey(version), v); }

bool SetShared(int version, const SharedValue& v, const std::wstring& value) {
  return SaveShared(version, v) && WriteRegString(v.root, v.key, v.name, value);
}

void RestoreShared(int version, const SharedValue& v) { PutBackShared(SavedKey(version), v); }

std::wstring ExeFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool MakeFolders(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attr = GetFileAttributesW(path.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES) return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const auto slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos && slash > 2) MakeFolders(path.substr(0, slash));
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::wstring LibrarySubkey(int version, const std::map<std::wstring, std::wstring>& opts) {
  const auto it = opts.find(L"--library-subkey");
  if (it != opts.end()) return it->second;
  // XE2 keeps its library settings per platform.
  return version == 16 ? L"Library\\Win32" : L"Library";
}

int Seed(int version, const std::map<std::wstring, std::wstring>& opts) {
  const auto get = [&](const wchar_t* name) -> const std::wstring* {
    const auto it = opts.find(name);
    return it == opts.end() ? nullptr : &it->second;
  };
  const std::wstring* root = get(L"--root");
  if (!root || root->empty()) {
    Error(L"seed needs --root DIR");
    return 2;
  }
  const std::wstring ideKey = IdeKeyPath(version);
  bool ok = WriteRegString(HKEY_LOCAL_MACHINE, ideKey, L"RootDir", *root);
  if (const auto* v = get(L"--pathqrl")) ok = ok && WriteRegString(HKEY_LOCAL_MACHINE, ideKey, L"PathQRL", *v);
  // Where a setup run by a standard user records the folder.
  if (const auto* v = get(L"--user-pathqrl")) ok = ok && WriteRegString(HKEY_CURRENT_USER, ideKey, L"PathQRL", *v);
  const std::wstring library = ideKey + L"\\" + LibrarySubkey(version, opts);
  if (const auto* v = get(L"--dpl-output"))
    ok = ok && WriteRegString(HKEY_CURRENT_USER, library, kPackageDplOutput, *v);
  if (const auto* v = get(L"--dcp-output"))
    ok = ok && WriteRegString(HKEY_CURRENT_USER, library, kPackageDcpOutput, *v);
  if (const auto* v = get(L"--search-path"))
    ok = ok && WriteRegString(HKEY_CURRENT_USER, library, SearchPathNames(version), *v);
  if (HasWin64Platform(version)) {
    // As XE2 writes its Win64 library key on its first start.
    const std::wstring win64 = ideKey + L"\\" + kWin64LibrarySubkey;
    ok = ok && WriteRegString(HKEY_CURRENT_USER, win64, kPackageDplOutput, kWin64DefaultDplOutput) &&
         WriteRegString(HKEY_CURRENT_USER, win64, kPackageDcpOutput, kWin64DefaultDcpOutput) &&
         WriteRegString(HKEY_CURRENT_USER, win64, SearchPathNames(version),
                        L"$(BDSLIB)\\$(Platform)\\release;$(BDSUSERDIR)\\Imports;$(BDS)\\Imports;"
                        L"$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(BDS)\\include");
  }
  // The setup may add the package folder to the user's PATH: clear puts it back.
  ok = ok && SaveShared(version, kUserPath);
  // Values of the user's own, as an IDE in use has them.
  for (const auto& [option, subkey] : {std::pair<const wchar_t*, const wchar_t*>{L"--known-package", L"Known Packages"},
                                       {L"--palette", L"Palette"}}) {
    const auto* v = get(option);
    const std::size_t equals = v ? v->find(L'=') : std::wstring::npos;
    if (v && equals == std::wstring::npos) {
      Error(std::wstring(option) + L" needs NAME=DATA");
      return 2;
    }
    if (v) ok = ok && WriteRegString(HKEY_CURRENT_USER, ideKey + L"\\" + subkey, v->substr(0, equals), v->substr(equals + 1));
  }
  if (const auto* v = get(L"--env-path")) ok = ok && SetShared(version, kUserPath, *v);
  if (const auto* v = get(L"--common-docs")) ok = ok && SetShared(version, kCommonDocs, *v);
  if (const auto* v = get(L"--bdscommondir")) ok = ok && SetShared(version, kBdsCommonDir, *v);
  if (!ok) {
    Error(L"could not write the registry values");
    return 1;
  }
  const std::wstring bin = JoinPath(*root, L"bin");
  const auto* dccOpt = get(L"--dcc32");
  const std::wstring dcc = dccOpt ? *dccOpt : JoinPath(ExeFolder(), L"dcc32.exe");
  if (!MakeFolders(bin) || !CopyFileW(dcc.c_str(), JoinPath(bin, L"dcc32.exe").c_str(), FALSE)) {
    Error(L"could not copy " + dcc + L" to " + bin);
    return 1;
  }
  const auto* dcc64Opt = get(L"--dcc64");
  if (!HasWin64Platform(version) || (dcc64Opt && *dcc64Opt == L"none")) return 0;
  const std::wstring dcc64 = dcc64Opt ? *dcc64Opt : JoinPath(ExeFolder(), L"dcc64.exe");
  if (!CopyFileW(dcc64.c_str(), JoinPath(bin, L"dcc64.exe").c_str(), FALSE)) {
    Error(L"could not copy " + dcc64 + L" to " + bin);
    return 1;
  }
  return 0;
}

void DumpKey(HKEY root, const wchar_t* rootName, const std::wstring& key) {
  for (const auto& [name, data] : ReadRegValues(root, key))
    Print(std::wstring(rootName) + L"\\" + key + L"\\" + name + L"=" + data);
}

void DumpValue(const SharedValue& v) {
  if (const auto data = ReadRegString(v.root, v.key, v.name))
    Print(std::wstring(v.rootName) + L"\\" + v.key + L"\\" + v.name + L"=" + *data);
}

int Dump(int version) {
  const std::wstring ideKey = IdeKeyPath(version);
  DumpKey(HKEY_LOCAL_MACHINE, L"HKLM", ideKey);
  DumpKey(HKEY_CURRENT_USER, L"HKCU", ideKey);
  for (const wchar_t* sub : {L"Known Packages", L"Library", L"Library\\Win32", L"Library\\Win64", L"Palette"})
    DumpKey(HKEY_CURRENT_USER, L"HKCU", ideKey + L"\\" + sub);
  DumpValue(kUserPath);
  DumpValue(kCommonDocs);
  DumpValue(kBdsCommonDir);
  return 0;
}

int Set(int version, const std::map<std::wstring, std::wstring>& opts) {
  const auto subkey = opts.find(L"--subkey");
  const auto name = opts.find(L"--name");
  const auto data = opts.find(L"--data");
  if (subkey == opts.end() || name == opts.end() || data == opts.end()) {
    Error(L"set needs --subkey, --name and --data");
    return 2;
  }
  const std::wstring key = IdeKeyPath(version) + (subkey->second.empty() ? L"" : L"\\" + subkey->second);
  if (!WriteRegString(HKEY_CURRENT_USER, key, name->second, data->second)) {
    Error(L"could not write " + key);
    return 1;
  }
  return 0;
}

int Export(int version) {
  const std::wstring ideKey = IdeKeyPath(version);
  for (const auto& [root, name] : {std::pair<HKEY, const wchar_t*>{HKEY_LOCAL_MACHINE, L"HKLM"}, {HKEY_CURRENT_USER, L"HKCU"}}) {
    Print(std::wstring(L"## ") + name);
    for (const std::wstring& line : ExportRegTree(root, ideKey)) Print(line);
  }
  Print(L"## HKCU Environment");
  for (const std::wstring& line : ExportRegTree(HKEY_CURRENT_USER, L"Environment"))
    if (line.rfind(L"\"PATH\"=", 0) == 0 || line.rfind(L"\"Path\"=", 0) == 0) Print(line);
  return 0;
}

std::wstring EntryKey(int version) {
  return L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QRLLibrary_D" + std::to_wstring(version);
}

int Entry(int version) {
  for (const auto& [name, data] : ReadRegValues(HKEY_CURRENT_USER, EntryKey(version))) Print(name + L"=" + data);
  return 0;
}

int Clear(int version) {
  const std::wstring ideKey = IdeKeyPath(version);
  const auto root = ReadRegString(HKEY_LOCAL_MACHINE, ideKey, L"RootDir");
  bool ok = DeleteRegTree(HKEY_LOCAL_MACHINE, ideKey) && DeleteRegTree(HKEY_CURRENT_USER, ideKey);
  for (const auto* v : {&kUserPath, &kCommonDocs, &kBdsCommonDir}) RestoreShared(version, *v);
  ok = DeleteRegTree(HKEY_CURRENT_USER, SavedKey(version)) && ok;
  // What an installation into this IDE left in the list of installed programs.
  ok = DeleteRegTree(HKEY_CURRENT_USER, EntryKey(version)) && ok;
  if (root && !root->empty()) {
    const std::wstring bin = JoinPath(*root, L"bin");
    DeleteFileW(JoinPath(bin, L"dcc32.exe").c_str());
    DeleteFileW(JoinPath(bin, L"dcc64.exe").c_str());
    RemoveDirectoryW(bin.c_str());   // only when nothing else is left in it
    RemoveDirectoryW(root->c_str());
  }
  if (!ok) Error(L"could not remove every key");
  return ok ? 0 : 1;
}

// The shared values as the prefix had them before anything was seeded: kept
// by the first reset, put back by every later one. Clearing each version
// alone cannot promise that: a test that ended halfway leaves its version
// seeded, and a later seed of another version takes its values for the
// originals.
const wchar_t* const kBaselineKey = L"Software\\QRL Substitute IDE\\Baseline";

int Reset() {
  bool ok = true;
  for (int version = 1; version < 64; ++version)
    if (HasRow(version)) ok = Clear(version) == 0 && ok;
  for (const auto* v : {&kUserPath, &kCommonDocs, &kBdsCommonDir}) {
    const bool kept = ReadRegString(HKEY_CURRENT_USER, kBaselineKey, SavedName(*v)).has_value();
    ok = (kept ? PutBackShared(kBaselineKey, *v) : KeepShared(kBaselineKey, *v)) && ok;
  }
  if (!ok) Error(L"could not reset every version");
  return ok ? 0 : 1;
}

int Usage() {
  Error(L"usage: qrlide seed|set|dump|export|entry|clear --version N [options] | qrlide reset | qrlide serve");
  return 2;
}

// One command, its words after the program's name.
int RunCommand(const std::vector<std::wstring>& args) {
  if (args.empty()) return Usage();
  const std::wstring& command = args[0];
  if (command == L"reset") return args.size() == 1 ? Reset() : Usage();
  std::map<std::wstring, std::wstring> opts;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::wstring& name = args[i];
    if (name.rfind(L"--", 0) != 0 || i + 1 >= args.size()) return Usage();
    opts[name] = args[++i];
  }
  int version = 0;
  try {
    version = std::stoi(opts.count(L"--version") ? opts[L"--version"] : L"0");
  } catch (...) {
    return Usage();
  }
  if (!HasRow(version)) {
    Error(L"no IDE key is known for version " + std::to_wstring(version));
    return 2;
  }
  if (command == L"seed") return Seed(version, opts);
  if (command == L"dump") return Dump(version);
  if (command == L"set") return Set(version, opts);
  if (command == L"export") return Export(version);
  if (command == L"entry") return Entry(version);
  if (command == L"clear") return Clear(version);
  return Usage();
}

int Serve() {
  g_session = true;
  // Line ends as written: the other side reads LF lines.
  _setmode(_fileno(stdout), _O_BINARY);
  session::Serve(RunCommand,
                 [](const std::wstring& line) {
                   Error(L"unclosed quote: " + line);
                   return 2;
                 },
                 [](int code, const std::string& id) {
                   const std::string end = session::EndLine(code, id);
                   std::fwrite(end.data(), 1, end.size(), stdout);
                   std::fflush(stdout);
                 });
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == L"serve") return Serve();
  return RunCommand(args);
}
