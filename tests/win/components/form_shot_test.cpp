// A form read from its form file with gradient panels, labels, buttons, edits
// and a page control: what it shows on screen at known places, and how the
// keyboard moves through it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "components/component_classes.h"
#include "components/qz_panel.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/page_control.h"
#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/color.h"
#include "win/support/pixels.h"
#include "win/ui/test_support.h"

namespace qrl::test {
namespace {

using ::qrl::testing::CountColour;
using ui::test::PumpFor;

class TFrmShot : public ui::Form {
 public:
  explicit TFrmShot(ui::Component* owner) : ui::Form(owner) {
    BindField(L"PanHead", &PanHead);
    BindField(L"PanBody", &PanBody);
    BindField(L"LabTitle", &LabTitle);
    BindField(L"LabName", &LabName);
    BindField(L"EdtName", &EdtName);
    BindField(L"EdtMail", &EdtMail);
    BindField(L"BtnOk", &BtnOk);
    BindField(L"BtnCancel", &BtnCancel);
    BindField(L"PgCtrl", &PgCtrl);
    LoadForm(ClassName());
  }
  std::wstring_view ClassName() const override { return L"TFrmShot"; }

  TQzPanel* PanHead = nullptr;
  TQzPanel* PanBody = nullptr;
  ui::Label* LabTitle = nullptr;
  ui::Label* LabName = nullptr;
  ui::Edit* EdtName = nullptr;
  ui::Edit* EdtMail = nullptr;
  ui::Button* BtnOk = nullptr;
  ui::Button* BtnCancel = nullptr;
  ui::PageControl* PgCtrl = nullptr;
};

Color Sys(int index) { return static_cast<Color>(::GetSysColor(index)); }

class FormShotTest : public ui::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterComponentClasses();
    form = std::make_unique<TFrmShot>(nullptr);
    form->SetBounds(60, 60, form->Width(), form->Height());
    form->Show();
    PumpFor(300);
  }
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }

  // The form's client area as it is on screen, also saved next to the test
  // program as a screenshot.
  std::unique_ptr<ui::Bitmap> Shot() {
    const int w = form->ClientWidth(), h = form->ClientHeight();
    auto bmp = std::make_unique<ui::Bitmap>(w, h);
    const POINT origin = form->ClientOrigin();
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(bmp->GetCanvas().GetHandle(), 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    wchar_t module[MAX_PATH];
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring dir = module;
    bmp->SaveToFile(dir.substr(0, dir.find_last_of(L"\\/")) + L"\\form_shot.bmp");
    return bmp;
  }
  // Form client coordinates of a point of a control's client area.
  POINT At(ui::Control& c, int x, int y) const {
    POINT p = c.ClientToScreen({x, y});
    return form->ScreenToClient(p);
  }

  std::unique_ptr<TFrmShot> form;
};

TEST_F(FormShotTest, ReadFromItsFormFileWithTheStoredLayout) {
  EXPECT_EQ(form->Caption(), L"Formulário de teste");
  EXPECT_EQ(form->ClientWidth(), 400);
  EXPECT_EQ(form->ClientHeight(), 300);
  EXPECT_EQ(form->PanHead->BoundsRect().right, 400) << "aligned to the top";
  EXPECT_EQ(form->PanBody->Height(), 240) << "the rest of the client area";
  EXPECT_EQ(form->PgCtrl->PageCount(), 2);
  EXPECT_EQ(form->PgCtrl->ActivePage()->Caption(), L"Um");
  EXPECT_EQ(form->EdtName->Text(), L"Ana");
}

TEST_F(FormShotTest, ShowsItsPanelsLabelsEditsButtonsAndPagesOnScreen) {
  auto shot = Shot();
  const ui::Bitmap& b = *shot;

  // Header: black fading to a near white, one grey per row across the whole
  // width. With 60 rows for 255 bands the first band that shows is step 4.
  EXPECT_EQ(b.GetPixel(0, 0), MakeRgb(4, 4, 4));
  EXPECT_EQ(b.GetPixel(399, 0), MakeRgb(4, 4, 4));
  EXPECT_EQ(b.GetPixel(300, 59), MakeRgb(254, 254, 254));
  const Color mid = b.GetPixel(300, 30);
  EXPECT_EQ(RedOf(mid), GreenOf(mid));
  EXPECT_EQ(RedOf(mid), BlueOf(mid));
  EXPECT_GT(RedOf(mid), 100);
  EXPECT_LT(RedOf(mid), 160);
  EXPECT_EQ(b.GetPixel(5, 30), mid) << "rows are flat";

  // The title over the gradient: red ink, and the gradient (not a label
  // background) around it.
  const RECT title = form->LabTitle->BoundsRect();
  EXPECT_GT(CountColour(b, title, ui::clRed), 10);
  EXPECT_EQ(b.GetPixel(title.left, title.bottom - 1), b.GetPixel(title.left - 2, title.bottom - 1))
      << "transparent label";
  EXPECT_EQ(b.GetPixel(title.right - 1, title.top), b.GetPixel(title.right + 2, title.top)) << "transparent label";

  // Body: a two-pixel blue frame ring around a solid face.
  EXPECT_EQ(b.GetPixel(0, 60), ui::clBlue);
  EXPECT_EQ(b.GetPixel(1, 61), ui::clBlue);
  EXPECT_EQ(b.GetPixel(399, 299), ui::clBlue);
  EXPECT_EQ(b.GetPixel(2, 62), 0xE6E2DBu);
  EXPECT_EQ(b.GetPixel(200, 290), 0xE6E2DBu);
  const RECT name = form->LabName->BoundsRect();
  const POINT nameAt = At(*form->PanBody, name.left, name.top);
  EXPECT_GT(CountColour(b, RECT{nameAt.x, nameAt.y, nameAt.x + form->LabName->Width(),
                                nameAt.y + form->LabName->Height()},
                        ui::clGreen),
            3);

  // Edits: a window-coloured inside with the text, a frame unlike the face.
  const POINT edit = At(*form->EdtName, form->EdtName->ClientWidth() - 4, form->EdtName->ClientHeight() / 2);
  EXPECT_EQ(b.GetPixel(edit.x, edit.y), Sys(COLOR_WINDOW));
  const POINT editFrame = At(*form->PanBody, 16, 26);
  EXPECT_NE(b.GetPixel(editFrame.x, editFrame.y), 0xE6E2DBu);
  const POINT text = At(*form->EdtName, 0, 0);
  EXPECT_GT(CountColour(b, RECT{text.x, text.y, text.x + 40, text.y + form->EdtName->ClientHeight()},
                        Sys(COLOR_WINDOWTEXT)),
            3);

  // Buttons: the face colour inside, with the caption's ink in the middle.
  const POINT face = At(*form->BtnOk, 6, 12);
  EXPECT_EQ(b.GetPixel(face.x, face.y), Sys(COLOR_BTNFACE));
  const POINT caption = At(*form->BtnOk, 30, 5);
  EXPECT_GT(CountColour(b, RECT{caption.x, caption.y, caption.x + 25, caption.y + 15}, Sys(COLOR_BTNTEXT)), 3);

  // Page control: two tabs with their captions above the active sheet.
  RECT tab{};
  ASSERT_TRUE(::SendMessageW(form->PgCtrl->Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab)));
  const POINT tab0 = At(*form->PgCtrl, tab.left, tab.top);
  EXPECT_GT(CountColour(b, RECT{tab0.x, tab0.y, tab0.x + tab.right - tab.left, tab0.y + tab.bottom - tab.top},
                        Sys(COLOR_BTNTEXT)),
            3)
      << "caption of the second tab";
  const POINT sheet = At(*form->PgCtrl->ActivePage(), 50, 50);
  EXPECT_EQ(b.GetPixel(sheet.x, sheet.y), Sys(COLOR_BTNFACE));
}

// Posts a Tab key press to the focused window, with Shift held or not, and
// lets the form handle it.
void PressTab(bool shift) {
  BYTE keys[256];
  ::GetKeyboardState(keys);
  const BYTE before = keys[VK_SHIFT];
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  ::SetKeyboardState(keys);
  ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  ui::GetApplication().ProcessMessages();
  keys[VK_SHIFT] = before;
  ::SetKeyboardState(keys);
}

TEST_F(FormShotTest, ShiftTabMovesTheFocusBackwardsInTabOrder) {
  form->EdtMail->SetFocus();
  PumpFor(50);
  ASSERT_EQ(form->ActiveControl(), form->EdtMail);

  PressTab(true);
  EXPECT_EQ(form->ActiveControl(), form->EdtName);
  EXPECT_EQ(::GetFocus(), form->EdtName->Handle());
  PressTab(true);
  EXPECT_EQ(form->ActiveControl(), form->PgCtrl) << "from the first control back round to the last";
  PressTab(true);
  EXPECT_EQ(form->ActiveControl(), form->BtnCancel);

  // Without Shift the same key goes forward again.
  PressTab(false);
  EXPECT_EQ(form->ActiveControl(), form->PgCtrl);
  PressTab(false);
  EXPECT_EQ(form->ActiveControl(), form->EdtName);
}

}  // namespace
}  // namespace qrl::test
