/*
 * Measures text on a screen DC, selecting the font's current handle at each call.
 */
#include "ui/gdi/text_measure.h"

#include <windows.h>

#include "ui/handles.h"

namespace qrl::ui {

TextMeasure FontTextMeasure(Font& font) {
  return [&font](std::wstring_view text) {
    WindowDc dc(nullptr);
    // Declared after the DC so that it is destroyed first, while the DC still exists.
    ScopedSelect select(dc.get(), font.Handle());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
}

}  // namespace qrl::ui
