// A form owned by the application holding one gradient panel, and the panel
// painted into a bitmap through its own window procedure.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "components/qz_panel.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/gdi/bitmap.h"

namespace qrl::test {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new ui::Form(&ui::GetApplication());
    form->SetBorderStyle(ui::FormBorderStyle::None);
    form->SetBounds(40, 40, 700, 400);
    panel = new TQzPanel(form);
    static_cast<ui::Control*>(panel)->SetParent(form);
  }
  void TearDown() override { delete form; }

  // The panel at (0, 0) with the given client size, painted into a bitmap.
  std::unique_ptr<ui::Bitmap> Paint(int width, int height) {
    panel->SetBounds(0, 0, width, height);
    auto bmp = std::make_unique<ui::Bitmap>(width, height);
    bmp->GetCanvas().GetBrush().SetColor(0xFF00FF);  // magenta: whatever is left unpainted
    RECT all{0, 0, width, height};
    bmp->GetCanvas().FillRect(all);
    ::SendMessageW(panel->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bmp->GetCanvas().GetHandle()),
                   PRF_CLIENT);
    return bmp;
  }

  ui::Form* form = nullptr;
  TQzPanel* panel = nullptr;
};

// Plain grey of the given level, as a colour value.
constexpr Color Grey(int level) { return MakeRgb(level, level, level); }

}  // namespace qrl::test
