// The non-visual component the wizard form carries as LibFunctions2. It has
// no state: the library functions (components/lib_functions.h) are free
// functions and do not depend on an instance.
#pragma once

#include "ui/component.h"

namespace qrl {

namespace ui {
class ClassRegistry;
}

class TQzLibFunctions : public ui::Component {
 public:
  explicit TQzLibFunctions(ui::Component* owner) : ui::Component(owner) {}
  std::wstring_view ClassName() const override { return L"TQzLibFunctions"; }
};

// Makes the class known to form files. Call before reading a form that
// holds one.
void RegisterQzLibFunctions(ui::ClassRegistry& registry);

}  // namespace qrl
