/*
 * Registers the component by class name, adding no properties of its own.
 */
#include "components/qz_lib_functions.h"

#include "ui/form_reader.h"

namespace qrl {

void RegisterQzLibFunctions(ui::ClassRegistry& registry) {
  registry.Register<TQzLibFunctions>(L"TQzLibFunctions", L"TComponent");
}

}  // namespace qrl
