// The forms of an installation with the wizard, created as the program starts
// them, after the host form: the wizard (whose creation unpacks the payload),
// the quit dialog and the stages. The folder dialog is not among them: the
// wizard makes it the first time it is asked for, so that starting the setup
// asks nothing of any drive.
#pragma once

#include "core/setup_options.h"

namespace qrl {

void CreateInstallForms(SetupMode mode);

}  // namespace qrl
