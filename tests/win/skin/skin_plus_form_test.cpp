// A skin manager read from a form file: its properties, the dotted colours,
// and the scheme it publishes when loading ends.
#include <memory>

#include "win/skin/skin_test_support.h"
#include "ui/form_reader.h"

namespace qrl::test {
namespace {

TEST_F(SkinTest, SkinManagerIsReadFromAFormFileWithDottedColours) {
  RegisterSkinClasses();
  RegisterSkinClasses();  // a second call changes nothing
  auto host = std::make_unique<ui::Form>(&ui::GetApplication());
  host->LoadFormText(LR"(object Host: TForm
  object QzSkinPlus1: TQzSkinPlus
    SkipTag = 3
    Colors.Button.Face = 255
    Colors.form.face = clWhite
  end
end
)");
  auto* loaded = dynamic_cast<TQzSkinPlus*>(host->FindComponent(L"QzSkinPlus1"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->Active());
  EXPECT_EQ(loaded->SkipTag(), 3);
  EXPECT_EQ(loaded->Colors().Button.Face, 255u);
  EXPECT_EQ(loaded->Colors().Form.Face, 0xFFFFFFu);
  EXPECT_EQ(loaded->Colors().Button.Light, TQzButtonColors{}.Light) << "others keep their defaults";
  // Loading published the scheme and set up the forms on the screen.
  EXPECT_EQ(SkinColors, &loaded->Colors());
  EXPECT_EQ(form->GetColor(), 0xFFFFFFu);

  auto bad = std::make_unique<ui::Form>(&ui::GetApplication());
  EXPECT_THROW(bad->LoadFormText(LR"(object Bad: TForm
  object QzSkinPlus2: TQzSkinPlus
    Colors.Button.NoSuchColour = 1
  end
end
)"),
               std::exception);
  // Managers go in the reverse order of their creation, each putting back the
  // active-form handler it found.
  bad.reset();
  const TQzSkinColors* scheme = &loaded->Colors();
  host.reset();
  EXPECT_NE(SkinColors, scheme) << "a destroyed manager's scheme is no longer current";
}

}  // namespace
}  // namespace qrl::test
