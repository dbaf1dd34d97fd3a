/*
 * Checks a colour scheme whose values can be reached by dotted name, by visiting them in order and
 * as plain fields, and that the three ways agree. The expected names and values come from a table
 * in a header of the tests. The last test covers the global pointer through which the current
 * scheme is published; it has to find that pointer null and puts it back to null.
 */
#include "core/skin_colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_skin_colors.h"

namespace qrl {
namespace {

// Goes from the table to the scheme, so a colour the scheme has beyond the table is not noticed
// here; the size check of the ForEach test catches that.
TEST(SkinColors, EveryDefaultMatchesTheTables) {
  const TQzSkinColors scheme;
  for (const auto& expected : kExpectedSkinColors) {
    const auto value = scheme.Get(expected.dottedName);
    // Fatal, because the next check dereferences the optional.
    ASSERT_TRUE(value.has_value()) << std::wstring(expected.dottedName);
    EXPECT_EQ(*value, expected.value) << std::wstring(expected.dottedName);
  }
}

TEST(SkinColors, ForEachVisitsExactlyTheTablesInDeclaredOrder) {
  const TQzSkinColors scheme;
  std::vector<std::wstring> names;
  std::vector<Color> values;
  scheme.ForEach([&](std::wstring_view name, Color value) {
    // The name arrives as a view; the copy into a wstring does not depend on how long the viewed
    // text lives.
    names.emplace_back(name);
    values.push_back(value);
  });
  // Fatal, because the loop indexes the table by the number of names visited and would run past
  // its end if there were more.
  ASSERT_EQ(names.size(), std::size(kExpectedSkinColors));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], kExpectedSkinColors[i].dottedName);
    EXPECT_EQ(values[i], kExpectedSkinColors[i].value);
  }
}

TEST(SkinColors, FieldsCarryThePropertyNames) {
  const TQzSkinColors scheme;
  EXPECT_EQ(scheme.Button.Face, 13619151u);
  EXPECT_EQ(scheme.MainMenu.TextPress, 16777215u);
  EXPECT_EQ(scheme.Header.IndexMark, 16601u);
  EXPECT_EQ(scheme.ProgressBar.Bar, 764694u);
  EXPECT_EQ(scheme.ToolBar.Face, 15592420u);
}

TEST(SkinColors, SettingOneColourChangesThatColourAlone) {
  TQzSkinColors scheme;
  ASSERT_TRUE(scheme.Set(L"Button.Face", 0x123456));
  EXPECT_EQ(scheme.Button.Face, 0x123456u);
  EXPECT_EQ(scheme.Get(L"Button.Face"), 0x123456u);

  // One scheme is changed by name, the other through its field; comparing them whole shows that no
  // other colour moved.
  TQzSkinColors expected;
  expected.Button.Face = 0x123456;
  EXPECT_EQ(scheme, expected);
  // Same property name in other groups stays at its default.
  EXPECT_EQ(scheme.ArrowBtn.Face, 13619151u);
  EXPECT_EQ(scheme.SpeedButton.Face, 13619151u);
}

TEST(SkinColors, DottedNamesIgnoreCaseAndKeepSpecialValues) {
  TQzSkinColors scheme;
  EXPECT_TRUE(scheme.Set(L"form.face", clNone));
  EXPECT_EQ(scheme.Form.Face, clNone);
  EXPECT_TRUE(scheme.Set(L"GROUP.TEXT", 0xFF000008));  // a system colour is stored as given
  EXPECT_EQ(scheme.Get(L"Group.Text"), 0xFF000008u);
  EXPECT_EQ(clNone, 0x1FFFFFFFu);
}

TEST(SkinColors, UnknownNamesAreRefused) {
  TQzSkinColors scheme;
  const TQzSkinColors untouched;
  // A name needs exactly one known group and one known property of that group: Form has a Face,
  // but Form.Border is refused.
  for (const wchar_t* name : {L"", L"Button", L"Button.", L".Face", L"Button.Facex", L"Buttons.Face",
                              L"Button.Face.Extra", L"Colors.Button.Face", L"Edit.Face",
                              L"Form.Border", L"Button Face"}) {
    EXPECT_FALSE(scheme.Get(name).has_value()) << std::wstring(name);
    EXPECT_FALSE(scheme.Set(name, 1));
  }
  // A refused Set must leave no trace, so the scheme still equals a fresh one.
  EXPECT_EQ(scheme, untouched);
}

TEST(SkinColors, CurrentSchemeFollowsTheLastPublished) {
  ASSERT_EQ(SkinColors, nullptr);
  EXPECT_EQ(CurrentSkinColors().Button.Face, 13619151u);  // defaults before any manager loads
  TQzSkinColors first, second;
  first.Button.Face = 1;
  second.Button.Face = 2;
  SkinColors = &first;
  EXPECT_EQ(CurrentSkinColors().Button.Face, 1u);
  SkinColors = &second;
  EXPECT_EQ(CurrentSkinColors().Button.Face, 2u);
  // The pointer is followed at each call and nothing is copied: the later change to second is
  // seen, the one to first is not, as it is no longer published.
  first.Button.Face = 3;  // read at the moment of use
  second.Button.Face = 4;
  EXPECT_EQ(CurrentSkinColors().Button.Face, 4u);
  // Both schemes are locals; left set, the global would point to destroyed objects and the null
  // check at the top would fail on a repeated run.
  SkinColors = nullptr;
}

}  // namespace
}  // namespace qrl
