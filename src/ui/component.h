// Component: the root of everything placed on a form. A component has a name,
// an owner that frees it, and a list of the components it owns. Inserting a
// component tells its owner, and every component passes such notifications on
// to all the components it owns, so a component anywhere in the ownership
// tree hears of every sibling created next to its ancestors.
//
// Lifetime: the one rule. A component dies through its owner, which frees
// what it owns as it goes, or through its own Release. A component without an
// owning component belongs to the code that made it (a scope, a unique_ptr)
// as to an owner, and then has no other. Nothing else frees a component: a
// parent control does not free its children (they leave it as it goes), and
// no smart pointer holds a component that a component owns. Whoever keeps a
// pointer to a component it does not own asks that component for
// FreeNotification and drops the pointer when Notification(it,
// Operation::Remove) arrives: while the component is destroyed, before what
// it owns goes, whatever frees it. (The same Remove reaches the ownership
// tree when a component leaves its owner.) Either side may go first; the
// link goes with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrl::ui {

enum class Operation { Insert, Remove };

// ComponentState flags.
using ComponentStateSet = unsigned;
inline constexpr ComponentStateSet csLoading = 1;     // a form file is being read into it
inline constexpr ComponentStateSet csDestroying = 2;  // its destruction has begun
inline constexpr ComponentStateSet csDesigning = 4;   // never set here: there is no designer

class Component {
 public:
  // Owner may be null. The owner frees the component in its destructor.
  explicit Component(Component* owner);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The class name as form files write it ("TButton").
  virtual std::wstring_view ClassName() const { return L"TComponent"; }

  const std::wstring& Name() const { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }

  Component* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* Components(int index) const { return components_.at(index); }
  // Owned component by name, ignoring case; null when none.
  Component* FindComponent(std::wstring_view name) const;

  std::intptr_t Tag() const { return tag_; }
  void SetTag(std::intptr_t tag) { tag_ = tag; }

  ComponentStateSet ComponentState() const { return state_; }
  bool Loading() const { return (state_ & csLoading) != 0; }
  bool Destroying() const { return (state_ & csDestroying) != 0; }

  // Ownership changes. InsertComponent notifies this component (and thereby
  // everything it owns) with Operation::Insert; RemoveComponent with Remove.
  void InsertComponent(Component* component);
  void RemoveComponent(Component* component);

  // Asks that watcher hear of this component's end: watcher->Notification(
  // this, Operation::Remove) once its destruction has begun. Asking twice is
  // asking once; RemoveFreeNotification takes the request back.
  void FreeNotification(Component* watcher);
  void RemoveFreeNotification(Component* watcher);

  // Called for insertions into and removals from this component or any of its
  // owners, and for the end of a component this one asked FreeNotification
  // of; the default passes it on to every owned component.
  virtual void Notification(Component* component, Operation operation);

  // Frees the component on its own, the one way besides its owner: here at
  // once; a form waits for the messages pending for it (Form::Release).
  virtual void Release();

  // Called after a form file was read into the component; clears csLoading.
  virtual void Loaded();

  // A form file nests a component that is no control (a menu item) inside
  // another one; the inner one hears of the outer here. Nothing by default.
  virtual void SetParentComponent(Component* /*parent*/) {}

  // Marks the start of reading a form file into this component.
  void SetLoadingState() { state_ |= csLoading; }

 protected:
  // Sets csDestroying on this component and everything it owns, and tells
  // the watchers of this one (once). Destructors of classes that still need
  // their own parts while children go call this first.
  void BeginDestroy();
  // Frees every owned component, last inserted first.
  void DestroyComponents();
  // Leaves the owner now (with a Remove notification) instead of at the very
  // end of destruction, while the derived parts are still whole.
  void DetachFromOwner();

 private:
  void MarkDestroying();
  void TellWatchers();

  std::wstring name_;
  Component* owner_ = nullptr;
  std::vector<Component*> components_;
  std::vector<Component*> watchers_;  // told of this one's end
  std::vector<Component*> watched_;   // whose end this one is told of
  std::intptr_t tag_ = 0;
  ComponentStateSet state_ = 0;
};

// Case-insensitive comparison of names (component, class and property names).
bool SameName(std::wstring_view a, std::wstring_view b);

}  // namespace qrl::ui
