/*
 * Connects form files to the TQz components. Each registration gives a class name, the name of its
 * parent class and, for each property, a small function that converts the PropValue from the form
 * file and passes it to a setter. Conversion failures and values outside the accepted range are
 * reported through the PropValue itself. The panel, collector and message dialog are described
 * here, while the remaining classes come from registration functions of their own, all run once by
 * the single public function at the end.
 */
#include "components/component_classes.h"

#include <stdexcept>

#include "components/comp_collector.h"
#include "components/drive_list_classes.h"
#include "components/qz_lib_functions.h"
#include "components/qz_msg_dlg.h"
#include "components/qz_panel.h"
#include "components/reg_manager.h"
#include "ui/form.h"
#include "ui/form_reader.h"
#include "ui/gdi/font.h"

namespace qrl {

namespace {

using V = const ui::PropValue&;

// The gradient is a sub-object of the panel, so each of its properties is registered under its
// full dotted name and the setter goes through Gradient(). The fonts of TQzMsgDlg are handled by
// prefix instead, because two of them share one set of names.
void RegisterPanel(ui::ClassRegistry& r) {
  r.Register<TQzPanel>(L"TQzPanel", L"TCustomPanel")
      .Prop<TQzPanel>(L"BevelColor", [](TQzPanel& x, V v) { x.SetBevelColor(v.AsColor()); })
      .Prop<TQzPanel>(L"BevelWidth", [](TQzPanel& x, V v) { x.SetBevelWidth(v.AsInt()); })
      .Prop<TQzPanel>(L"BorderWidth", [](TQzPanel& x, V v) { x.SetBorderWidth(v.AsInt()); })
      .Prop<TQzPanel>(L"Spacer", [](TQzPanel& x, V v) { x.SetSpacer(v.AsBool()); })
      .Prop<TQzPanel>(L"Gradient.Enabled", [](TQzPanel& x, V v) { x.Gradient().SetEnabled(v.AsBool()); })
      .Prop<TQzPanel>(L"Gradient.FadeColor", [](TQzPanel& x, V v) { x.Gradient().SetFadeColor(v.AsColor()); })
      .Prop<TQzPanel>(L"Gradient.Direction", [](TQzPanel& x, V v) {
        x.Gradient().SetDirection(v.AsEnum<TQzGradientDirection>({{L"dgHorizontal", dgHorizontal},
                                                                  {L"dgVertical", dgVertical},
                                                                  {L"dgRadial", dgRadial},
                                                                  {L"dgButtonized", dgButtonized}}));
      });
  r.Register<TQzCompCollector>(L"TQzCompCollector", L"TComponent");
}

// A font sub-property ("Name", "Height", ...) of a component's own font.
void SetFontProperty(ui::Font& f, std::wstring_view prop, V v) {
  // prop is what follows the group's prefix: for "ButtonFont.Height" it is "Height". The caller
  // has already picked the font, so this chain serves both fonts of the dialog, and a font
  // property added here becomes available to both.
  if (ui::SameName(prop, L"Name")) {
    f.SetName(v.AsString());
  } else if (ui::SameName(prop, L"Size")) {
    f.SetSize(v.AsInt());
  } else if (ui::SameName(prop, L"Height")) {
    f.SetHeight(v.AsInt());
  } else if (ui::SameName(prop, L"Color")) {
    f.SetColor(v.AsColor());
  } else if (ui::SameName(prop, L"Charset")) {
    // A charset may be written as a number or as a name. Only the two names listed are known, so
    // another charset has to come as its number. Both branches give an int, which is then narrowed
    // to the byte that SetCharset takes.
    f.SetCharset(static_cast<std::uint8_t>(
        v.kind == ui::PropValue::Kind::Integer
            ? v.AsInt()
            : v.AsEnum<int>({{L"ANSI_CHARSET", ANSI_CHARSET}, {L"DEFAULT_CHARSET", DEFAULT_CHARSET}})));
  } else if (ui::SameName(prop, L"Style")) {
    // Here the fs constants are used directly as bits, so a set holding fsBold and fsItalic
    // becomes fsBold | fsItalic, and an empty set becomes no style.
    f.SetStyle(static_cast<ui::FontStyles>(v.AsSet({{L"fsBold", ui::fsBold},
                                                    {L"fsItalic", ui::fsItalic},
                                                    {L"fsUnderline", ui::fsUnderline},
                                                    {L"fsStrikeOut", ui::fsStrikeOut}})));
  } else if (ui::SameName(prop, L"Pitch")) {
    f.SetPitch(v.AsEnum<ui::FontPitch>({{L"fpDefault", ui::FontPitch::Default},
                                        {L"fpVariable", ui::FontPitch::Variable},
                                        {L"fpFixed", ui::FontPitch::Fixed}}));
  } else {
    // An unknown name is reported rather than skipped, so a misspelt font property in a form file
    // does not go unnoticed.
    v.Fail("unknown font property");
  }
}

void RegisterMsgDlg(ui::ClassRegistry& r) {
  r.Register<TQzMsgDlg>(L"TQzMsgDlg", L"TComponent")
      .Prop<TQzMsgDlg>(L"BeepSound", [](TQzMsgDlg& x, V v) {
        // The strings are the spellings expected in form files, bsAsterix included. They have to
        // stay as they are even if the C++ enumerators are renamed.
        x.SetBeepSound(v.AsEnum<TQzBeepSound>({{L"bsNone", bsNone}, {L"bsAsterix", bsAsterix},
                                                {L"bsCriticalStop", bsCriticalStop}, {L"bsDefault", bsDefault},
                                                {L"bsExclamation", bsExclamation}, {L"bsQuestion", bsQuestion}}));
      })
      .Prop<TQzMsgDlg>(L"BtnHeight", [](TQzMsgDlg& x, V v) { x.SetBtnHeight(v.AsInt()); })
      .Prop<TQzMsgDlg>(L"BtnSpace", [](TQzMsgDlg& x, V v) { x.SetBtnSpace(v.AsInt()); })
      .Prop<TQzMsgDlg>(L"BtnWidth", [](TQzMsgDlg& x, V v) { x.SetBtnWidth(v.AsInt()); })
      .PropGroup<TQzMsgDlg>(L"ButtonFont.",
                            [](TQzMsgDlg& x, std::wstring_view rest, V v) { SetFontProperty(x.ButtonFont(), rest, v); })
      .PropGroup<TQzMsgDlg>(L"MessageFont.",
                            [](TQzMsgDlg& x, std::wstring_view rest, V v) { SetFontProperty(x.MessageFont(), rest, v); })
      .Prop<TQzMsgDlg>(L"Buttons", [](TQzMsgDlg& x, V v) {
        // The mb constants are positions, not bits, so each is shifted into a mask: a set of mbYes
        // and mbNo gives (1 << mbYes) | (1 << mbNo). A button added to TMsgDlgBtn needs an entry
        // both here and in DefaultButton.
        x.SetButtons(static_cast<TMsgDlgButtons>(v.AsSet(
            {{L"mbYes", 1u << mbYes}, {L"mbNo", 1u << mbNo}, {L"mbOK", 1u << mbOK}, {L"mbCancel", 1u << mbCancel},
             {L"mbAbort", 1u << mbAbort}, {L"mbRetry", 1u << mbRetry}, {L"mbIgnore", 1u << mbIgnore},
             {L"mbAll", 1u << mbAll}, {L"mbNoToAll", 1u << mbNoToAll}, {L"mbYesToAll", 1u << mbYesToAll},
             {L"mbHelp", 1u << mbHelp}, {L"mbClose", 1u << mbClose}})));
      })
      .Prop<TQzMsgDlg>(L"Color", [](TQzMsgDlg& x, V v) { x.SetColor(v.AsColor()); })
      .Prop<TQzMsgDlg>(L"DefaultButton", [](TQzMsgDlg& x, V v) {
        // One button, not a set: the plain enumerator is stored here, without the shift used for
        // Buttons.
        x.SetDefaultButton(v.AsEnum<TMsgDlgBtn>(
            {{L"mbYes", mbYes}, {L"mbNo", mbNo}, {L"mbOK", mbOK}, {L"mbCancel", mbCancel}, {L"mbAbort", mbAbort},
             {L"mbRetry", mbRetry}, {L"mbIgnore", mbIgnore}, {L"mbAll", mbAll}, {L"mbNoToAll", mbNoToAll},
             {L"mbYesToAll", mbYesToAll}, {L"mbHelp", mbHelp}, {L"mbClose", mbClose}}));
      })
      .Prop<TQzMsgDlg>(L"Indent", [](TQzMsgDlg& x, V v) {
        const int indent = v.AsInt();
        // Checked while still an int, because the cast below would turn 256 into 0 and -1 into
        // 255. The code relies on Fail not returning, as nothing else keeps a refused value from
        // reaching the setter.
        if (indent < 0 || indent > 255) v.Fail("Indent must be 0 to 255");
        x.SetIndent(static_cast<std::uint8_t>(indent));
      })
      .Prop<TQzMsgDlg>(L"HelpContext", [](TQzMsgDlg& x, V v) { x.SetHelpContext(v.AsInt()); })
      .Prop<TQzMsgDlg>(L"LineSeparator", [](TQzMsgDlg& x, V v) {
        const std::wstring s = v.AsString();
        // The length is counted in wchar_t units, so a character that needs a surrogate pair is
        // refused along with longer text. An empty string is refused too, which is why s[0] below
        // is always a real character.
        if (s.size() != 1) v.Fail("LineSeparator must be one character");
        x.SetLineSeparator(s[0]);
      })
      .Prop<TQzMsgDlg>(L"MessageType", [](TQzMsgDlg& x, V v) {
        x.SetMessageType(v.AsEnum<TMsgDlgType>({{L"mtWarning", mtWarning}, {L"mtError", mtError},
                                                 {L"mtInformation", mtInformation},
                                                 {L"mtConfirmation", mtConfirmation}, {L"mtCustom", mtCustom}}));
      })
      .Prop<TQzMsgDlg>(L"PosLeft", [](TQzMsgDlg& x, V v) { x.SetPosLeft(v.AsInt()); })
      .Prop<TQzMsgDlg>(L"PosTop", [](TQzMsgDlg& x, V v) { x.SetPosTop(v.AsInt()); })
      .Prop<TQzMsgDlg>(L"ShowGlyph", [](TQzMsgDlg& x, V v) { x.SetShowGlyph(v.AsBool()); })
      .Prop<TQzMsgDlg>(L"ShowIcon", [](TQzMsgDlg& x, V v) { x.SetShowIcon(v.AsBool()); })
      .Prop<TQzMsgDlg>(L"Style", [](TQzMsgDlg& x, V v) {
        x.SetStyle(v.AsEnum<TQzMsgDlgStyle>({{L"msCenter", msCenter}, {L"msPosition", msPosition}}));
      })
      .Prop<TQzMsgDlg>(L"Text", [](TQzMsgDlg& x, V v) { x.SetText(v.AsString()); })
      .Prop<TQzMsgDlg>(L"Title", [](TQzMsgDlg& x, V v) { x.SetTitle(v.AsString()); })
      .Prop<TQzMsgDlg>(L"OnShow", [](TQzMsgDlg& x, V v) { x.OnShow = v.AsEvent<ui::NotifyEvent>(); });
}

}  // namespace

void RegisterComponentClasses() {
  // The initialiser of a local static runs once, even when several threads arrive together. If a
  // registration throws, the static stays uninitialised and the next call starts again from the
  // first one. None of the functions called here may call RegisterComponentClasses, since
  // re-entering the initialiser is undefined behaviour.
  static const bool done = [] {
    ui::ClassRegistry& r = ui::ClassRegistry::Instance();
    RegisterPanel(r);
    RegisterMsgDlg(r);
    RegisterQzLibFunctions(r);
    RegisterDriveListClasses(r);
    RegisterRegManagerClass(r);
    return true;
  }();
  (void)done;
}

}  // namespace qrl
