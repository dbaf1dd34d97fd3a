// ApplicationEvents: a component that receives the application's message
// event. Several may exist; each sees every message taken from the queue.
#pragma once

#include "ui/component.h"
#include "ui/events.h"

namespace qrl::ui {

class ApplicationEvents : public Component {
 public:
  explicit ApplicationEvents(Component* owner);
  ~ApplicationEvents() override;
  std::wstring_view ClassName() const override { return L"TApplicationEvents"; }

  MessageEvent OnMessage;
};

}  // namespace qrl::ui
