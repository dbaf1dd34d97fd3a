// Edit: a one-line text box of the EDIT window class.
#pragma once

#include "ui/win_control.h"

namespace qrl::ui {

enum class EditBorder { None, Single };

class Edit : public WinControl {
 public:
  explicit Edit(Component* owner);
  std::wstring_view ClassName() const override { return L"TEdit"; }

  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool v);
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int v);
  EditBorder BorderStyle() const { return border_; }
  void SetBorderStyle(EditBorder v);
  void SelectAll();

  NotifyEvent OnChange;
  void WndProc(Message& msg) override;

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  // Runs on EN_CHANGE; an override that skips the inherited method keeps OnChange from being
  // raised.
  virtual void Change();

 private:
  // Becomes ES_READONLY when a window is created, so the state outlives a recreated window.
  bool read_only_ = false;
  // In characters; 0 sets no limit of its own and leaves the system's default.
  int max_length_ = 0;
  EditBorder border_ = EditBorder::Single;
};

}  // namespace qrl::ui
