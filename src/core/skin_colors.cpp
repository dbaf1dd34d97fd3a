/*
 * Holds the pointer to the current colour scheme and gives access to single colours by dotted
 * name. One constant table pairs each group and property name with accessors for the matching
 * member; Get and Set look a name up in it through Find, while ForEach walks it from start to end.
 * The table holds no colours itself, so the same entries serve every TQzSkinColors object.
 */
#include "core/skin_colors.h"

#include <array>
#include <cstddef>
#include <string>

namespace qrl {

// A plain pointer that owns nothing here: the scheme it points to must outlive its use by the
// painters.
TQzSkinColors* SkinColors = nullptr;

const TQzSkinColors& CurrentSkinColors() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Once SkinColors is set, the reference leads to the live scheme instead, and later
  // changes to that scheme show through it.
  static const TQzSkinColors defaults;
  return SkinColors ? *SkinColors : defaults;
}

namespace {

// One table row. The two accessors do the same lookup for a writable and a constant scheme, so
// that Get and ForEach can stay const without a cast. Plain function pointers suffice because the
// lambdas capture nothing, which also lets the table be constexpr.
struct ColorProperty {
  std::wstring_view group;
  std::wstring_view name;
  Color& (*field)(TQzSkinColors&);
  Color (*read)(const TQzSkinColors&);
};

// Builds a row from the member names themselves, so a name cannot drift from its field:
// QRL_COLOR(Button, Face) gives L"Button", L"Face" and two lambdas returning s.Button.Face. A
// misspelt member fails to compile.
#define QRL_COLOR(G, P) \
  ColorProperty {                                                                    \
    L## #G, L## #P, [](TQzSkinColors& s) -> Color& { return s.G.P; },              \
        [](const TQzSkinColors& s) { return s.G.P; }                               \
  }

// A colour added to one of the group structs needs a row here too, or Get, Set and ForEach will
// not reach it. The row order is the order in which ForEach visits, so keep it in step with the
// declarations.
constexpr std::array kProperties{
    QRL_COLOR(ArrowBtn, Border), QRL_COLOR(ArrowBtn, BorderDisable), QRL_COLOR(ArrowBtn, BorderOn), QRL_COLOR(ArrowBtn, BorderPress), QRL_COLOR(ArrowBtn, Face), QRL_COLOR(ArrowBtn, FaceDisable), QRL_COLOR(ArrowBtn, FaceOn), QRL_COLOR(ArrowBtn, FacePress), QRL_COLOR(ArrowBtn, Light), QRL_COLOR(ArrowBtn, LightOn), QRL_COLOR(ArrowBtn, LightPress), QRL_COLOR(ArrowBtn, Mark), QRL_COLOR(ArrowBtn, MarkDisable),
    QRL_COLOR(Button, Border), QRL_COLOR(Button, BorderDisable), QRL_COLOR(Button, BorderOn), QRL_COLOR(Button, BorderPress), QRL_COLOR(Button, DefaultBorder), QRL_COLOR(Button, Face), QRL_COLOR(Button, FaceDisable), QRL_COLOR(Button, FaceOn), QRL_COLOR(Button, FacePress), QRL_COLOR(Button, Light), QRL_COLOR(Button, LightOn), QRL_COLOR(Button, LightPress), QRL_COLOR(Button, Text), QRL_COLOR(Button, TextDisable), QRL_COLOR(Button, TextOn), QRL_COLOR(Button, TextPress),
    QRL_COLOR(Check, Border), QRL_COLOR(Check, BorderDisable), QRL_COLOR(Check, BorderOn), QRL_COLOR(Check, BorderPress), QRL_COLOR(Check, Face), QRL_COLOR(Check, FaceDisable), QRL_COLOR(Check, FaceOn), QRL_COLOR(Check, FacePress), QRL_COLOR(Check, Light), QRL_COLOR(Check, LightOn), QRL_COLOR(Check, LightPress), QRL_COLOR(Check, Mark), QRL_COLOR(Check, MarkDisable), QRL_COLOR(Check, Text), QRL_COLOR(Check, TextDisable), QRL_COLOR(Check, TextOn), QRL_COLOR(Check, TextPress),
    QRL_COLOR(Edit, Border), QRL_COLOR(Edit, BorderDisable),
    QRL_COLOR(Form, Face),
    QRL_COLOR(Group, Border), QRL_COLOR(Group, BorderDisable), QRL_COLOR(Group, Text), QRL_COLOR(Group, TextDisable),
    QRL_COLOR(Header, Border), QRL_COLOR(Header, Divider), QRL_COLOR(Header, Face), QRL_COLOR(Header, FacePress), QRL_COLOR(Header, FaceSelect), QRL_COLOR(Header, IndexMark), QRL_COLOR(Header, Light), QRL_COLOR(Header, LightPress), QRL_COLOR(Header, LightSelect), QRL_COLOR(Header, Text), QRL_COLOR(Header, TextPress), QRL_COLOR(Header, TextSelect),
    QRL_COLOR(MainMenu, BorderOn), QRL_COLOR(MainMenu, BorderPress), QRL_COLOR(MainMenu, Face), QRL_COLOR(MainMenu, FaceOn), QRL_COLOR(MainMenu, FacePress), QRL_COLOR(MainMenu, Light), QRL_COLOR(MainMenu, LightOn), QRL_COLOR(MainMenu, LightPress), QRL_COLOR(MainMenu, Text), QRL_COLOR(MainMenu, TextDisable), QRL_COLOR(MainMenu, TextOn), QRL_COLOR(MainMenu, TextPress),
    QRL_COLOR(MenuItem, BorderOn), QRL_COLOR(MenuItem, Face), QRL_COLOR(MenuItem, FaceOn), QRL_COLOR(MenuItem, Light), QRL_COLOR(MenuItem, LightOn), QRL_COLOR(MenuItem, Icon), QRL_COLOR(MenuItem, IconLight), QRL_COLOR(MenuItem, Line), QRL_COLOR(MenuItem, Mark), QRL_COLOR(MenuItem, Text), QRL_COLOR(MenuItem, TextDisable), QRL_COLOR(MenuItem, TextOn),
    QRL_COLOR(PageControl, Border), QRL_COLOR(PageControl, Face),
    QRL_COLOR(ProgressBar, Border), QRL_COLOR(ProgressBar, Background), QRL_COLOR(ProgressBar, Bar),
    QRL_COLOR(RadioButton, Back), QRL_COLOR(RadioButton, BackDisable), QRL_COLOR(RadioButton, BackOn), QRL_COLOR(RadioButton, BackPress), QRL_COLOR(RadioButton, Border), QRL_COLOR(RadioButton, BorderDisable), QRL_COLOR(RadioButton, BorderOn), QRL_COLOR(RadioButton, BorderPress), QRL_COLOR(RadioButton, Face), QRL_COLOR(RadioButton, FaceDisable), QRL_COLOR(RadioButton, FaceOn), QRL_COLOR(RadioButton, FacePress), QRL_COLOR(RadioButton, Light), QRL_COLOR(RadioButton, LightDisable), QRL_COLOR(RadioButton, LightOn), QRL_COLOR(RadioButton, LightPress), QRL_COLOR(RadioButton, Mark), QRL_COLOR(RadioButton, MarkDisable), QRL_COLOR(RadioButton, MarkEye), QRL_COLOR(RadioButton, MarkEyeDisable), QRL_COLOR(RadioButton, SecBorder), QRL_COLOR(RadioButton, SecBorderDisable), QRL_COLOR(RadioButton, SecBorderOn), QRL_COLOR(RadioButton, SecBorderPress), QRL_COLOR(RadioButton, Text), QRL_COLOR(RadioButton, TextDisable), QRL_COLOR(RadioButton, TextOn), QRL_COLOR(RadioButton, TextPress),
    QRL_COLOR(SpeedButton, Border), QRL_COLOR(SpeedButton, BorderDisable), QRL_COLOR(SpeedButton, BorderOn), QRL_COLOR(SpeedButton, BorderPress), QRL_COLOR(SpeedButton, DefaultBorder), QRL_COLOR(SpeedButton, Face), QRL_COLOR(SpeedButton, FaceDisable), QRL_COLOR(SpeedButton, FaceOn), QRL_COLOR(SpeedButton, FacePress), QRL_COLOR(SpeedButton, Light), QRL_COLOR(SpeedButton, LightOn), QRL_COLOR(SpeedButton, LightPress), QRL_COLOR(SpeedButton, Text), QRL_COLOR(SpeedButton, TextDisable), QRL_COLOR(SpeedButton, TextOn), QRL_COLOR(SpeedButton, TextPress),
    QRL_COLOR(StatusBar, Border), QRL_COLOR(StatusBar, Divider), QRL_COLOR(StatusBar, Face),
    QRL_COLOR(TabButton, Border), QRL_COLOR(TabButton, Face), QRL_COLOR(TabButton, FaceDisable), QRL_COLOR(TabButton, FaceOn), QRL_COLOR(TabButton, FaceSelect), QRL_COLOR(TabButton, Light), QRL_COLOR(TabButton, LightDisable), QRL_COLOR(TabButton, LightOn), QRL_COLOR(TabButton, LightSelect), QRL_COLOR(TabButton, Text), QRL_COLOR(TabButton, TextDisable), QRL_COLOR(TabButton, TextOn), QRL_COLOR(TabButton, TextSelect),
    QRL_COLOR(ToolBar, Border), QRL_COLOR(ToolBar, Divider), QRL_COLOR(ToolBar, Face),
};

#undef QRL_COLOR

// Folds only A to Z, which covers the ASCII names in the table and gives the same answer under
// every locale. Other characters must match exactly.
bool SameText(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](wchar_t ch) { return ch >= L'A' && ch <= L'Z' ? wchar_t(ch + 32) : ch; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Splits at the first dot and scans the table. "button.FACE" becomes "button" and "FACE" and finds
// Button.Face, but "Colors.Button.Face" has the group "Colors" and finds nothing, so a caller must
// remove that prefix first. The result points into the constant table and never needs freeing.
const ColorProperty* Find(std::wstring_view dottedName) {
  const auto dot = dottedName.find(L'.');
  if (dot == std::wstring_view::npos) return nullptr;
  const auto group = dottedName.substr(0, dot);
  const auto name = dottedName.substr(dot + 1);
  for (const auto& p : kProperties) {
    if (SameText(p.group, group) && SameText(p.name, name)) return &p;
  }
  return nullptr;
}

}  // namespace

// Returns a copy of the colour; later changes to the scheme do not affect it.
std::optional<Color> TQzSkinColors::Get(std::wstring_view dottedName) const {
  const ColorProperty* p = Find(dottedName);
  if (!p) return std::nullopt;
  return p->read(*this);
}

// Stores the value as given, with no range check and no notice to anyone; an unknown name leaves
// the scheme unchanged.
bool TQzSkinColors::Set(std::wstring_view dottedName, Color value) {
  const ColorProperty* p = Find(dottedName);
  if (!p) return false;
  p->field(*this) = value;
  return true;
}

void TQzSkinColors::ForEach(
    const std::function<void(std::wstring_view dottedName, Color value)>& visit) const {
  // One buffer is reused for every name, so the view handed to visit is valid only during that
  // call. A visitor that keeps names must copy them.
  std::wstring name;
  for (const auto& p : kProperties) {
    name.assign(p.group);
    name += L'.';
    name += p.name;
    visit(name, p.read(*this));
  }
}

}  // namespace qrl
