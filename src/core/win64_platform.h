// Delphi XE2's 64-bit Windows platform: when the IDE's compiler for it is
// there, the runtime package is compiled a second time, for Win64, into the
// IDE's Win64 package folders, with its units kept apart from the 32-bit
// ones. The design package stays 32-bit: the IDE that loads it is a 32-bit
// program. This decides; the stage reads the registry and runs the compiler.
#pragma once

#include <string>

#include "core/output_dirs.h"

namespace qrl {

// The 64-bit compiler below the IDE's root folder.
inline constexpr const wchar_t* kCompiler64RelativePath = L"bin\\dcc64.exe";

// The IDE key's subkey with the platform's library settings.
inline constexpr const wchar_t* kWin64LibrarySubkey = L"Library\\Win64";

// What the IDE takes when its Win64 library key names no package folders.
inline constexpr const wchar_t* kWin64DefaultDplOutput = L"$(BDSCOMMONDIR)\\Bpl\\Win64";
inline constexpr const wchar_t* kWin64DefaultDcpOutput = L"$(BDSCOMMONDIR)\\Dcp\\Win64";

// Whether the version has the platform at all (XE2 only).
bool HasWin64Platform(int version);

// Whether the runtime package is compiled for Win64 too: the version has the
// platform and the IDE's bin folder holds its compiler.
bool CompilesForWin64(int version, bool compiler64Present);

// The folder of the 64-bit units: "Win64" in the installation folder, so
// that 32-bit and 64-bit units never mix.
std::wstring Win64UnitFolder(const std::wstring& installDir);

// The Win64 package and symbol folders from the values read in the Win64
// library key and the macro source's value (as for Win32). A value absent or
// empty is the IDE's default: never the installation folder, where the
// 32-bit package of the same name may lie.
OutputDirs ResolveWin64OutputDirs(int version, const std::wstring& dplValue, const std::wstring& dcpValue,
                                  const std::wstring& macroSourceValue);

// "QRLLib160.Win64.log": the 64-bit compiler's output, in the installation
// folder.
std::wstring Compiler64LogFile(int version);

// The 64-bit compiler's command line. Every folder is given as a switch
// rather than left to a configuration file, for the compiler reads the
// package's own .cfg as well, which holds the 32-bit folders: -LE (package),
// -LN (symbol file), -N0 (units) and -NS (the unit scope names that let the
// library's units name the runtime's units without them), then the package
// source as the last argument, e.g.
//   C:\PROGRA~1\EMBARC~1\RADSTU~1\9.0\bin\dcc64 -LE"C:\...\Bpl\Win64"
//   -LN"C:\...\Dcp\Win64" -N0"C:\QRL\Win64" -NSSystem;...;Vcl QRLLib160.dpk
std::wstring Compiler64CommandLine(const std::wstring& compilerPath, bool hasShortForm, int version,
                                   const OutputDirs& dirs, const std::wstring& unitDir);

}  // namespace qrl
