#include "dcc32/package_compiler.h"

#include "core/package_source.h"
#include "core/text_functions.h"

namespace qrl::ide {
namespace {

// The folder of a switch line such as -LE"C:\Bpl" or -LEC:\Bpl; the switch
// letters in any case.
bool SwitchFolder(const std::wstring& line, const wchar_t* sw, std::wstring& folder) {
  const std::wstring trimmed = TrimText(line);
  if (!TextEquals(LeftText(trimmed, 3), sw)) return false;
  std::wstring value = TrimText(trimmed.substr(3));
  if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
    value = value.substr(1, value.size() - 2);
  // A template whose placeholder was never filled names no folder.
  folder = value.find(L"%s") != std::wstring::npos ? std::wstring() : value;
  return true;
}

}  // namespace

CompilerOutputDirs ReadCompilerConfig(const std::vector<std::wstring>& cfgLines) {
  CompilerOutputDirs dirs;
  for (const auto& line : cfgLines) {
    std::wstring folder;
    if (SwitchFolder(line, L"-LE", folder)) dirs.packageDir = folder;
    else if (SwitchFolder(line, L"-LN", folder)) dirs.symbolDir = folder;
    else if (SwitchFolder(line, L"-N0", folder)) dirs.unitDir = folder;
  }
  return dirs;
}

CompilerOutputDirs WithCommandLine(CompilerOutputDirs config, const std::vector<std::wstring>& switches) {
  const CompilerOutputDirs given = ReadCompilerConfig(switches);
  if (!given.packageDir.empty()) config.packageDir = given.packageDir;
  if (!given.symbolDir.empty()) config.symbolDir = given.symbolDir;
  if (!given.unitDir.empty()) config.unitDir = given.unitDir;
  return config;
}

std::vector<UnitRequirement> ContainedUnits(const std::vector<std::wstring>& packageLines) {
  std::vector<UnitRequirement> units;
  for (const auto& entry : ReadPackageSection(packageLines, L"contains")) {
    // An entry may list several units separated by commas.
    for (int i = 1; i <= TokenCount(entry, L','); ++i) {
      const std::wstring item = TrimText(GetToken(entry, L',', i));
      if (item.empty()) continue;
      const auto in = UpperText(item).find(L" IN ");
      if (in == std::wstring::npos) {
        units.push_back({item, {item + L".pas", item + L".dcu"}});
        continue;
      }
      std::wstring file = TrimText(item.substr(in + 4));
      if (file.size() >= 2 && file.front() == L'\'' && file.back() == L'\'')
        file = file.substr(1, file.size() - 2);
      units.push_back({TrimText(item.substr(0, in)), {file}});
    }
  }
  return units;
}

std::wstring CompiledPackageExtension(const std::wstring& packageName) {
  // The version number is the whole run of digits at the end: "...30", not "...130".
  size_t digits = packageName.size();
  while (digits > 0 && packageName[digits - 1] >= L'0' && packageName[digits - 1] <= L'9') --digits;
  return packageName.substr(digits) == L"30" ? L"dpl" : L"bpl";
}

}  // namespace qrl::ide
