#include "setup/setup_classes.h"

#include "components/component_classes.h"
#include "components/find_file.h"
#include "components/reg_manager.h"
#include "skin/skin_plus.h"
#include "ui/form_reader.h"

namespace qrl {

void RegisterSetupClasses() {
  static const bool done = [] {
    // The first use of the registry registers the framework's own classes.
    ui::ClassRegistry& registry = ui::ClassRegistry::Instance();
    RegisterComponentClasses();
    RegisterRegManagerClass(registry);
    RegisterFindFileClass(registry);
    RegisterSkinClasses();
    return true;
  }();
  (void)done;
}

}  // namespace qrl
