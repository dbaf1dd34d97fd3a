// Common part of Pen, Brush and Font: a GDI handle made on first use and
// dropped after every change, plus two notifications.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

namespace qrl::ui {

class Canvas;

class GraphicsObject {
 public:
  GraphicsObject(const GraphicsObject&) = delete;
  GraphicsObject& operator=(const GraphicsObject&) = delete;

  // Called after any property changed (the owner repaints, for example).
  void SetOnChange(std::function<void()> fn) { on_change_ = std::move(fn); }

 protected:
  GraphicsObject() = default;
  ~GraphicsObject() = default;

  // Subclasses call this after they stored a new property value. The old
  // handle is announced first so that a canvas that has it selected can put
  // its own object back before the handle is deleted.
  void Changed() {
    ReleaseHandle();
    if (on_change_) on_change_();
  }
  // For a property that the handle does not hold (a font's colour): the
  // owner hears of it, and the handle stays.
  void ChangedKeepingHandle() {
    if (on_change_) on_change_();
  }
  void ReleaseHandle() {
    if (on_handle_release_) on_handle_release_();
    DropHandle();
  }
  virtual void DropHandle() = 0;

 private:
  friend class Canvas;
  std::function<void()> on_change_;
  std::function<void()> on_handle_release_;  // set by the canvas owning the object
};

}  // namespace qrl::ui
