/*
 * Small helpers shared by the stage's steps: the failure they throw, and where they find files and
 * the IDE's settings.
 */
#include "engine/configuration_job.h"

#include "components/reg_manager.h"
#include "core/ide_versions.h"
#include "core/text_functions.h"
#include "ui/file_io.h"

namespace qrl {

// The base class gets the full description, so what() alone already names the path and the code.
EngineError::EngineError(const std::string& what, const std::wstring& path, unsigned long code)
    : std::runtime_error(ui::DescribeFailure(what, path, code)), path_(path), code_(code) {}

std::wstring InInstallDir(const InstallChoice& choice, const std::wstring& name) {
  return JoinPath(choice.installDir, name);
}

void UseIdeKey(TQzRegManager& manager, int version) {
  manager.SetRootKey(TQzRootKeys::HKeyCurrentUser);
  manager.SetKey(IdeKeyPath(version));
}

}  // namespace qrl
