#include "ui/component.h"

#include <algorithm>

#include "core/ordinal_case.h"

namespace qrl::ui {

bool SameName(std::wstring_view a, std::wstring_view b) { return EqualsOrdinalNoCase(a, b); }

Component::Component(Component* owner) {
  if (owner) owner->InsertComponent(this);
}

Component::~Component() {
  BeginDestroy();
  DestroyComponents();
  DetachFromOwner();
  // Whoever asked only while this one was already going hears of it now.
  TellWatchers();
  // Whatever this one still watched no longer tells it anything.
  for (Component* c : watched_) std::erase(c->watchers_, this);
  watched_.clear();
}

Component* Component::FindComponent(std::wstring_view name) const {
  if (name.empty()) return nullptr;
  for (Component* c : components_)
    if (SameName(c->name_, name)) return c;
  return nullptr;
}

void Component::InsertComponent(Component* component) {
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  Notification(component, Operation::Insert);
}

void Component::RemoveComponent(Component* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  Notification(component, Operation::Remove);
  // The notification may have changed the list; look again.
  it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) components_.erase(it);
  component->owner_ = nullptr;
}

void Component::FreeNotification(Component* watcher) {
  if (!watcher || watcher == this) return;
  if (std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end()) return;
  watchers_.push_back(watcher);
  watcher->watched_.push_back(this);
}

void Component::RemoveFreeNotification(Component* watcher) {
  if (!watcher) return;
  std::erase(watchers_, watcher);
  std::erase(watcher->watched_, this);
}

void Component::Notification(Component* component, Operation operation) {
  // Walk a copy backwards: a listener may free components while it hears.
  std::vector<Component*> copy = components_;
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    if (std::find(components_.begin(), components_.end(), *it) != components_.end())
      (*it)->Notification(component, operation);
  }
}

void Component::Release() { delete this; }

void Component::Loaded() { state_ &= ~csLoading; }

void Component::BeginDestroy() {
  MarkDestroying();
  TellWatchers();
}

void Component::MarkDestroying() {
  if (state_ & csDestroying) return;
  state_ |= csDestroying;
  for (Component* c : components_) c->MarkDestroying();
}

void Component::TellWatchers() {
  // The last to ask hears first. Each link goes before its watcher hears, so
  // a watcher may free itself (or others) while it hears.
  while (!watchers_.empty()) {
    Component* watcher = watchers_.back();
    watchers_.pop_back();
    std::erase(watcher->watched_, this);
    watcher->Notification(this, Operation::Remove);
  }
}

void Component::DestroyComponents() {
  // Owned components go without ownership notifications: the owner is on its
  // way out. Their watchers still hear of each.
  while (!components_.empty()) {
    Component* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
}

void Component::DetachFromOwner() {
  if (owner_) owner_->RemoveComponent(this);
}

}  // namespace qrl::ui
