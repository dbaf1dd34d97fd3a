// What the compiler stand-in decides about one package: the units it must
// find, the output folders of its configuration and the files it writes.
// Pure, so the Windows tests can check it beside the program itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qrl::ide {

// The folders of the -LE (packages) and -LN (symbol files) switches of a
// configuration; empty when a switch is absent or still holds "%s".
struct CompilerOutputDirs {
  std::wstring packageDir;
  std::wstring symbolDir;
};
CompilerOutputDirs ReadCompilerConfig(const std::vector<std::wstring>& cfgLines);

// The file a contains entry needs: the named file of "Unit in 'Unit.pas'",
// otherwise "Unit.pas" or "Unit.dcu".
struct UnitRequirement {
  std::wstring unit;
  std::vector<std::wstring> candidates;  // any one of them will do
};
std::vector<UnitRequirement> ContainedUnits(const std::vector<std::wstring>& packageLines);

// "bpl", or "dpl" when the package name says version 3 (its number is "30").
std::wstring CompiledPackageExtension(const std::wstring& packageName);

}  // namespace qrl::ide
