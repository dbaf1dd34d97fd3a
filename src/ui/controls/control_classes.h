// Registration of the further control kinds (bit button, rich edit, check
// box, memo, page control, list and combo boxes, progress bar) for form files.
#pragma once

namespace qrl::ui {

class ClassRegistry;

void RegisterControlClasses(ClassRegistry& registry);

}  // namespace qrl::ui
