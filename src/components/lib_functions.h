// Library functions that need Win32: paths (current and temporary folder,
// long and short forms, the running executable), a choice between variant
// values, and the starting of programs. The text functions, JoinPath and
// YearOfDate are pure and come from the core; they are included here so that
// callers find the whole set in one place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <variant>

#include "core/text_functions.h"

namespace qrl {

// Makes the core's TextEquals, UpperText and TextKey compare, convert and key by the
// user's locale, through the system. Call once at start-up.
void UseLocaleTextFunctions();

// The process's current folder ending in a backslash; just "\" when the
// system reports none or one longer than MAX_PATH.
std::wstring CurrentDirSlash();

// The user's temporary folder as the system reports it (ending in a
// backslash); empty when it reports none or one longer than MAX_PATH.
std::wstring TempDir();

// The full path of an existing file (not a folder) with every component in
// its long form (longNames) or in its 8.3 form where it has one; the drive or
// share in upper case. A path without a drive is taken relative to the
// current folder. Empty when no such file exists. A component that cannot be
// looked up is left out, its separator kept.
std::wstring ConvertPathNames(const std::wstring& fileName, bool longNames);
std::wstring ShortPathName(const std::wstring& fileName);
std::wstring LongPathName(const std::wstring& fileName);

// LongPathName of the running executable.
std::wstring ExeLongName();

// The values IifVariant chooses between.
using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::wstring>;
Variant IifVariant(bool condition, const Variant& trueValue, const Variant& falseValue);

// Starts commandLine in a new console, inheriting no handles, with the given
// show command (SW_HIDE, SW_SHOWNORMAL, ...), in the caller's current folder.
// Returns the process handle, which the caller must close, or -1.
std::intptr_t StartProgram(const std::wstring& commandLine, int showWindow);

// StartProgram, then waits without a time limit for the process to end.
// Returns -1 when it could not start; otherwise a value other than -1 (the
// handle the process had: it is closed by the time this returns). When
// exitCode is given and the program ran, it receives the exit status.
std::intptr_t RunAndWait(const std::wstring& commandLine, int showWindow,
                         DWORD* exitCode = nullptr);

// RunAndWait with the program's standard output and error written to logFile
// (created or truncated) and its standard input empty. Only these handles
// are inherited. When logFile cannot be created (read-only, held open by
// another program): with logError given, the program runs all the same with
// its output discarded, and *logError receives the system's error (0 when
// the log was made); without it, -1 is returned and nothing is started.
std::intptr_t RunAndWaitToFile(const std::wstring& commandLine, int showWindow,
                               const std::wstring& logFile, DWORD* exitCode = nullptr,
                               DWORD* logError = nullptr);

}  // namespace qrl
