#include "ui/application_events.h"

#include "ui/application.h"

namespace qrl::ui {

ApplicationEvents::ApplicationEvents(Component* owner) : Component(owner) {
  GetApplication().AddEventsListener(this);
}

ApplicationEvents::~ApplicationEvents() { GetApplication().RemoveEventsListener(this); }

}  // namespace qrl::ui
