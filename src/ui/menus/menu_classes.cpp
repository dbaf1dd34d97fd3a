/*
 * Ties the class and property names found in form files to the menu classes and their setters.
 * Each property is a small function that converts the stored value and calls the setter, so
 * loading follows the same path as a change made in code. The menu property of a form is a
 * reference to another component and is checked for its type when it is set.
 */
#include "ui/menus/menu_classes.h"

#include <stdexcept>

#include "core/shortcut_text.h"
#include "ui/form.h"
#include "ui/form_reader.h"
#include "ui/menus/menu.h"

namespace qrl::ui {

namespace {

using V = const PropValue&;

// Stored as a number, or written out ('Ctrl+S').
qrl::ShortCut ShortCutOf(V v) {
  // The number must fit the 16 bits of a shortcut; without the check the cast would silently drop
  // the higher bits.
  if (v.kind == PropValue::Kind::Integer) {
    const int n = v.AsInt();
    if (n < 0 || n > 0xFFFF) v.Fail("shortcut out of range");
    return static_cast<qrl::ShortCut>(n);
  }
  const std::wstring text = v.AsString();
  const qrl::ShortCut shortcut = TextToShortCut(text);
  // TextToShortCut gives 0 for text it does not know, and 0 also means no shortcut. Empty text is
  // therefore accepted as none, while any other text that gives 0 is an error.
  if (shortcut == 0 && !text.empty()) v.Fail("unknown shortcut");
  return shortcut;
}

}  // namespace

void RegisterMenuClasses(ClassRegistry& r) {
  // Menu is abstract, since CreateHandle is pure virtual, so this entry only carries the property
  // shared by the two menu classes that name it as their base.
  r.Register(L"TMenu", L"TComponent", nullptr)
      .Prop<Menu>(L"OwnerDraw", [](Menu& x, V v) { x.SetOwnerDraw(v.AsBool()); });
  r.Register<MainMenu>(L"TMainMenu", L"TMenu");
  r.Register<PopupMenu>(L"TPopupMenu", L"TMenu");

  r.Register<MenuItem>(L"TMenuItem", L"TComponent")
      .Prop<MenuItem>(L"Caption", [](MenuItem& x, V v) { x.SetCaption(v.AsString()); })
      .Prop<MenuItem>(L"ShortCut", [](MenuItem& x, V v) { x.SetShortCut(ShortCutOf(v)); })
      .Prop<MenuItem>(L"Enabled", [](MenuItem& x, V v) { x.SetEnabled(v.AsBool()); })
      .Prop<MenuItem>(L"Checked", [](MenuItem& x, V v) { x.SetChecked(v.AsBool()); })
      .Prop<MenuItem>(L"Default", [](MenuItem& x, V v) { x.SetDefault(v.AsBool()); })
      .Prop<MenuItem>(L"Visible", [](MenuItem& x, V v) { x.SetVisible(v.AsBool()); })
      .Prop<MenuItem>(L"ImageIndex", [](MenuItem& x, V v) { x.SetImageIndex(v.AsInt()); })
      .Prop<MenuItem>(L"OnClick", [](MenuItem& x, V v) { x.OnClick = v.AsEvent<NotifyEvent>(); })
      .Prop<MenuItem>(L"OnMeasureItem", [](MenuItem& x, V v) { x.OnMeasureItem = v.AsEvent<MenuMeasureEvent>(); })
      .Prop<MenuItem>(L"OnAdvancedDrawItem",
                      [](MenuItem& x, V v) { x.OnAdvancedDrawItem = v.AsEvent<MenuAdvancedDrawEvent>(); });

  // The form's class exists already; this returns it.
  r.Register<Form>(L"TForm", L"TCustomControl").RefProp<Form>(L"Menu", [](Form& x, Component* c) {
    auto* menu = dynamic_cast<MainMenu*>(c);
    // A null reference passes and clears the form's menu; a component of another type, such as a
    // pop-up menu, is refused.
    if (c && !menu) throw std::runtime_error("Menu must name a main menu");
    x.SetMenu(menu);
  });
}

}  // namespace qrl::ui
