#include "ui/controls/control_classes.h"

#include "ui/controls/bit_btn.h"
#include "ui/controls/rich_edit.h"
#include "ui/form_reader.h"
#include "ui/gdi/bitmap.h"

namespace qrl::ui {

namespace {

using V = const PropValue&;

ScrollStyle ScrollStyleOf(V v) {
  return v.AsEnum<ScrollStyle>({{L"ssNone", ScrollStyle::None},
                                {L"ssHorizontal", ScrollStyle::Horizontal},
                                {L"ssVertical", ScrollStyle::Vertical},
                                {L"ssBoth", ScrollStyle::Both}});
}

EditBorder EditBorderOf(V v) {
  return v.AsEnum<EditBorder>({{L"bsNone", EditBorder::None}, {L"bsSingle", EditBorder::Single}});
}

void RegisterBitBtn(ClassRegistry& r) {
  r.Register<BitBtn>(L"TBitBtn", L"TButton")
      .Prop<BitBtn>(L"Glyph.Resource",
                    [](BitBtn& x, V v) {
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
                      x.SetLayout(v.AsEnum<ButtonLayout>({{L"blGlyphLeft", ButtonLayout::GlyphLeft},
                                                          {L"blGlyphRight", ButtonLayout::GlyphRight},
                                                          {L"blGlyphTop", ButtonLayout::GlyphTop},
                                                          {L"blGlyphBottom", ButtonLayout::GlyphBottom}}));
                    })
      .Prop<BitBtn>(L"Kind", [](BitBtn& x, V v) {
        x.SetKind(v.AsEnum<BitBtnKind>({{L"bkCustom", BitBtnKind::Custom}, {L"bkOK", BitBtnKind::OK},
                                        {L"bkCancel", BitBtnKind::Cancel}, {L"bkHelp", BitBtnKind::Help},
                                        {L"bkYes", BitBtnKind::Yes}, {L"bkNo", BitBtnKind::No},
                                        {L"bkClose", BitBtnKind::Close}, {L"bkAbort", BitBtnKind::Abort},
                                        {L"bkRetry", BitBtnKind::Retry}, {L"bkIgnore", BitBtnKind::Ignore},
                                        {L"bkAll", BitBtnKind::All}}));
      });
}

void RegisterRichEdit(ClassRegistry& r) {
  r.Register<RichEdit>(L"TRichEdit", L"TWinControl")
      .Prop<RichEdit>(L"Lines.Strings", [](RichEdit& x, V v) { x.Lines().Assign(v.AsList()); })
      .Prop<RichEdit>(L"ReadOnly", [](RichEdit& x, V v) { x.SetReadOnly(v.AsBool()); })
      .Prop<RichEdit>(L"WordWrap", [](RichEdit& x, V v) { x.SetWordWrap(v.AsBool()); })
      .Prop<RichEdit>(L"ScrollBars", [](RichEdit& x, V v) { x.SetScrollBars(ScrollStyleOf(v)); })
      .Prop<RichEdit>(L"BorderStyle", [](RichEdit& x, V v) { x.SetBorderStyle(EditBorderOf(v)); })
      .Prop<RichEdit>(L"OnChange", [](RichEdit& x, V v) { x.OnChange = v.AsEvent<NotifyEvent>(); });
}

}  // namespace

void RegisterControlClasses(ClassRegistry& r) {
  RegisterBitBtn(r);
  RegisterRichEdit(r);
}

}  // namespace qrl::ui
