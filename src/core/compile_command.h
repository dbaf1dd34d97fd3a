// How the IDE's command-line compiler is started on the library's packages
// and how its work is judged.
#pragma once

#include <cstdint>
#include <string>

namespace qrl {

// The compiler below the IDE's root folder.
inline constexpr const wchar_t* kCompilerRelativePath = L"bin\\dcc32.exe";

enum class PackageKind { Runtime, Design };

// "QRLLib70.dpk" / "QRLDsg70.dpk".
std::wstring PackageSourceFile(int version, PackageKind kind);

// "QRLLib70.log": the compiler's output goes there through the standard
// handles of its process (the setup never reads it).
std::wstring CompilerLogFile(int version, PackageKind kind);

// The program part of the command line. A short path (no blanks) is used
// without its extension and unquoted; a path that has no short form, or
// still holds a blank, is quoted whole.
std::wstring CompilerProgramText(const std::wstring& compilerPath, bool hasShortForm);

// The full command line: the program part and the package source as the one
// argument, e.g. C:\PROGRA~1\Borland\Delphi7\bin\dcc32 QRLLib70.dpk.
std::wstring CompilerCommandLine(const std::wstring& compilerPath, bool hasShortForm,
                                 int version, PackageKind kind);

// File age in the packed DOS form, -1 for a missing file.
using FileAge = std::int64_t;
inline constexpr FileAge kNoFile = -1;

// The compilation worked when the runtime package exists afterwards and its
// date and time changed.
bool CompilationSucceeded(FileAge before, FileAge after);

}  // namespace qrl
