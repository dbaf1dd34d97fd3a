// The configuration stage's files: whole files read, package sources read as
// lines, and lines saved through the safe writer in the ANSI code page, each
// save logged and noted in the installation record.
#pragma once

#include <string>

#include "core/package_source.h"

namespace qrl {

class InstallRecorder;

// The file's bytes; EngineError with the system's code when it cannot be read.
std::string ReadBytes(const std::wstring& path);

// The package source's lines; false, with the failure logged (the file and
// the system's error when it could not be read), when it cannot be read or
// has no line at all.
bool LoadPackageSource(const std::wstring& path, TextLines& lines);

// The lines written over the file (the old file stays whole on failure) and
// noted in `recorder`; EngineError when a line does not fit the ANSI code
// page or the file cannot be saved.
void SaveLines(const std::wstring& path, const TextLines& lines, InstallRecorder& recorder);

}  // namespace qrl
