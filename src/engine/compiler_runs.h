// The compiler's runs in the configuration stage: dcc32 for the runtime and
// design packages, dcc64 for XE2's Win64 platform, each started in the
// installation folder with its output sent to a log, judged by the package
// it must produce, and every file of the library's it wrote noted in the
// installation record.
#pragma once

#include <functional>
#include <string>

#include "core/compile_command.h"
#include "core/output_dirs.h"
#include "engine/configuration_job.h"

namespace qrl {

// The file's last write time at full resolution, kNoFile when it is missing
// or a folder.
FileStamp FileStampOf(const std::wstring& path);

// Compiles the runtime package (and the design package when its source
// exists) with the IDE's compiler, started in the installation folder with
// the package file name alone and its output sent to QRLLib{v}0.log /
// QRLDsg{v}0.log (a log that cannot be made is left out, and the log of the
// run says so). The earlier runtime package is moved aside first, and put
// back when no new one comes. True when the compiled runtime package exists
// afterwards and is not the earlier one (see CompilationSucceeded). `delay`
// is called with the pauses in milliseconds.
// Throws EngineError when the installation folder cannot be made current.
bool CompileLibrary(const InstallChoice& choice, const OutputDirs& dirs,
                    const std::function<void(int)>& delay);

// The runtime package compiled with the 64-bit compiler into those folders,
// its units into the Win64 unit folder, the compiler's output sent to
// Win64CompilerLog. Judged and recorded as CompileLibrary's; the design
// package stays 32-bit. Throws EngineError as CompileLibrary does.
bool CompileLibraryWin64(const InstallChoice& choice, const OutputDirs& dirs64);
std::wstring Win64CompilerLog(const InstallChoice& choice);

}  // namespace qrl
