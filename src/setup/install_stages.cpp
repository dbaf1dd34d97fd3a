/*
 * Holds one set of stage callbacks for the whole process, replaced entirely by each registration
 * and run in order on request.
 */
#include "setup/install_stages.h"

#include <utility>

namespace qrl {
namespace {
InstallStages& Stages() {
  static InstallStages stages;
  return stages;
}
}  // namespace

void SetInstallStages(InstallStages stages) { Stages() = std::move(stages); }

bool RunInstallStages() {
  const InstallStages& s = Stages();
  if (!s.Copy || s.Copy() != ui::mrOk) return false;
  if (s.Configure) s.Configure();
  return true;
}

}  // namespace qrl
