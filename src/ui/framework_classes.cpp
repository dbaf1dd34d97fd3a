/*
 * Fills a class registry with the framework's component classes and, for each, the properties a
 * form file may set. A property entry pairs a name with a small function that converts the
 * incoming PropValue and passes it to a setter or stores it as an event handler. The classes are
 * named with their parents, and each parent named here is registered earlier in the same function.
 * The helpers at the top turn names into enum values where several classes share a table or where
 * a plain number is accepted too.
 */
#include "ui/framework_classes.h"

#include "ui/application_events.h"
#include "ui/controls/bevel.h"
#include "ui/controls/button.h"
#include "ui/controls/control_classes.h"
#include "ui/menus/menu_classes.h"
#include "ui/controls/edit.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/form_reader.h"
#include "ui/gdi/font.h"
#include "ui/timer.h"

namespace qrl::ui {

namespace {

using V = const PropValue&;

// Shared by TCustomPanel and TLabel, so both accept the same three names.
ui::Alignment AlignmentOf(V v) {
  return v.AsEnum<ui::Alignment>({{L"taLeftJustify", ui::Alignment::LeftJustify},
                                  {L"taRightJustify", ui::Alignment::RightJustify},
                                  {L"taCenter", ui::Alignment::Center}});
}

// bvSpace has no bevel kind of its own and maps to None, just as bvNone does. The two can't be
// told apart once the value is set.
PanelBevel PanelBevelOf(V v) {
  return v.AsEnum<PanelBevel>(
      {{L"bvNone", PanelBevel::None}, {L"bvLowered", PanelBevel::Lowered}, {L"bvRaised", PanelBevel::Raised},
       {L"bvSpace", PanelBevel::None}});
}

// Accepts a button result either as a number or as one of the standard names.
ModalResult ModalResultOf(V v) {
  // The number test comes first because the table below only knows names. A form's own result
  // code, say 100, has no name and is returned as it is, without a range check.
  if (v.kind == PropValue::Kind::Integer) return v.AsInt();
  return v.AsEnum<ModalResult>({{L"mrNone", mrNone}, {L"mrOk", mrOk}, {L"mrCancel", mrCancel},
                                {L"mrAbort", mrAbort}, {L"mrRetry", mrRetry}, {L"mrIgnore", mrIgnore},
                                {L"mrYes", mrYes}, {L"mrNo", mrNo}, {L"mrAll", mrAll}});
}

// Accepts a character set as a number or as one of four Windows constant names. Those constants
// lie between 0 and 255, so they fit the byte that the Font.Charset setter casts the result to. A
// set without a name in the table, such as 238, has to be given as a number.
int CharsetOf(V v) {
  if (v.kind == PropValue::Kind::Integer) return v.AsInt();
  return v.AsEnum<int>({{L"ANSI_CHARSET", ANSI_CHARSET}, {L"DEFAULT_CHARSET", DEFAULT_CHARSET},
                        {L"SYMBOL_CHARSET", SYMBOL_CHARSET}, {L"OEM_CHARSET", OEM_CHARSET}});
}

// Adds the font properties to a class whose objects are Controls. The dotted names are ordinary
// flat keys: "Font.Size" is one entry, and its function reaches the font itself through GetFont().
// Nothing registers a separate font object.
void RegisterFont(ClassInfo& c) {
  c.Prop<Control>(L"Font.Name", [](Control& x, V v) { x.GetFont().SetName(v.AsString()); })
      .Prop<Control>(L"Font.Size", [](Control& x, V v) { x.GetFont().SetSize(v.AsInt()); })
      .Prop<Control>(L"Font.Height", [](Control& x, V v) { x.GetFont().SetHeight(v.AsInt()); })
      .Prop<Control>(L"Font.Color", [](Control& x, V v) { x.GetFont().SetColor(v.AsColor()); })
      .Prop<Control>(L"Font.Charset",
                     [](Control& x, V v) { x.GetFont().SetCharset(static_cast<std::uint8_t>(CharsetOf(v))); })
      .Prop<Control>(L"Font.Pitch", [](Control& x, V v) {
        // Pitch is a single choice, so it is read as an enum, unlike the style below.
        x.GetFont().SetPitch(v.AsEnum<FontPitch>(
            {{L"fpDefault", FontPitch::Default}, {L"fpVariable", FontPitch::Variable}, {L"fpFixed", FontPitch::Fixed}}));
      })
      .Prop<Control>(L"Font.Style", [](Control& x, V v) {
        // Styles can be combined, so the value is read as a set of flags rather than one enum
        // value, and the result is cast back to the FontStyles type that SetStyle is given.
        x.GetFont().SetStyle(static_cast<FontStyles>(v.AsSet(
            {{L"fsBold", fsBold}, {L"fsItalic", fsItalic}, {L"fsUnderline", fsUnderline}, {L"fsStrikeOut", fsStrikeOut}})));
      });
}

}  // namespace

// Registers base classes before the classes that name them as parent; keep that order when adding
// one. Bases that stand only for shared properties are registered with nullptr and no C++ type,
// while those a form can hold name their C++ class, as in Register<Panel>. A property belongs on
// the highest class whose C++ type has the setter, which is why the functions for TControl take a
// Control&, not a more specific type.
void RegisterFrameworkClasses(ClassRegistry& r) {
  r.Register(L"TComponent", L"", nullptr).Prop<Component>(L"Tag", [](Component& x, V v) { x.SetTag(v.AsInt()); });

  // The reference is kept because the class is filled in two steps, the chain below and then
  // RegisterFont. Both are finished before the next Register call.
  ClassInfo& control = r.Register(L"TControl", L"TComponent", nullptr);
  control.Prop<Control>(L"Left", [](Control& x, V v) { x.SetLeft(v.AsInt()); })
      .Prop<Control>(L"Top", [](Control& x, V v) { x.SetTop(v.AsInt()); })
      .Prop<Control>(L"Width", [](Control& x, V v) { x.SetWidth(v.AsInt()); })
      .Prop<Control>(L"Height", [](Control& x, V v) { x.SetHeight(v.AsInt()); })
      .Prop<Control>(L"ClientWidth", [](Control& x, V v) { x.SetClientWidth(v.AsInt()); })
      .Prop<Control>(L"ClientHeight", [](Control& x, V v) { x.SetClientHeight(v.AsInt()); })
      .Prop<Control>(L"Align", [](Control& x, V v) {
        // Alignment to the parent is one choice out of six, so it is an enum, in contrast to
        // Anchors just below.
        x.SetAlign(v.AsEnum<ControlAlign>({{L"alNone", ControlAlign::None}, {L"alTop", ControlAlign::Top},
                                           {L"alBottom", ControlAlign::Bottom}, {L"alLeft", ControlAlign::Left},
                                           {L"alRight", ControlAlign::Right}, {L"alClient", ControlAlign::Client}}));
      })
      .Prop<Control>(L"Anchors", [](Control& x, V v) {
        // Anchors are independent edges that may be combined, for instance left and right
        // together, so they are read as a set of flags.
        x.SetAnchors(v.AsSet({{L"akLeft", akLeft}, {L"akTop", akTop}, {L"akRight", akRight}, {L"akBottom", akBottom}}));
      })
      .Prop<Control>(L"Visible", [](Control& x, V v) { x.SetVisible(v.AsBool()); })
      .Prop<Control>(L"Enabled", [](Control& x, V v) { x.SetEnabled(v.AsBool()); })
      .Prop<Control>(L"Caption", [](Control& x, V v) { x.SetCaption(v.AsString()); })
      .Prop<Control>(L"Text", [](Control& x, V v) { x.SetText(v.AsString()); })
      .Prop<Control>(L"Color", [](Control& x, V v) { x.SetColor(v.AsColor()); })
      .Prop<Control>(L"ParentColor", [](Control& x, V v) { x.SetParentColor(v.AsBool()); })
      .Prop<Control>(L"ParentFont", [](Control& x, V v) { x.SetParentFont(v.AsBool()); })
      .Prop<Control>(L"OnClick", [](Control& x, V v) { x.OnClick = v.AsEvent<NotifyEvent>(); })
      .Prop<Control>(L"OnMouseDown", [](Control& x, V v) { x.OnMouseDown = v.AsEvent<MouseEvent>(); })
      .Prop<Control>(L"OnMouseUp", [](Control& x, V v) { x.OnMouseUp = v.AsEvent<MouseEvent>(); })
      .Prop<Control>(L"OnMouseMove", [](Control& x, V v) { x.OnMouseMove = v.AsEvent<MouseMoveEvent>(); });
  // Done on TControl, the common parent of TGraphicControl and TWinControl, so the font entries
  // need not be repeated for labels, edits or forms.
  RegisterFont(control);

  // Has no properties of its own. It is the parent named by TLabel, TBevel and TImage, and keeps
  // them apart from the tab order and keyboard events that belong to TWinControl.
  r.Register(L"TGraphicControl", L"TControl", nullptr);
  // Focus, tab order and keyboard handlers start here, because their setters and fields are
  // reached through WinControl and not through Control.
  r.Register(L"TWinControl", L"TControl", nullptr)
      .Prop<WinControl>(L"TabOrder", [](WinControl& x, V v) { x.SetTabOrder(v.AsInt()); })
      .Prop<WinControl>(L"TabStop", [](WinControl& x, V v) { x.SetTabStop(v.AsBool()); })
      .Prop<WinControl>(L"BorderWidth", [](WinControl& x, V v) { x.SetBorderWidth(v.AsInt()); })
      .Prop<WinControl>(L"OnEnter", [](WinControl& x, V v) { x.OnEnter = v.AsEvent<NotifyEvent>(); })
      .Prop<WinControl>(L"OnExit", [](WinControl& x, V v) { x.OnExit = v.AsEvent<NotifyEvent>(); })
      .Prop<WinControl>(L"OnKeyDown", [](WinControl& x, V v) { x.OnKeyDown = v.AsEvent<KeyEvent>(); })
      .Prop<WinControl>(L"OnKeyUp", [](WinControl& x, V v) { x.OnKeyUp = v.AsEvent<KeyEvent>(); })
      .Prop<WinControl>(L"OnKeyPress", [](WinControl& x, V v) { x.OnKeyPress = v.AsEvent<KeyPressEvent>(); });
  // A link in the parent chain without properties; TCustomPanel and TForm both hang from it.
  r.Register(L"TCustomControl", L"TWinControl", nullptr);
  // The panel properties sit on this base and are written against CustomPanel, so another class
  // derived from it can name it as parent and need not list them again.
  r.Register(L"TCustomPanel", L"TCustomControl", nullptr)
      .Prop<CustomPanel>(L"Alignment", [](CustomPanel& x, V v) { x.SetAlignment(AlignmentOf(v)); })
      .Prop<CustomPanel>(L"BevelInner", [](CustomPanel& x, V v) { x.SetBevelInner(PanelBevelOf(v)); })
      .Prop<CustomPanel>(L"BevelOuter", [](CustomPanel& x, V v) { x.SetBevelOuter(PanelBevelOf(v)); })
      .Prop<CustomPanel>(L"BevelWidth", [](CustomPanel& x, V v) { x.SetBevelWidth(v.AsInt()); });
  // Adds nothing to its parent except a C++ class, Panel, to go with the name.
  r.Register<Panel>(L"TPanel", L"TCustomPanel");

  // A form is registered like any other control, so position, caption, colour and font come from
  // the parents. Only what a Form adds is listed here.
  r.Register<Form>(L"TForm", L"TCustomControl")
      .Prop<Form>(L"BorderStyle", [](Form& x, V v) {
        // Each name table belongs to its one property. The same bsSingle means
        // FormBorderStyle::Single here and EditBorder::Single under TEdit, so the tables can't be
        // merged.
        x.SetBorderStyle(v.AsEnum<FormBorderStyle>({{L"bsNone", FormBorderStyle::None},
                                                     {L"bsSingle", FormBorderStyle::Single},
                                                     {L"bsDialog", FormBorderStyle::Dialog},
                                                     {L"bsSizeable", FormBorderStyle::Sizeable}}));
      })
      .Prop<Form>(L"Position", [](Form& x, V v) {
        x.SetPosition(v.AsEnum<FormPosition>(
            {{L"poDesigned", FormPosition::Designed}, {L"poScreenCenter", FormPosition::ScreenCenter}}));
      })
      .Prop<Form>(L"KeyPreview", [](Form& x, V v) { x.SetKeyPreview(v.AsBool()); })
      .RefProp<Form>(L"ActiveControl", [](Form& x, Component* c) {
        // A reference property is handed a component instead of a value. The cast gives null both
        // for a null pointer and for a component that is not a WinControl, so either one ends in
        // the exception below and SetActiveControl is not reached.
        auto* wc = dynamic_cast<WinControl*>(c);
        if (!wc) throw std::runtime_error("ActiveControl must name a windowed control");
        x.SetActiveControl(wc);
      })
      .Prop<Form>(L"OnCreate", [](Form& x, V v) { x.OnCreate = v.AsEvent<NotifyEvent>(); })
      .Prop<Form>(L"OnShow", [](Form& x, V v) { x.OnShow = v.AsEvent<NotifyEvent>(); })
      .Prop<Form>(L"OnHide", [](Form& x, V v) { x.OnHide = v.AsEvent<NotifyEvent>(); })
      .Prop<Form>(L"OnActivate", [](Form& x, V v) { x.OnActivate = v.AsEvent<NotifyEvent>(); })
      .Prop<Form>(L"OnDestroy", [](Form& x, V v) { x.OnDestroy = v.AsEvent<NotifyEvent>(); })
      .Prop<Form>(L"OnCloseQuery", [](Form& x, V v) { x.OnCloseQuery = v.AsEvent<CloseQueryEvent>(); })
      .Prop<Form>(L"OnClose", [](Form& x, V v) { x.OnClose = v.AsEvent<CloseEvent>(); });

  r.Register<Label>(L"TLabel", L"TGraphicControl")
      .Prop<Label>(L"AutoSize", [](Label& x, V v) { x.SetAutoSize(v.AsBool()); })
      .Prop<Label>(L"WordWrap", [](Label& x, V v) { x.SetWordWrap(v.AsBool()); })
      .Prop<Label>(L"Transparent", [](Label& x, V v) { x.SetTransparent(v.AsBool()); })
      .Prop<Label>(L"Alignment", [](Label& x, V v) { x.SetAlignment(AlignmentOf(v)); })
      .Prop<Label>(L"ShowAccelChar", [](Label& x, V v) { x.SetShowAccelChar(v.AsBool()); })
      .Prop<Label>(L"Layout", [](Label& x, V v) {
        // Layout places the text vertically, while Alignment above places it horizontally.
        x.SetLayout(v.AsEnum<TextLayout>(
            {{L"tlTop", TextLayout::Top}, {L"tlCenter", TextLayout::Center}, {L"tlBottom", TextLayout::Bottom}}));
      })
      .RefProp<Label>(L"FocusControl", [](Label& x, Component* c) {
        // The label itself is a graphic control, so it points at another, windowed control. The
        // check works as for the form's ActiveControl: null or a component of another kind throws.
        auto* wc = dynamic_cast<WinControl*>(c);
        if (!wc) throw std::runtime_error("FocusControl must name a windowed control");
        x.SetFocusControl(wc);
      });

  r.Register<Bevel>(L"TBevel", L"TGraphicControl")
      .Prop<Bevel>(L"Shape", [](Bevel& x, V v) {
        // Shape picks which lines are drawn and Style, below, whether they look sunken or raised.
        // Both tables use the bs prefix but have no name in common.
        x.SetShape(v.AsEnum<BevelShape>({{L"bsBox", BevelShape::Box}, {L"bsFrame", BevelShape::Frame},
                                         {L"bsTopLine", BevelShape::TopLine}, {L"bsBottomLine", BevelShape::BottomLine},
                                         {L"bsLeftLine", BevelShape::LeftLine}, {L"bsRightLine", BevelShape::RightLine},
                                         {L"bsSpacer", BevelShape::Spacer}}));
      })
      .Prop<Bevel>(L"Style", [](Bevel& x, V v) {
        x.SetStyle(v.AsEnum<BevelStyle>({{L"bsLowered", BevelStyle::Lowered}, {L"bsRaised", BevelStyle::Raised}}));
      });

  // The picture is given by resource name and loaded by the setter, so the form file holds no
  // image data. "Picture.Resource" is one flat key, like the font names.
  r.Register<Image>(L"TImage", L"TGraphicControl")
      .Prop<Image>(L"Picture.Resource", [](Image& x, V v) { x.LoadPictureResource(v.AsString()); })
      .Prop<Image>(L"Center", [](Image& x, V v) { x.SetCenter(v.AsBool()); })
      .Prop<Image>(L"Stretch", [](Image& x, V v) { x.SetStretch(v.AsBool()); })
      .Prop<Image>(L"Transparent", [](Image& x, V v) { x.SetTransparent(v.AsBool()); })
      .Prop<Image>(L"AutoSize", [](Image& x, V v) { x.SetAutoSize(v.AsBool()); });

  // Another property-less base, put between TWinControl and TButton.
  r.Register(L"TButtonControl", L"TWinControl", nullptr);
  // ModalResult goes through ModalResultOf, so a button may carry a standard name or a number of
  // the form's own.
  r.Register<Button>(L"TButton", L"TButtonControl")
      .Prop<Button>(L"Default", [](Button& x, V v) { x.SetDefault(v.AsBool()); })
      .Prop<Button>(L"Cancel", [](Button& x, V v) { x.SetCancel(v.AsBool()); })
      .Prop<Button>(L"ModalResult", [](Button& x, V v) { x.SetModalResult(ModalResultOf(v)); });

  r.Register<Edit>(L"TEdit", L"TWinControl")
      .Prop<Edit>(L"ReadOnly", [](Edit& x, V v) { x.SetReadOnly(v.AsBool()); })
      .Prop<Edit>(L"MaxLength", [](Edit& x, V v) { x.SetMaxLength(v.AsInt()); })
      .Prop<Edit>(L"BorderStyle", [](Edit& x, V v) {
        // An edit knows only two borders, so the table is shorter than the form's.
        x.SetBorderStyle(v.AsEnum<EditBorder>({{L"bsNone", EditBorder::None}, {L"bsSingle", EditBorder::Single}}));
      })
      .Prop<Edit>(L"OnChange", [](Edit& x, V v) { x.OnChange = v.AsEvent<NotifyEvent>(); });

  // A timer descends from TComponent and not from TControl, so it doesn't share the control's
  // Enabled entry and registers one against Timer.
  r.Register<Timer>(L"TTimer", L"TComponent")
      .Prop<Timer>(L"Interval", [](Timer& x, V v) { x.SetInterval(static_cast<unsigned>(v.AsInt())); })
      .Prop<Timer>(L"Enabled", [](Timer& x, V v) { x.SetEnabled(v.AsBool()); })
      .Prop<Timer>(L"OnTimer", [](Timer& x, V v) { x.OnTimer = v.AsEvent<NotifyEvent>(); });

  // Also a plain component. Its one property here is a handler for messages.
  r.Register<ApplicationEvents>(L"TApplicationEvents", L"TComponent")
      .Prop<ApplicationEvents>(L"OnMessage",
                               [](ApplicationEvents& x, V v) { x.OnMessage = v.AsEvent<MessageEvent>(); });

  // The remaining controls and menus come last, when the base classes above are already in the
  // registry for them to name as parents.
  RegisterControlClasses(r);
  RegisterMenuClasses(r);
}

}  // namespace qrl::ui
