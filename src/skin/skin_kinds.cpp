#include "skin/skin_kinds.h"

#include "ui/controls/bit_btn.h"
#include "ui/controls/button.h"
#include "ui/controls/button_control.h"
#include "ui/controls/edit.h"
#include "ui/controls/rich_edit.h"

namespace qrl {

namespace {
template <class T>
bool Is(const ui::Control& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}
}  // namespace

bool IsSkinnableControl(const ui::Control& c) {
  return Is<ui::Edit>(c) || Is<ui::RichEdit>(c) || Is<ui::ButtonControl>(c);
}

SkinPainter PainterFor(const ui::Control& c) {
  if (Is<ui::Edit>(c) || Is<ui::RichEdit>(c)) return SkinPainter::EditFrame;
  if (Is<ui::BitBtn>(c)) return SkinPainter::BitBtn;
  if (Is<ui::Button>(c)) return SkinPainter::Button;
  return SkinPainter::None;
}

bool IsComboBoxControl(const ui::Control&) { return false; }
bool IsPageControl(const ui::Control&) { return false; }

}  // namespace qrl
