// Form-file registration of TQzDriveBox and TQzDirectoryBox.
#pragma once

namespace qrl::ui {
class ClassRegistry;
}

namespace qrl {

void RegisterDriveListClasses(ui::ClassRegistry& registry);

}  // namespace qrl
