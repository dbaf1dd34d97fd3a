// Registration of the framework's own classes and properties for form files.
#pragma once

namespace qrl::ui {

class ClassRegistry;

// Called once, when the registry is first used.
void RegisterFrameworkClasses(ClassRegistry& registry);

}  // namespace qrl::ui
