/*
 * Makes the two shell-drawn drive controls known to form files by name, adding no properties of
 * their own here.
 */
#include "components/drive_list_classes.h"

#include "components/directory_box.h"
#include "components/drive_box.h"
#include "ui/form_reader.h"

namespace qrl {

void RegisterDriveListClasses(ui::ClassRegistry& r) {
  r.Register<TQzDriveBox>(L"TQzDriveBox", L"TDriveComboBox");
  r.Register<TQzDirectoryBox>(L"TQzDirectoryBox", L"TDirectoryListBox");
}

}  // namespace qrl
