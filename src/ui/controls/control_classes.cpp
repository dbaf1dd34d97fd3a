/*
 * Fills a class registry with the controls a form file may name. Each Register call ties a class
 * name to a C++ type and a parent class name, and the chained Prop calls add setters that convert
 * a text-form value and pass it to the control. A class lists just the properties it adds, the
 * others coming from its parent's entry. RegisterControlClasses is the single entry point and runs
 * the group functions in turn.
 */
#include "ui/controls/control_classes.h"

#include "ui/controls/bit_btn.h"
#include "ui/controls/check_box.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/drive_lists.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/memo.h"
#include "ui/controls/page_control.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/rich_edit.h"
#include "ui/form_reader.h"
#include "ui/gdi/bitmap.h"

namespace qrl::ui {

namespace {

using V = const PropValue&;

// Shared by TRichEdit and TMemo, so both accept the same four names.
ScrollStyle ScrollStyleOf(V v) {
  return v.AsEnum<ScrollStyle>({{L"ssNone", ScrollStyle::None},
                                {L"ssHorizontal", ScrollStyle::Horizontal},
                                {L"ssVertical", ScrollStyle::Vertical},
                                {L"ssBoth", ScrollStyle::Both}});
}

EditBorder EditBorderOf(V v) {
  return v.AsEnum<EditBorder>({{L"bsNone", EditBorder::None}, {L"bsSingle", EditBorder::Single}});
}

// TButton is the parent, so only the glyph, layout and kind properties are added here. Range
// checks stay in the setters: SetNumGlyphs turns 0 into 1 and 9 into 4, and DrawButton treats a
// negative Margin as centred.
void RegisterBitBtn(ClassRegistry& r) {
  r.Register<BitBtn>(L"TBitBtn", L"TButton")
      .Prop<BitBtn>(L"Glyph.Resource",
                    [](BitBtn& x, V v) {
                      // The value is the name of a bitmap resource, not picture data. The local
                      // bitmap lives only for this call; SetGlyph assigns it to the button's own
                      // bitmap and marks that one transparent. A name that can't be loaded is
                      // reported through v.Fail.
                      Bitmap b;
                      std::wstring name = v.AsString();
                      if (!b.LoadFromResource(nullptr, name.c_str())) v.Fail("no such bitmap resource");
                      x.SetGlyph(b);
                    })
      .Prop<BitBtn>(L"NumGlyphs", [](BitBtn& x, V v) { x.SetNumGlyphs(v.AsInt()); })
      .Prop<BitBtn>(L"Spacing", [](BitBtn& x, V v) { x.SetSpacing(v.AsInt()); })
      .Prop<BitBtn>(L"Margin", [](BitBtn& x, V v) { x.SetMargin(v.AsInt()); })
      .Prop<BitBtn>(L"Layout",
                    [](BitBtn& x, V v) {
                      // Names are matched to enumerators by text, so a form file doesn't depend on
                      // the enum's numbering.
                      x.SetLayout(v.AsEnum<ButtonLayout>({{L"blGlyphLeft", ButtonLayout::GlyphLeft},
                                                          {L"blGlyphRight", ButtonLayout::GlyphRight},
                                                          {L"blGlyphTop", ButtonLayout::GlyphTop},
                                                          {L"blGlyphBottom", ButtonLayout::GlyphBottom}}));
                    })
      .Prop<BitBtn>(L"Kind", [](BitBtn& x, V v) {
        // SetKind does more than store the value: bkNo also sets the modal result to mrNo and
        // turns Cancel on. A modal result or cancel flag set before Kind is replaced, while one
        // set after it stands. A new kind needs an entry here as well as cases in StockCaption and
        // StockModalResult.
        x.SetKind(v.AsEnum<BitBtnKind>({{L"bkCustom", BitBtnKind::Custom}, {L"bkOK", BitBtnKind::OK},
                                        {L"bkCancel", BitBtnKind::Cancel}, {L"bkHelp", BitBtnKind::Help},
                                        {L"bkYes", BitBtnKind::Yes}, {L"bkNo", BitBtnKind::No},
                                        {L"bkClose", BitBtnKind::Close}, {L"bkAbort", BitBtnKind::Abort},
                                        {L"bkRetry", BitBtnKind::Retry}, {L"bkIgnore", BitBtnKind::Ignore},
                                        {L"bkAll", BitBtnKind::All}}));
      });
}

void RegisterRichEdit(ClassRegistry& r) {
  // The parent is TWinControl, not TEdit or TMemo, which is why the text properties such as
  // ReadOnly and WordWrap are listed here in full.
  r.Register<RichEdit>(L"TRichEdit", L"TWinControl")
      .Prop<RichEdit>(L"Lines.Strings", [](RichEdit& x, V v) { x.Lines().Assign(v.AsList()); })
      .Prop<RichEdit>(L"ReadOnly", [](RichEdit& x, V v) { x.SetReadOnly(v.AsBool()); })
      .Prop<RichEdit>(L"WordWrap", [](RichEdit& x, V v) { x.SetWordWrap(v.AsBool()); })
      .Prop<RichEdit>(L"ScrollBars", [](RichEdit& x, V v) { x.SetScrollBars(ScrollStyleOf(v)); })
      .Prop<RichEdit>(L"BorderStyle", [](RichEdit& x, V v) { x.SetBorderStyle(EditBorderOf(v)); })
      .Prop<RichEdit>(L"OnChange", [](RichEdit& x, V v) { x.OnChange = v.AsEvent<NotifyEvent>(); });
}

// taCenter is accepted too, but a check box then looks as with taRightJustify, because
// CheckBox::MakeWindowStyle tests only for LeftJustify.
ui::Alignment AlignmentOf(V v) {
  return v.AsEnum<ui::Alignment>({{L"taLeftJustify", ui::Alignment::LeftJustify},
                                  {L"taRightJustify", ui::Alignment::RightJustify},
                                  {L"taCenter", ui::Alignment::Center}});
}

// cbGrayed is applied whatever AllowGrayed says. Setting AllowGrayed to false afterwards turns a
// grayed box back to unchecked.
CheckState CheckStateOf(V v) {
  return v.AsEnum<CheckState>(
      {{L"cbUnchecked", CheckState::Unchecked}, {L"cbChecked", CheckState::Checked}, {L"cbGrayed", CheckState::Grayed}});
}

void RegisterButtonsAndTexts(ClassRegistry& r) {
  // State and Checked write the same field, so the one applied last wins: cbGrayed followed by
  // Checked = True leaves the box checked.
  r.Register<CheckBox>(L"TCheckBox", L"TButtonControl")
      .Prop<CheckBox>(L"State", [](CheckBox& x, V v) { x.SetState(CheckStateOf(v)); })
      .Prop<CheckBox>(L"Checked", [](CheckBox& x, V v) { x.SetChecked(v.AsBool()); })
      .Prop<CheckBox>(L"AllowGrayed", [](CheckBox& x, V v) { x.SetAllowGrayed(v.AsBool()); })
      .Prop<CheckBox>(L"Alignment", [](CheckBox& x, V v) { x.SetAlignment(AlignmentOf(v)); })
      .Prop<CheckBox>(L"WordWrap", [](CheckBox& x, V v) { x.SetWordWrap(v.AsBool()); });
  // TMemo builds on TEdit and adds only what a multi-line text needs.
  r.Register<Memo>(L"TMemo", L"TEdit")
      .Prop<Memo>(L"Lines.Strings", [](Memo& x, V v) { x.Lines().Assign(v.AsList()); })
      .Prop<Memo>(L"ScrollBars", [](Memo& x, V v) { x.SetScrollBars(ScrollStyleOf(v)); })
      .Prop<Memo>(L"WordWrap", [](Memo& x, V v) { x.SetWordWrap(v.AsBool()); });
  r.Register<ProgressBar>(L"TProgressBar", L"TWinControl")
      .Prop<ProgressBar>(L"Min", [](ProgressBar& x, V v) { x.SetMin(v.AsInt()); })
      .Prop<ProgressBar>(L"Max", [](ProgressBar& x, V v) { x.SetMax(v.AsInt()); })
      .Prop<ProgressBar>(L"Position", [](ProgressBar& x, V v) { x.SetPosition(v.AsInt()); })
      .Prop<ProgressBar>(L"Step", [](ProgressBar& x, V v) { x.SetStep(v.AsInt()); })
      .Prop<ProgressBar>(L"BarColor", [](ProgressBar& x, V v) { x.SetBarColor(v.AsColor()); });
}

void RegisterPages(ClassRegistry& r) {
  // ActivePage is a RefProp because its value names another component; its setter receives the
  // component itself instead of a PropValue.
  r.Register<PageControl>(L"TPageControl", L"TWinControl")
      .RefProp<PageControl>(L"ActivePage",
                            [](PageControl& x, Component* c) {
                              // The cast gives null both for a component of another class and for
                              // a null pointer, so either one raises the error and SetActivePage
                              // gets a real sheet.
                              auto* sheet = dynamic_cast<TabSheet*>(c);
                              if (!sheet) throw std::runtime_error("ActivePage must name a tab sheet");
                              x.SetActivePage(sheet);
                            })
      .Prop<PageControl>(L"Style",
                         [](PageControl& x, V v) {
                           x.SetStyle(v.AsEnum<TabStyle>({{L"tsTabs", TabStyle::Tabs},
                                                          {L"tsButtons", TabStyle::Buttons},
                                                          {L"tsFlatButtons", TabStyle::FlatButtons}}));
                         })
      .Prop<PageControl>(L"TabPosition",
                         [](PageControl& x, V v) {
                           x.SetTabPosition(v.AsEnum<TabPosition>({{L"tpTop", TabPosition::Top},
                                                                   {L"tpBottom", TabPosition::Bottom},
                                                                   {L"tpLeft", TabPosition::Left},
                                                                   {L"tpRight", TabPosition::Right}}));
                         })
      .Prop<PageControl>(L"OnChange", [](PageControl& x, V v) { x.OnChange = v.AsEvent<NotifyEvent>(); });
  // The second name is the parent class, not the container: a sheet sits on a TPageControl but
  // inherits its properties from TCustomControl.
  r.Register<TabSheet>(L"TTabSheet", L"TCustomControl")
      .Prop<TabSheet>(L"TabVisible", [](TabSheet& x, V v) { x.SetTabVisible(v.AsBool()); })
      .Prop<TabSheet>(L"ImageIndex", [](TabSheet& x, V v) { x.SetImageIndex(v.AsInt()); });
}

void RegisterLists(ClassRegistry& r) {
  // The null factory marks a base that can't be created from a form; it only carries properties.
  // The setters take ListControl&, so they serve list boxes and combo boxes alike: Items.Strings
  // on a TCheckListBox is found here by way of TCustomListBox.
  r.Register(L"TCustomListControl", L"TWinControl", nullptr)
      .Prop<ListControl>(L"Items.Strings", [](ListControl& x, V v) { x.Items().Assign(v.AsList()); })
      .Prop<ListControl>(L"ItemIndex", [](ListControl& x, V v) { x.SetItemIndex(v.AsInt()); })
      .Prop<ListControl>(L"ItemHeight", [](ListControl& x, V v) { x.SetItemHeight(v.AsInt()); })
      .Prop<ListControl>(L"Sorted", [](ListControl& x, V v) { x.SetSorted(v.AsBool()); })
      .Prop<ListControl>(L"OnChange", [](ListControl& x, V v) { x.OnChange = v.AsEvent<NotifyEvent>(); })
      .Prop<ListControl>(L"OnDrawItem", [](ListControl& x, V v) { x.OnDrawItem = v.AsEvent<DrawItemEvent>(); });
  // Second level of the list branch, again without a factory: Style and Columns apply to TListBox,
  // TCheckListBox and TDirectoryListBox.
  r.Register(L"TCustomListBox", L"TCustomListControl", nullptr)
      .Prop<CustomListBox>(L"Style",
                           [](CustomListBox& x, V v) {
                             x.SetStyle(v.AsEnum<ListBoxStyle>({{L"lbStandard", ListBoxStyle::Standard},
                                                                {L"lbOwnerDrawFixed", ListBoxStyle::OwnerDrawFixed}}));
                           })
      .Prop<CustomListBox>(L"Columns", [](CustomListBox& x, V v) { x.SetColumns(v.AsInt()); });
  r.Register<ListBox>(L"TListBox", L"TCustomListBox");
  // Unlike in TCheckBox, setting AllowGrayed here leaves the existing item states alone; it only
  // affects later toggles.
  r.Register<CheckListBox>(L"TCheckListBox", L"TCustomListBox")
      .Prop<CheckListBox>(L"AllowGrayed", [](CheckListBox& x, V v) { x.SetAllowGrayed(v.AsBool()); })
      .Prop<CheckListBox>(L"OnClickCheck", [](CheckListBox& x, V v) { x.OnClickCheck = v.AsEvent<NotifyEvent>(); });
  r.Register<DirectoryListBox>(L"TDirectoryListBox", L"TCustomListBox");
  // The combo branch has its own Style with its own set of names, so it can't share the list box
  // entry.
  r.Register(L"TCustomComboBox", L"TCustomListControl", nullptr)
      .Prop<CustomComboBox>(L"Style", [](CustomComboBox& x, V v) {
        x.SetStyle(v.AsEnum<ComboStyle>({{L"csDropDown", ComboStyle::DropDown},
                                         {L"csSimple", ComboStyle::Simple},
                                         {L"csDropDownList", ComboStyle::DropDownList},
                                         {L"csOwnerDrawFixed", ComboStyle::OwnerDrawFixed}}));
      });
  r.Register<ComboBox>(L"TComboBox", L"TCustomComboBox");
  r.Register<DriveComboBox>(L"TDriveComboBox", L"TCustomComboBox");
}

}  // namespace

// The groups don't use one another's classes as parents, so their order is free. Inside
// RegisterLists each base is registered before the classes that name it, and a new list class
// should keep to that. A control added in a new group function becomes known only once that
// function is called here.
void RegisterControlClasses(ClassRegistry& r) {
  RegisterBitBtn(r);
  RegisterRichEdit(r);
  RegisterButtonsAndTexts(r);
  RegisterPages(r);
  RegisterLists(r);
}

}  // namespace qrl::ui
