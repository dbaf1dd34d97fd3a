// Event handler types. A form binds its methods to these by name when its
// form file is read (see form_reader.h).
#pragma once

#include <windows.h>

#include <functional>

namespace qrl::ui {

class Component;

// Keyboard and mouse modifier flags of key and mouse events.
using ShiftState = unsigned;
inline constexpr ShiftState ssShift = 1;
inline constexpr ShiftState ssAlt = 2;
inline constexpr ShiftState ssCtrl = 4;
inline constexpr ShiftState ssLeft = 8;
inline constexpr ShiftState ssRight = 16;
inline constexpr ShiftState ssMiddle = 32;

// What a form does after OnClose.
enum class CloseAction { None, Hide, Free, Minimize };

enum class MouseButton { Left, Right, Middle };

using NotifyEvent = std::function<void(Component* sender)>;
using KeyEvent = std::function<void(Component* sender, WORD& key, ShiftState shift)>;
using KeyPressEvent = std::function<void(Component* sender, wchar_t& key)>;
using CloseQueryEvent = std::function<void(Component* sender, bool& canClose)>;
using CloseEvent = std::function<void(Component* sender, CloseAction& action)>;
using MouseEvent =
    std::function<void(Component* sender, MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(Component* sender, ShiftState shift, int x, int y)>;
// Every message taken from the queue; set handled to stop its dispatch.
using MessageEvent = std::function<void(MSG& msg, bool& handled)>;

// Current state of the modifier keys.
ShiftState KeyboardShiftState();

}  // namespace qrl::ui
