// TQzMsgDlg: a non-visual component that builds a message box at run time: a
// system icon, the message (line separators and style tags), and a centred
// row of bit buttons with Portuguese captions. The box is an ordinary form
// owned by the application, so the skin restyles it like any other form; it
// ends through its own release. A timed variant stays on top without
// buttons, counts down in its title and closes and releases itself.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/events.h"
#include "ui/gdi/color.h"

namespace qrl {

namespace ui {
class Font;
class Form;
}  // namespace ui

enum TQzMsgDlgStyle : int { msCenter = 0, msPosition = 1 };
enum TQzBeepSound : int { bsNone = 0, bsAsterix = 1, bsCriticalStop = 2, bsDefault = 3, bsExclamation = 4, bsQuestion = 5 };
enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
enum TMsgDlgBtn : int {
  mbYes = 0, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose
};
// A set of buttons: bit n for ordinal n.
using TMsgDlgButtons = std::uint16_t;
constexpr TMsgDlgButtons MsgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
  TMsgDlgButtons set = 0;
  for (TMsgDlgBtn b : buttons) set = static_cast<TMsgDlgButtons>(set | (1u << b));
  return set;
}

class TQzMsgDlg : public ui::Component {
 public:
  explicit TQzMsgDlg(ui::Component* owner);
  ~TQzMsgDlg() override;
  std::wstring_view ClassName() const override { return L"TQzMsgDlg"; }

  TQzBeepSound BeepSound() const { return FBeepSound; }
  void SetBeepSound(TQzBeepSound v) { FBeepSound = v; }
  int BtnHeight() const { return FBtnHeight; }
  void SetBtnHeight(int v) { FBtnHeight = v; }
  int BtnSpace() const { return FBtnSpace; }
  void SetBtnSpace(int v) { FBtnSpace = v; }
  int BtnWidth() const { return FBtnWidth; }
  void SetBtnWidth(int v) { FBtnWidth = v; }
  ui::Font& ButtonFont() { return *FButtonFont; }
  void SetButtonFont(const ui::Font& v);  // copies the attributes
  TMsgDlgButtons Buttons() const { return FButtons; }
  void SetButtons(TMsgDlgButtons v) { FButtons = v; }
  Color GetColor() const { return FColor; }
  void SetColor(Color v) { FColor = v; }
  TMsgDlgBtn DefaultButton() const { return FDefaultButton; }
  void SetDefaultButton(TMsgDlgBtn v) { FDefaultButton = v; }
  std::uint8_t Indent() const { return FIndent; }
  void SetIndent(std::uint8_t v) { FIndent = v; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int v) { FHelpContext = v; }
  wchar_t LineSeparator() const { return FLineSeparator; }
  void SetLineSeparator(wchar_t v) { FLineSeparator = v; }
  ui::Font& MessageFont() { return *FMessageFont; }
  void SetMessageFont(const ui::Font& v);  // copies the attributes
  TMsgDlgType MessageType() const { return FMessageType; }
  void SetMessageType(TMsgDlgType v) { FMessageType = v; }
  int PosLeft() const { return FPosLeft; }
  void SetPosLeft(int v) { FPosLeft = v; }
  int PosTop() const { return FPosTop; }
  void SetPosTop(int v) { FPosTop = v; }
  bool ShowGlyph() const { return FShowGlyph; }
  void SetShowGlyph(bool v) { FShowGlyph = v; }
  bool ShowIcon() const { return FShowIcon; }
  void SetShowIcon(bool v) { FShowIcon = v; }
  TQzMsgDlgStyle Style() const { return FStyle; }
  void SetStyle(TQzMsgDlgStyle v) { FStyle = v; }
  const std::wstring& Text() const { return FText; }
  void SetText(std::wstring v) { FText = std::move(v); }
  const std::wstring& Title() const { return FTitle; }
  void SetTitle(std::wstring v) { FTitle = std::move(v); }
  // Called when the box shows, with the box as sender.
  ui::NotifyEvent OnShow;

  // Shows the box. Modal: the modal result once it closed. Timed (after
  // MsgTime, until its count-down ends): 0 at once, the box stays.
  int Execute();
  int MessageDlg(const std::wstring& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx);

  int MsgConfirmation(const std::wstring& msg);
  int MsgConfirmationEx(const std::wstring& msg);
  int MsgInformation(const std::wstring& msg);
  int MsgError(const std::wstring& msg);
  int MsgWarning(const std::wstring& msg);
  int MsgWarningEx(const std::wstring& msg);
  int MsgTime(const std::wstring& msg, std::uint16_t seconds);

  // The title used when Title is empty.
  std::wstring GetDialogTitle() const;
  // The answer Enter gives: the default button's result when the box has
  // that button, otherwise its first button's.
  int DefaultResult() const;
  // Builds the box from the current properties without showing it. The box
  // is owned by the application; the caller ends it with its Release.
  ui::Form* CreateDialogForm();
  // True while a timed box is being set up or counting down.
  bool TimerMsg() const { return FTimerMsg; }

 private:
  class DialogForm;
  friend class DialogForm;
  int Beeped(TQzBeepSound beep, const std::wstring& msg, TMsgDlgType type, TMsgDlgButtons buttons);

  TQzBeepSound FBeepSound = bsNone;
  int FBtnHeight = 25;
  int FBtnSpace = 15;
  int FBtnWidth = 75;
  std::unique_ptr<ui::Font> FButtonFont;
  TMsgDlgButtons FButtons = MsgButtons({mbOK});
  Color FColor = ui::clBtnFace;
  TMsgDlgBtn FDefaultButton = mbYes;
  std::uint8_t FIndent = 14;
  int FHelpContext = 0;
  wchar_t FLineSeparator = L'|';
  std::unique_ptr<ui::Font> FMessageFont;
  TMsgDlgType FMessageType = mtWarning;
  int FPosLeft = 0;
  int FPosTop = 0;
  bool FShowGlyph = true;
  bool FShowIcon = true;
  TQzMsgDlgStyle FStyle = msCenter;
  std::wstring FText;
  std::wstring FTitle;
  bool FTimerMsg = false;
  std::uint16_t FTimerSeconds = 0;
};

// Unattended runs answer boxes without showing them. The answerer gets the
// box's kind, its text and the answer Enter would give; it returns the answer
// to use, or nothing to show the box as usual. Timed boxes are never asked
// about. One answerer for the whole program; null removes it.
using MsgDlgAnswerer =
    std::function<std::optional<int>(TMsgDlgType type, const std::wstring& text, int defaultResult)>;
void SetMsgDlgAnswerer(MsgDlgAnswerer answerer);

// Caption, stock glyph kind and modal result of each button, by ordinal.
struct MsgDlgButtonInfo {
  const wchar_t* caption;
  int result;
};
MsgDlgButtonInfo MsgDlgButtonOf(TMsgDlgBtn button);

}  // namespace qrl
