// Where the wizard hands over to the installation stages. The engine
// registers its copy and configuration stages here; the wizard runs them
// from its "&Instalar" button.
#pragma once

#include <functional>

#include "ui/messages.h"

namespace qrl {

struct InstallStages {
  // Shows the copy stage modally and returns its modal result.
  std::function<ui::ModalResult()> Copy;
  // Shows the configuration stage modally (only after the copy ended OK).
  std::function<void()> Configure;
};

void SetInstallStages(InstallStages stages);
// True when the copy stage ended with OK (the configuration stage then ran).
// Without registered stages nothing is installed and the result is false.
bool RunInstallStages();

}  // namespace qrl
