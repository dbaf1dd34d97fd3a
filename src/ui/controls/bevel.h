// Bevel: a sunken or raised line or frame painted by the parent.
#pragma once

#include "ui/graphic_control.h"

namespace qrl::ui {

enum class BevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
enum class BevelStyle { Lowered, Raised };

class Bevel : public GraphicControl {
 public:
  explicit Bevel(Component* owner);
  std::wstring_view ClassName() const override { return L"TBevel"; }

  BevelShape Shape() const { return shape_; }
  void SetShape(BevelShape v);
  BevelStyle Style() const { return style_; }
  void SetStyle(BevelStyle v);

 protected:
  void Paint() override;

 private:
  BevelShape shape_ = BevelShape::Box;
  BevelStyle style_ = BevelStyle::Lowered;
};

}  // namespace qrl::ui
