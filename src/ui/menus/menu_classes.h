// Registration of the menus for form files: TMainMenu and TPopupMenu with
// their TMenuItem objects nested inside, and the form's Menu property.
#pragma once

namespace qrl::ui {

class ClassRegistry;

void RegisterMenuClasses(ClassRegistry& registry);

}  // namespace qrl::ui
