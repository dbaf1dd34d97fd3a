// What the compiler stand-in decides about one package: the units it must
// find, the output folders of its configuration and the files it writes.
// Pure, so the Windows tests can check it beside the program itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qrl::ide {

// The folders of the -LE (packages), -LN (symbol files) and -N0 (units)
// switches of a configuration, one switch a line; empty when a switch is
// absent or still holds "%s".
struct CompilerOutputDirs {
  std::wstring packageDir;
  std::wstring symbolDir;
  std::wstring unitDir;
};
CompilerOutputDirs ReadCompilerConfig(const std::vector<std::wstring>& cfgLines);

// The configuration's folders with those the command line's switches name
// (one switch an argument) put over them, as the compilers take them.
CompilerOutputDirs WithCommandLine(CompilerOutputDirs config, const std::vector<std::wstring>& switches);

// The file a contains entry needs: the named file of "Unit in 'Unit.pas'",
// otherwise "Unit.pas" or "Unit.dcu".
struct UnitRequirement {
  std::wstring unit;
  std::vector<std::wstring> candidates;  // any one of them will do
};
std::vector<UnitRequirement> ContainedUnits(const std::vector<std::wstring>& packageLines);

// On request (QRL_DCC32_SAME_TICK=1, or a file dcc32.sametick beside it) the
// stand-in dates the package it writes at this instant (2011-09-01 12:00:00
// UTC, in FILETIME units): what a drive whose times have a two-second
// resolution shows for a package compiled within the tick of an earlier one
// dated then. Tests date the earlier package so, and its successor looks
// exactly as old.
inline constexpr unsigned long long kSameTickInstant = 129593520000000000ULL;

// "bpl", or "dpl" when the package name says version 3 (its number is "30").
std::wstring CompiledPackageExtension(const std::wstring& packageName);

}  // namespace qrl::ide
