/*
 * Sorts controls by their run-time type, so a derived control is treated like the base it inherits
 * from. One set of tests decides whether a control is skinned at all, a second which painter
 * serves it, and a switch then judges the painter, not the control, for whether it covers the
 * client area.
 */
#include "skin/skin_kinds.h"

#include "ui/controls/bit_btn.h"
#include "ui/controls/button.h"
#include "ui/controls/button_control.h"
#include "ui/controls/check_box.h"
#include "ui/controls/group_box.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/page_control.h"
#include "ui/controls/progress_bar.h"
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
  return Is<ui::Edit>(c) || Is<ui::RichEdit>(c) || Is<ui::ButtonControl>(c) || Is<ui::GroupBox>(c) ||
         Is<ui::CustomListBox>(c) || Is<ui::ProgressBar>(c) || Is<ui::PageControl>(c) ||
         Is<ui::CustomComboBox>(c);
}

// The first match wins, so a control that is both a BitBtn and a Button gets the BitBtn painter. A
// button control that is none of the three button kinds tested here passes IsSkinnableControl and
// still ends at None.
SkinPainter PainterFor(const ui::Control& c) {
  if (Is<ui::Edit>(c) || Is<ui::CustomListBox>(c) || Is<ui::RichEdit>(c)) return SkinPainter::EditFrame;
  if (Is<ui::BitBtn>(c)) return SkinPainter::BitBtn;
  if (Is<ui::Button>(c)) return SkinPainter::Button;
  if (Is<ui::CheckBox>(c)) return SkinPainter::CheckBox;
  if (Is<ui::GroupBox>(c)) return SkinPainter::GroupBox;
  if (Is<ui::ProgressBar>(c)) return SkinPainter::ProgressBar;
  if (Is<ui::PageControl>(c)) return SkinPainter::PageControl;
  if (Is<ui::CustomComboBox>(c)) return SkinPainter::ComboBox;
  return SkinPainter::None;
}

bool PainterCoversClientArea(SkinPainter painter) {
  switch (painter) {
    case SkinPainter::Button:
    case SkinPainter::BitBtn:
    case SkinPainter::CheckBox:
    case SkinPainter::PageControl: return true;
    default: return false;
  }
}

bool IsComboBoxControl(const ui::Control& c) { return Is<ui::CustomComboBox>(c); }
bool IsPageControl(const ui::Control& c) { return Is<ui::PageControl>(c); }

}  // namespace qrl
