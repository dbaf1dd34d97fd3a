// Answers the end-to-end driver's question for the text of a windowless
// component (a label) of a form: the registered message "QrlDriveQuery"
// with the asking window in WPARAM and a global atom holding the component's
// name in LPARAM; the text goes back by WM_COPYDATA tagged "QRL1". Every form
// answers it, so that a form of any layer can be driven from outside.
#pragma once

#include "ui/messages.h"

namespace qrl::ui {

class Form;

// True (and msg answered) when msg was the driver's question.
bool AnswerDriveQuery(Form& form, Message& msg);

}  // namespace qrl::ui
