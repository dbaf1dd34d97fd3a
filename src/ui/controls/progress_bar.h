// ProgressBar: msctls_progress32. Note that the skin counts its repaints in
// the bar's Tag, so nothing else may use a progress bar's Tag.
#pragma once

#include "ui/win_control.h"

namespace qrl::ui {

class ProgressBar : public WinControl {
 public:
  explicit ProgressBar(Component* owner);
  std::wstring_view ClassName() const override { return L"TProgressBar"; }

  int Min() const { return min_; }
  void SetMin(int v) { SetRange(v, max_); }
  int Max() const { return max_; }
  void SetMax(int v) { SetRange(min_, v); }
  void SetRange(int min, int max);
  // The position as the window holds it (kept within Min..Max).
  int Position();
  void SetPosition(int v);
  int Step() const { return step_; }
  void SetStep(int v);
  void StepIt();
  void StepBy(int delta);
  // Colour of the bar itself; clDefault leaves the system's.
  Color BarColor() const { return bar_color_; }
  void SetBarColor(Color c);

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  void ColorChanged() override;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int step_ = 10;
  Color bar_color_ = clDefault;
};

}  // namespace qrl::ui
