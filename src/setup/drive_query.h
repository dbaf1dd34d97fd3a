// Answers the end-to-end driver's question for the text of a windowless
// component (a label) of a form: the registered message "QrlDriveQuery"
// with the asking window in WPARAM and a global atom holding the component's
// name in LPARAM; the text goes back by WM_COPYDATA tagged "QRL1".
#pragma once

#include "ui/form.h"

namespace qrl {

// True (and msg answered) when msg was the driver's question.
bool AnswerDriveQuery(ui::Form& form, ui::Message& msg);

}  // namespace qrl
