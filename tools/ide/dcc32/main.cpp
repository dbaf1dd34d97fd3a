// dcc32.exe stand-in of the substitute IDE, and dcc64.exe as well: the same
// program under the 64-bit compiler's name. Started in a folder with a
// package source's file name, it reads the package and its configuration
// (folder switches on the command line put over the configuration's),
// fails like a compiler when a contained unit is missing, and otherwise
// writes the compiled package (-LE folder), its symbol file (-LN folder) and,
// when -N0 names a unit folder, a unit file there for each contained unit,
// dated as the system dates them. Its requests go by its own name (dcc32
// below; dcc64 for the other): told to fail by QRL_DCC32_FAIL=1 or a file
// "dcc32.fail" beside it; told by QRL_DCC32_SAME_TICK=1 or a file
// "dcc32.sametick" beside it to finish within the two-second tick of the
// package it replaces, as a quick machine would; told to wait by a file
// "dcc32.wait"; told by QRL_DCC32_FOREIGN=NAME to write, beside its own
// outputs, NAME.bpl and NAME.dcp as another build sharing those folders
// would.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/package_source.h"
#include "core/text_functions.h"
#include "dcc32/package_compiler.h"
#include "ui/handles.h"

namespace {

using qrl::ide::CompilerOutputDirs;

void Say(const std::wstring& text) {
  const std::string bytes = qrl::TextToAnsi(text + L"\r\n");
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

bool FileExists(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attr = GetFileAttributesW(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::wstring ExePath() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return path;
}

std::wstring ExeFolder() {
  const std::wstring path = ExePath();
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring BaseName(const std::wstring& file);

// The name the program runs under, in lower case: "dcc32" or "dcc64".
std::wstring ProgramName() {
  std::wstring name = BaseName(ExePath());
  for (wchar_t& c : name)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return name;
}

// The environment variable QRL_<PROGRAM>_<what>'s value; empty when it is
// not set.
std::wstring Variable(const std::wstring& what) {
  const std::wstring name = L"QRL_" + qrl::UpperText(ProgramName()) + L"_" + what;
  wchar_t value[256] = {};
  const DWORD n = GetEnvironmentVariableW(name.c_str(), value, 256);
  return n > 0 && n < 256 ? std::wstring(value, n) : std::wstring();
}

// A request by environment variable (set to 1) or by a file beside the
// program, named after it ("dcc32.fail").
bool Requested(const std::wstring& variable, const std::wstring& extension) {
  if (Variable(variable) == L"1") return true;
  return FileExists(qrl::JoinPath(ExeFolder(), ProgramName() + L"." + extension));
}

// While a file "dcc32.wait" lies beside it, the stand-in waits (a minute at
// most) before compiling: a test can look at the setup in the middle of its
// run.
void WaitWhileAsked() {
  const std::wstring wait = qrl::JoinPath(ExeFolder(), ProgramName() + L".wait");
  for (int i = 0; i < 600 && FileExists(wait); ++i) Sleep(100);
}

bool FailRequested() { return Requested(L"FAIL", L"fail"); }
bool SameTickRequested() { return Requested(L"SAME_TICK", L"sametick"); }

std::wstring BaseName(const std::wstring& file) {
  std::wstring name = file;
  const auto slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name = name.substr(slash + 1);
  const auto dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// Some plausible bytes for a compiled file: a tag, the package, the packages
// it requires and its units.
std::string CompiledImage(const char* tag, const std::wstring& package,
                          const std::vector<std::wstring>& requiredPackages,
                          const std::vector<qrl::ide::UnitRequirement>& units) {
  std::wstring text = L"QRL substitute compiler " + package + L"\r\n";
  for (const auto& r : requiredPackages) text += L"requires " + r + L"\r\n";
  for (const auto& u : units) text += L"unit " + u.unit + L"\r\n";
  return std::string(tag) + qrl::TextToAnsi(text);
}

// Dates the written package at the same-tick instant (see kSameTickInstant).
void DateAtSameTick(const std::wstring& path) {
  qrl::ui::UniqueFile f(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  const FILETIME t{static_cast<DWORD>(qrl::ide::kSameTickInstant), static_cast<DWORD>(qrl::ide::kSameTickInstant >> 32)};
  if (f) SetFileTime(f.get(), nullptr, nullptr, &t);
}

int Compile(const std::wstring& sourceArg, const std::vector<std::wstring>& switches) {
  std::wstring source = sourceArg;
  const auto slash = source.find_last_of(L"\\/");
  if (source.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos)
    source += L".dpk";  // "dcc32 QRLLib70" works too
  const std::wstring base = BaseName(source);
  Say(L"Substitute Delphi compiler for QRL Library tests");

  if (FailRequested()) {
    Say(source + L"(1) Fatal: F2039 Could not create output file (failure requested)");
    return 1;
  }
  std::string bytes;
  if (!ReadFileBytes(source, bytes)) {
    Say(L"Fatal: F1026 File not found: '" + source + L"'");
    return 1;
  }
  const auto lines = qrl::ReadTextLines(bytes);
  const auto units = qrl::ide::ContainedUnits(lines);
  for (const auto& unit : units) {
    bool found = false;
    for (const auto& candidate : unit.candidates) found = found || FileExists(candidate);
    if (!found) {
      Say(source + L"(1) Fatal: F1026 File not found: '" + unit.unit + L".dcu'");
      return 1;
    }
  }

  CompilerOutputDirs dirs;
  std::string cfg;
  if (ReadFileBytes(base + L".cfg", cfg)) dirs = qrl::ide::ReadCompilerConfig(qrl::ReadTextLines(cfg));
  dirs = qrl::ide::WithCommandLine(dirs, switches);
  const std::wstring packageDir = dirs.packageDir.empty() ? L"." : dirs.packageDir;
  const std::wstring symbolDir = dirs.symbolDir.empty() ? L"." : dirs.symbolDir;
  const std::wstring unitDir = dirs.unitDir.empty() ? L"." : dirs.unitDir;
  for (const auto& dir : {packageDir, symbolDir, unitDir}) {
    if (!FolderExists(dir)) {
      Say(source + L"(1) Fatal: F2039 Could not create output file '" + dir + L"'");
      return 1;
    }
  }
  const std::wstring packageFile =
      qrl::JoinPath(packageDir, base + L"." + qrl::ide::CompiledPackageExtension(base));
  const std::wstring symbolFile = qrl::JoinPath(symbolDir, base + L".dcp");
  const auto requiredPackages = qrl::ReadPackageSection(lines, L"requires");
  if (!WriteFileBytes(packageFile, CompiledImage("MZ", base, requiredPackages, units)) ||
      !WriteFileBytes(symbolFile, CompiledImage("PKG", base, requiredPackages, units))) {
    Say(source + L"(1) Fatal: F2039 Could not create output file '" + packageFile + L"'");
    return 1;
  }
  // Unit files only where a unit folder is named: the stand-in's packages
  // need none of their own beside the sources.
  if (!dirs.unitDir.empty())
    for (const auto& unit : units)
      if (!WriteFileBytes(qrl::JoinPath(unitDir, unit.unit + L".dcu"), CompiledImage("DCU", unit.unit, {}, {}))) {
        Say(source + L"(1) Fatal: F2039 Could not create output file '" + unit.unit + L".dcu'");
        return 1;
      }
  if (SameTickRequested()) DateAtSameTick(packageFile);
  const std::wstring foreign = Variable(L"FOREIGN");
  if (!foreign.empty()) {
    WriteFileBytes(qrl::JoinPath(packageDir, foreign + L".bpl"), "MZ another build");
    WriteFileBytes(qrl::JoinPath(symbolDir, foreign + L".dcp"), "PKG another build");
  }
  Say(source + L"(" + std::to_wstring(lines.size()) + L") " + std::to_wstring(units.size()) +
      L" units, package " + packageFile + L" written.");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring source;
  std::vector<std::wstring> switches;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg.empty()) continue;
    if (arg[0] == L'-' || arg[0] == L'/') {
      // Options are accepted; the output folders among them are used.
      switches.push_back(L"-" + arg.substr(1));
      continue;
    }
    if (source.empty()) source = arg;
  }
  if (source.empty()) {
    Say(L"Substitute Delphi compiler for QRL Library tests");
    Say(L"Syntax: " + ProgramName() + L" [options] filename");
    return 1;
  }
  WaitWhileAsked();
  return Compile(source, switches);
}
