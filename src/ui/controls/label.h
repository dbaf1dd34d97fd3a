// Label: text painted by the parent; may be transparent, wrap words and size
// itself to its text.
#pragma once

#include "ui/graphic_control.h"

namespace qrl::ui {

enum class TextLayout { Top, Center, Bottom };

class Label : public GraphicControl {
 public:
  // Defaults for a new label are set by the member initialisers below: it sizes itself, does not
  // wrap, paints opaque and treats accelerator characters as such.
  explicit Label(Component* owner);
  std::wstring_view ClassName() const override { return L"TLabel"; }

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // The type is written ui::Alignment because inside the class the plain name Alignment means this
  // method; the same holds for the setter and the field.
  ui::Alignment Alignment() const { return alignment_; }
  void SetAlignment(ui::Alignment v);
  TextLayout Layout() const { return layout_; }
  void SetLayout(TextLayout v);
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool v);
  // The control its accelerator focuses.
  WinControl* FocusControl() const { return focus_control_; }
  // The label keeps a raw pointer and declares no destructor to release it, so it does not own the
  // control.
  void SetFocusControl(WinControl* c);

  void WndProc(Message& msg) override;
  void Loaded() override;
  void Notification(Component* component, Operation operation) override;

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  void BoundsChanged() override;

 private:
  UINT DrawFlags() const;
  void AdjustBounds();

  bool auto_size_ = true;
  bool word_wrap_ = false;
  bool transparent_ = false;
  // Horizontal placement; layout_ holds the vertical one.
  ui::Alignment alignment_ = ui::Alignment::LeftJustify;
  TextLayout layout_ = TextLayout::Top;
  bool show_accel_char_ = true;
  WinControl* focus_control_ = nullptr;
  bool adjusting_ = false;
};

}  // namespace qrl::ui
