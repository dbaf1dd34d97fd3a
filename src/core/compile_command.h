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

// A file's last write time at full resolution (FILETIME's 100-ns units),
// kNoFile for a missing file.
using FileStamp = std::int64_t;
inline constexpr FileStamp kNoFile = -1;

// The runtime package as it was before the compiler ran. The earlier package
// is moved aside first, so that whatever stands at its name afterwards is the
// compiler's work: no clock is read, and a drive whose times have a
// resolution of two seconds (FAT) cannot make a fresh package look old. Where
// it could not be moved, its write time is kept instead.
struct PackageBefore {
  bool movedAside = false;
  FileStamp stamp = kNoFile;
};

// The compilation worked when the runtime package exists afterwards and is
// not the earlier one: the earlier one was moved aside, or there was none, or
// its write time changed.
bool CompilationSucceeded(const PackageBefore& before, FileStamp after);

}  // namespace qrl
