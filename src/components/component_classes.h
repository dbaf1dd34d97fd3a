// Registration of the TQz components and their properties for form files.
#pragma once

namespace qrl {

// Registers every TQz component class with the form-file class registry.
// Safe to call more than once.
void RegisterComponentClasses();

}  // namespace qrl
