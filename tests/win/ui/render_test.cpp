// Forms and messages from the embedded resources, and what the controls
// paint: windowless controls are drawn by their parent after the parent, so a
// transparent label shows the parent's colour and an opaque one its own.
#include <gtest/gtest.h>

#include "win/support/pixels.h"
#include "win/ui/test_support.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "ui/gdi/canvas.h"
#include "ui/gdi/color.h"
#include "ui/string_table.h"

namespace qrl::ui::test {
namespace {

using ::qrl::testing::AnyPixelDiffers;

class Sample : public Form {
 public:
  explicit Sample(Component* owner) : Form(owner) {
    BindField(L"PanBody", &PanBody);
    BindField(L"ImgLogo", &ImgLogo);
    BindField(L"LabTransparent", &LabTransparent);
    BindField(L"LabOpaque", &LabOpaque);
    BindField(L"BtnOk", &BtnOk);
    LoadForm(ClassName());
  }
  std::wstring_view ClassName() const override { return L"TFrmSample"; }
  Panel* PanBody = nullptr;
  Image* ImgLogo = nullptr;
  Label* LabTransparent = nullptr;
  Label* LabOpaque = nullptr;
  Button* BtnOk = nullptr;
};

// The panel's client area as it paints itself (with its windowless children).
std::unique_ptr<Bitmap> PaintOf(WinControl& c) {
  auto bmp = std::make_unique<Bitmap>(c.ClientWidth(), c.ClientHeight(), PixelFormat::Bits32);
  ::SendMessageW(c.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bmp->GetCanvas().GetHandle()),
                 PRF_CLIENT);
  return bmp;
}

class RenderTest : public UiTest {};

TEST_F(RenderTest, MessagesComeFromTheEmbeddedTable) {
  EXPECT_EQ(ResString(L"WorkDirError"), L"Ocorreu um erro ao criar o diretório temporário.");
  EXPECT_EQ(ResString(L"FatalSuffix"), L"|O processo de intalação não poderá continuar.");
  EXPECT_THROW(ResString(L"NoSuchMessage"), std::out_of_range);
  auto table = ParseStringTable(L"; comment\r\nA=1\r\n\r\nB=x=y\nnot a pair\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[L"A"], L"1");
  EXPECT_EQ(table[L"B"], L"x=y");
}

TEST_F(RenderTest, FormReadFromItsResourceAndPaintedByLayers) {
  Sample f(nullptr);
  ASSERT_NE(f.PanBody, nullptr);
  ASSERT_NE(f.ImgLogo, nullptr);
  EXPECT_EQ(f.Caption(), L"Amostra de formulário");
  EXPECT_EQ(f.ImgLogo->Picture().GetWidth(), 140);
  EXPECT_EQ(f.PanBody->Width(), 360) << "aligned to the client area";
  f.Show();
  PumpFor(100);

  const Color face = 0x00E6E2DB;
  auto bmp = PaintOf(*f.PanBody);
  // Windowless children over the panel's own colour.
  RECT lt = f.LabTransparent->BoundsRect(), lo = f.LabOpaque->BoundsRect();
  EXPECT_EQ(bmp->GetPixel(lt.right - 1, lt.bottom - 1), face) << "transparent label shows its parent";
  EXPECT_EQ(bmp->GetPixel(lo.right - 1, lo.bottom - 1), clYellow) << "opaque label fills its colour";
  EXPECT_TRUE(AnyPixelDiffers(*bmp, lt, face)) << "the label's text is drawn";
  EXPECT_EQ(bmp->GetPixel(lt.right + 2, lt.top + 2), face) << "nothing beyond the label";
  // The top-line bevel: a shadow row above a highlight row.
  EXPECT_EQ(bmp->GetPixel(20, 100), ColorToRGB(clBtnShadow));
  EXPECT_EQ(bmp->GetPixel(20, 101), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(bmp->GetPixel(20, 102), face);
  // The picture is centred in its box (140 x 54 in 100 x 60) and clipped to it.
  Bitmap& pic = f.ImgLogo->Picture();
  EXPECT_EQ(bmp->GetPixel(8 + 50, 8 + 30), pic.GetPixel(70, 27));
  EXPECT_EQ(bmp->GetPixel(8, 8 + 3), pic.GetPixel(20, 0));
  EXPECT_EQ(bmp->GetPixel(8 + 100, 8 + 30), face) << "clipped to the image's bounds";

  // A picture of the whole window for a person to look at.
  RECT wr;
  ::GetWindowRect(f.Handle(), &wr);
  Bitmap shot(wr.right - wr.left, wr.bottom - wr.top, PixelFormat::Bits24);
  HDC screen = ::GetDC(nullptr);
  ::BitBlt(shot.GetCanvas().GetHandle(), 0, 0, shot.GetWidth(), shot.GetHeight(), screen, wr.left, wr.top,
           SRCCOPY);
  ::ReleaseDC(nullptr, screen);
  EXPECT_TRUE(shot.SaveToFile(L"ui_core_sample.bmp"));
}

}  // namespace
}  // namespace qrl::ui::test
