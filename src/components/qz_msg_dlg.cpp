#include "components/qz_msg_dlg.h"

#include <windows.h>

#include <algorithm>

#include "core/countdown_title.h"
#include "core/message_markup.h"
#include "ui/application.h"
#include "ui/controls/bit_btn.h"
#include "ui/controls/panel.h"
#include "ui/controls/rich_edit.h"
#include "ui/dpi.h"
#include "ui/form.h"
#include "ui/gdi/canvas.h"
#include "ui/gdi/font.h"
#include "ui/graphic_control.h"
#include "ui/timer.h"

namespace qrl {

namespace {

// A 32 by 32 icon painted by its parent. System icons are shared and never
// destroyed, so the control does not own it.
class IconImage : public ui::GraphicControl {
 public:
  IconImage(ui::Component* owner, HICON icon) : ui::GraphicControl(owner), icon_(icon) {}
  HICON Icon() const { return icon_; }

 protected:
  void Paint() override {
    if (icon_) ::DrawIconEx(GetCanvas().GetHandle(), 0, 0, icon_, Width(), Height(), 0, nullptr, DI_NORMAL);
  }

 private:
  HICON icon_;
};

struct ButtonSpec {
  const wchar_t* name;
  const wchar_t* caption;
  ui::BitBtnKind kind;
  int result;
};

// By ordinal. The close button is ours to define: it closes the box with the
// cancel result, as Esc does, rather than sitting there blank and inert.
constexpr ButtonSpec kButtons[] = {
    {L"Yes", L"&Sim", ui::BitBtnKind::Yes, ui::mrYes},
    {L"No", L"&Não", ui::BitBtnKind::No, ui::mrNo},
    {L"OK", L"&OK", ui::BitBtnKind::OK, ui::mrOk},
    {L"Cancel", L"&Cancelar", ui::BitBtnKind::Cancel, ui::mrCancel},
    {L"Abort", L"&Abortar", ui::BitBtnKind::Abort, ui::mrAbort},
    {L"Retry", L"&Repetir", ui::BitBtnKind::Retry, ui::mrRetry},
    {L"Ignore", L"&Ignorar", ui::BitBtnKind::Ignore, ui::mrIgnore},
    {L"All", L"&Todos", ui::BitBtnKind::All, ui::mrAll},
    {L"NoToAll", L"Não To&dos", ui::BitBtnKind::No, ui::mrNo},
    {L"YesToAll", L"S&im Todos", ui::BitBtnKind::Yes, ui::mrYes},
    {L"Help", L"A&juda", ui::BitBtnKind::Help, ui::mrNone},
    {L"Close", L"&Fechar", ui::BitBtnKind::Close, ui::mrCancel},
};
constexpr int kButtonKinds = static_cast<int>(std::size(kButtons));

// The system's icon in the image drawn for `size` pixels (shared: the system
// keeps it), so that it is sharp at every scale.
HICON SystemIcon(int id, int size) {
  HANDLE icon = ::LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_SHARED);
  return icon ? static_cast<HICON>(icon) : ::LoadIconW(nullptr, MAKEINTRESOURCEW(id));
}

HICON IconOf(TMsgDlgType type, int size) {
  switch (type) {
    case mtWarning: return SystemIcon(32515, size);
    case mtError: return SystemIcon(32513, size);
    case mtInformation: return SystemIcon(32516, size);
    case mtConfirmation: return SystemIcon(32514, size);
    case mtCustom: break;
  }
  if (HICON own = ui::GetApplication().Icon()) return own;
  return SystemIcon(32512, size);
}

UINT BeepOf(TQzBeepSound beep) {
  switch (beep) {
    case bsAsterix: return 0x40;
    case bsCriticalStop: return 0x10;
    case bsDefault: return 1;
    case bsExclamation: return 0x30;
    case bsQuestion: return 0x20;
    case bsNone: break;
  }
  return 0;
}

// The rich-text control counts a line break as one position; with every break
// made a lone carriage return, text positions and control positions agree.
std::wstring OneCharacterBreaks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out += text[i] == L'\n' ? L'\r' : text[i];
  }
  return out;
}

}  // namespace

MsgDlgButtonInfo MsgDlgButtonOf(TMsgDlgBtn button) {
  const ButtonSpec& s = kButtons[button];
  return {s.caption, s.result};
}

// The box: an ordinary form owned by the application, plus the count-down of
// a timed box, which frees itself when the count ends. A timed box watches its
// component, which may go first: the box then counts on without it.
class TQzMsgDlg::DialogForm : public ui::Form {
 public:
  DialogForm() : ui::Form(&ui::GetApplication()) {}
  ~DialogForm() override { Detach(); }
  std::wstring_view ClassName() const override { return L"TMessageForm"; }

  bool timed = false;

  void StartCountdown(TQzMsgDlg* dlg, std::uint16_t seconds) {
    timed = true;
    seconds_ = seconds;
    dlg_ = dlg;
    dlg->FreeNotification(this);
    HWND wnd = Handle();
    ::EnableMenuItem(::GetSystemMenu(wnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    ::DrawMenuBar(wnd);
    auto* timer = new ui::Timer(this);
    timer->SetInterval(1000);
    timer->OnTimer = [this, timer](ui::Component*) { Tick(*timer); };
    timer->SetEnabled(true);
  }

  void WndProc(ui::Message& msg) override {
    // Whatever the user does, a timed box closes only when its count ends.
    if (timed && msg.Msg == WM_SYSCOMMAND && (msg.WParam & 0xFFF0) == SC_CLOSE) {
      msg.Result = 0;
      return;
    }
    ui::Form::WndProc(msg);
  }

  void Notification(ui::Component* component, ui::Operation operation) override {
    ui::Form::Notification(component, operation);
    if (operation == ui::Operation::Remove && component == dlg_) dlg_ = nullptr;
  }

 protected:
  void MakeWindowStyle(ui::WindowStyle& style) const override {
    ui::Form::MakeWindowStyle(style);
    style.ExStyle |= WS_EX_TOPMOST;
  }

 private:
  void Tick(ui::Timer& timer) {
    ++ticks_;
    SetCaption(CountdownTitle(Caption(), static_cast<int>(seconds_) - ticks_));
    if (ticks_ < static_cast<int>(seconds_)) return;
    timer.SetEnabled(false);
    Detach();
    timed = false;
    Close();
    Release();
  }

  // The end of any count-down ends the timed mode; the next MsgTime starts it again.
  void Detach() {
    if (!dlg_) return;
    dlg_->FTimerMsg = false;
    dlg_->RemoveFreeNotification(this);
    dlg_ = nullptr;
  }

  TQzMsgDlg* dlg_ = nullptr;  // a timed box's component while it lives
  std::uint16_t seconds_ = 0;
  int ticks_ = 0;
};

TQzMsgDlg::TQzMsgDlg(ui::Component* owner)
    : ui::Component(owner), FButtonFont(std::make_unique<ui::Font>()), FMessageFont(std::make_unique<ui::Font>()) {}

TQzMsgDlg::~TQzMsgDlg() = default;

void TQzMsgDlg::SetButtonFont(const ui::Font& v) { FButtonFont->Assign(v); }
void TQzMsgDlg::SetMessageFont(const ui::Font& v) { FMessageFont->Assign(v); }

std::wstring TQzMsgDlg::GetDialogTitle() const {
  if (!FTitle.empty()) return FTitle;
  switch (FMessageType) {
    case mtWarning: return L"Atenção";
    case mtError: return L"Erro";
    case mtInformation: return L"Informação";
    case mtConfirmation: return L"Confirmação";
    case mtCustom: break;
  }
  return ui::GetApplication().Title();
}

ui::Form* TQzMsgDlg::CreateDialogForm() {
  auto* form = new DialogForm();
  // The box is laid out at the display's DPI from the start, around its text
  // as measured in its scaled font: a 96-DPI layout scaled afterwards would
  // not follow the text's own growth.
  form->ScaleToDpi(ui::ScreenDpi());
  const int iconSize = form->Scaled(32);
  form->SetBorderStyle(ui::FormBorderStyle::Dialog);
  form->SetCaption(GetDialogTitle());
  form->SetColor(FColor);
  form->SetKeyPreview(true);
  form->OnKeyPress = [form](ui::Component*, wchar_t& key) {
    if (key == 27) form->SetModalResult(ui::mrCancel);
  };
  form->OnKeyDown = [form](ui::Component*, WORD& key, ui::ShiftState shift) {
    if (form->timed && key == VK_F4 && (shift & ui::ssAlt)) key = 0;
  };
  form->OnShow = [this, form](ui::Component*) {
    if (OnShow) OnShow(form);
  };

  if (FShowIcon) {
    auto* icon = new IconImage(form, IconOf(FMessageType, iconSize));
    icon->SetName(L"Image");
    static_cast<ui::Control*>(icon)->SetParent(form);
  }

  // The message: a disabled panel keeps focus and mouse away from the text.
  auto* panel = new ui::Panel(form);
  panel->SetName(L"MessagePanel");
  static_cast<ui::Control*>(panel)->SetParent(form);
  panel->SetBevelOuter(ui::PanelBevel::None);
  panel->SetColor(FColor);
  panel->SetEnabled(false);
  auto* text = new ui::RichEdit(form);
  text->SetName(L"Message");
  static_cast<ui::Control*>(text)->SetParent(panel);
  text->SetAlign(ui::ControlAlign::Client);
  text->SetBorderStyle(ui::EditBorder::None);
  text->SetWordWrap(false);
  text->SetParentFont(false);
  text->GetFont().Assign(*FMessageFont);
  text->GetFont().ScaleTo(form->PixelsPerInch());
  text->SetColor(FColor);
  text->HandleNeeded();

  const StyledText styled = ApplyTextTags(OneCharacterBreaks(GetDialogText(FText, FLineSeparator)));
  text->SetText(styled.text);
  for (const StyleRun& run : styled.Runs()) {
    const TextStyle& s = run.style;
    if (!s.bold && !s.italic && !s.underline && !s.red) continue;
    text->Select(static_cast<int>(run.start), static_cast<int>(run.length));
    text->SetSelStyle(static_cast<ui::FontStyles>((s.bold ? ui::fsBold : 0) | (s.italic ? ui::fsItalic : 0) |
                                                  (s.underline ? ui::fsUnderline : 0)));
    if (s.red) text->SetSelColor(ui::clRed);
  }
  text->Select(0, 0);
  SIZE extent = text->TextExtent();
  // The control reports a caret's room for an empty text; the block is then
  // only the 4 pixels every text gets.
  if (styled.text.empty()) extent.cx = 0;

  int count = 0;
  for (int b = 0; b < kButtonKinds; ++b)
    if (FButtons & (1u << b)) ++count;
  MessageBoxMetrics m;
  m.indent = form->Scaled(FIndent);
  m.showIcon = FShowIcon;
  m.iconSize = iconSize;
  m.textMargin = form->Scaled(m.textMargin);
  m.textWidth = extent.cx;
  m.textHeight = extent.cy;
  m.buttonCount = count;
  m.btnWidth = form->Scaled(FBtnWidth);
  m.btnHeight = form->Scaled(FBtnHeight);
  m.btnSpace = form->Scaled(FBtnSpace);
  // A line too long for the screen (a long path at a large scale) wraps, so
  // that the whole box stays on the screen.
  RECT work{};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), 0};
  const int frame = form->Width() - form->ClientWidth();
  const int room = MessageBoxClientRoom(work.right - work.left, frame);
  const int fitting = TextWidthWithin(m, room, form->Scaled(200));
  if (fitting < m.textWidth) {
    text->SetWordWrap(true);
    m.textWidth = fitting;
    m.textHeight = text->WrappedTextHeight(fitting + m.textMargin);
  }
  const MessageBoxLayout layout = LayoutMessageBox(m);

  if (FShowIcon) {
    if (auto* icon = dynamic_cast<ui::Control*>(form->FindComponent(L"Image")))
      icon->SetBounds(layout.icon.Left, layout.icon.Top, iconSize, iconSize);
  }
  panel->SetBounds(layout.text.Left, layout.text.Top, layout.text.Width(), layout.text.Height());

  std::size_t next = 0;
  for (int b = 0; b < kButtonKinds; ++b) {
    if (!(FButtons & (1u << b))) continue;
    const ButtonSpec& spec = kButtons[b];
    const Rect& r = layout.buttons[next++];
    auto* btn = new ui::BitBtn(form);
    btn->SetName(spec.name);
    static_cast<ui::Control*>(btn)->SetParent(form);
    btn->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    btn->SetKind(spec.kind);
    btn->SetCaption(spec.caption);
    btn->SetModalResult(spec.result);
    // Esc is the box's own business and Enter presses the focused button.
    btn->SetCancel(false);
    btn->SetDefault(false);
    btn->SetParentFont(false);
    btn->GetFont().Assign(*FButtonFont);
    btn->GetFont().ScaleTo(form->PixelsPerInch());
    btn->SetSpacing(form->Scaled(btn->Spacing()));
    if (!FShowGlyph) btn->ClearGlyph();
    if (b == FDefaultButton) {
      btn->SetTabOrder(0);
      form->SetActiveControl(btn);
    }
  }

  form->SetClientSize(layout.clientWidth, layout.clientHeight);
  return form;
}

namespace {
MsgDlgAnswerer& Answerer() {
  static MsgDlgAnswerer answerer;
  return answerer;
}
}  // namespace

void SetMsgDlgAnswerer(MsgDlgAnswerer answerer) { Answerer() = std::move(answerer); }

int TQzMsgDlg::DefaultResult() const {
  if (FButtons & (1u << FDefaultButton)) return kButtons[FDefaultButton].result;
  for (int b = mbYes; b <= mbClose; ++b)
    if (FButtons & (1u << b)) return kButtons[b].result;
  return ui::mrNone;
}

int TQzMsgDlg::Execute() {
  if (!FTimerMsg && Answerer()) {
    if (const std::optional<int> answer = Answerer()(FMessageType, FText, DefaultResult())) return *answer;
  }
  auto* box = static_cast<DialogForm*>(CreateDialogForm());
  box->HandleNeeded();
  if (FStyle == msCenter) {
    // A box wider or taller than the screen (a long line on a small screen at
    // a large scale) keeps its title bar and left edge on it.
    const int left = std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - box->Width()) / 2);
    const int top = std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - box->Height()) / 2);
    box->SetBounds(left, top, box->Width(), box->Height());
  } else {
    box->SetBounds(FPosLeft, FPosTop, box->Width(), box->Height());
  }
  if (UINT beep = BeepOf(FBeepSound)) ::MessageBeep(beep);

  if (FTimerMsg) {
    // It frees itself when the count ends.
    box->StartCountdown(this, FTimerSeconds);
    box->Show();
    return 0;
  }
  struct ReleaseBox {
    ui::Form* box;
    ~ReleaseBox() { box->Release(); }
  } release{box};
  return box->ShowModal();
}

int TQzMsgDlg::MessageDlg(const std::wstring& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  FText = msg;
  FMessageType = type;
  FButtons = buttons;
  FHelpContext = helpCtx;
  FTitle.clear();
  return Execute();
}

int TQzMsgDlg::Beeped(TQzBeepSound beep, const std::wstring& msg, TMsgDlgType type, TMsgDlgButtons buttons) {
  struct Restore {
    TQzBeepSound& field;
    TQzBeepSound saved;
    ~Restore() { field = saved; }
  } restore{FBeepSound, FBeepSound};
  FBeepSound = beep;
  return MessageDlg(msg, type, buttons, 0);
}

int TQzMsgDlg::MsgConfirmation(const std::wstring& msg) {
  return Beeped(bsQuestion, msg, mtConfirmation, MsgButtons({mbYes, mbNo}));
}
int TQzMsgDlg::MsgConfirmationEx(const std::wstring& msg) {
  return Beeped(bsQuestion, msg, mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel}));
}
int TQzMsgDlg::MsgInformation(const std::wstring& msg) {
  return Beeped(bsDefault, msg, mtInformation, MsgButtons({mbOK}));
}
int TQzMsgDlg::MsgError(const std::wstring& msg) { return Beeped(bsCriticalStop, msg, mtError, MsgButtons({mbOK})); }
int TQzMsgDlg::MsgWarning(const std::wstring& msg) {
  return Beeped(bsExclamation, msg, mtWarning, MsgButtons({mbOK}));
}
int TQzMsgDlg::MsgWarningEx(const std::wstring& msg) {
  return Beeped(bsExclamation, msg, mtWarning, MsgButtons({mbYes, mbNo, mbCancel}));
}
int TQzMsgDlg::MsgTime(const std::wstring& msg, std::uint16_t seconds) {
  FTimerMsg = true;
  FTimerSeconds = seconds;
  return Beeped(bsNone, msg, mtInformation, 0);
}

}  // namespace qrl
