#include "ui/application_events.h"

#include "ui/application.h"

namespace qrl::ui {

ApplicationEvents::ApplicationEvents(Component* owner) : Component(owner) {
  GetApplication().AddEventsListener(this);
}

// The application hears of the end through its free notification.
ApplicationEvents::~ApplicationEvents() = default;

}  // namespace qrl::ui
