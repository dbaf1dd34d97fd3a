// Scroll bars of the multi-line text controls.
#pragma once

namespace qrl::ui {

enum class ScrollStyle { None, Horizontal, Vertical, Both };

}  // namespace qrl::ui
