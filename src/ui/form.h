// Form: a top-level window holding controls. A form is created owned by the
// application; its layout normally comes from a form file (LoadForm), whose
// event handler names are looked up in the form's handler table and whose
// component names fill the form's bound fields.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ui/custom_control.h"

// Declares a field of a form class that reading the form file fills with the
// component of the field's own name, so the name is written once:
//   QRL_FORM_FIELD(ui::Button, BtnOk);
// (the same as a null ui::Button* BtnOk bound with BindField(L"BtnOk", ...)).
#define QRL_FORM_FIELD(Type, Name) Type* Name = BoundField<Type>(#Name, &Name)

namespace qrl::ui {

class MainMenu;

enum class FormBorderStyle { None, Single, Dialog, Sizeable };
enum class FormPosition { Designed, ScreenCenter };

class Form : public CustomControl {
 public:
  explicit Form(Component* owner);
  ~Form() override;
  std::wstring_view ClassName() const override { return L"TForm"; }

  // Reads the form file embedded as RCDATA under resourceName (normally the
  // form's class name), then runs OnCreate. Throws on a missing resource or a
  // bad form file.
  void LoadForm(std::wstring_view resourceName);
  // The same from a text (UTF-16), for tests and generated forms.
  void LoadFormText(std::wstring_view text);

  // Handler table used when a form file names a handler: OnClick = BtnOkClick.
  void RegisterHandler(std::wstring name, NotifyEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  void RegisterHandler(std::wstring name, KeyEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  void RegisterHandler(std::wstring name, KeyPressEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  void RegisterHandler(std::wstring name, CloseQueryEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  void RegisterHandler(std::wstring name, CloseEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  void RegisterHandler(std::wstring name, MouseEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  void RegisterHandler(std::wstring name, MouseMoveEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  void RegisterHandler(std::wstring name, MessageEvent fn) { AddHandler(std::move(name), std::move(fn)); }
  // A method of the derived form, whose parameters pick the event type:
  // RegisterHandler(L"BtnOkClick", &TFrmX::BtnOkClick).
  template <class F, class... A>
  void RegisterHandler(std::wstring name, void (F::*method)(A...)) {
    static_assert(std::is_base_of_v<Form, F>, "a method of the form itself");
    F* self = static_cast<F*>(this);
    AddHandler(std::move(name), std::function<void(A...)>(
                                    [self, method](A... args) { (self->*method)(std::forward<A>(args)...); }));
  }
  // Any other event type (components' own events).
  template <class R, class... A>
  void AddHandler(std::wstring name, std::function<R(A...)> fn) {
    handlers_[std::move(name)] = std::any(std::move(fn));
  }
  const std::any* FindHandler(std::wstring_view name) const;
  // Fields filled with the components of that name while a form file is read.
  template <class T>
  void BindField(std::wstring name, T** field) {
    fields_[std::move(name)] = [field](Component* c) {
      T* typed = dynamic_cast<T*>(c);
      if (!typed) return false;
      *field = typed;
      return true;
    };
  }
  // Fills the bound field named name; false when the type does not fit.
  bool AssignField(std::wstring_view name, Component* component);
  // For QRL_FORM_FIELD: binds the field under its (ASCII) name and gives its
  // first value, null.
  template <class T>
  T* BoundField(std::string_view name, T** field) {
    BindField(std::wstring(name.begin(), name.end()), field);
    return nullptr;
  }

  FormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(FormBorderStyle v);
  FormPosition Position() const { return position_; }
  void SetPosition(FormPosition v) { position_ = v; }
  // The menu bar; not owned (normally a component of the form).
  MainMenu* Menu() const { return menu_; }
  void SetMenu(MainMenu* menu);
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool v) { key_preview_ = v; }

  WinControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(WinControl* control);
  // Moves the focus to the next (or previous) control in tab order.
  void SelectNext(WinControl* current, bool forward);

  ModalResult GetModalResult() const { return modal_result_; }
  void SetModalResult(ModalResult v);
  bool Modal() const { return modal_; }

  void Show();
  void Hide();
  // Shows the form modally and returns its ModalResult.
  ModalResult ShowModal();
  // Asks OnCloseQuery, then OnClose; hides (or frees) the form. On a modal
  // form it only sets ModalResult to Cancel; the modal loop does the rest.
  void Close();
  bool CloseQuery();
  // Frees the form once the messages pending for it were handled (at once
  // while it has no window).
  void Release() override;
  // Brings the form to the front and activates it.
  void BringToFront();

  NotifyEvent OnCreate;
  NotifyEvent OnShow;
  NotifyEvent OnHide;
  NotifyEvent OnActivate;
  NotifyEvent OnDestroy;
  CloseQueryEvent OnCloseQuery;
  CloseEvent OnClose;

  // The DPI the form's places, sizes and fonts are in: 96, as in its form
  // file and as code gives them, until its window is made; then that of
  // the monitor it shows on. Whatever code places on a shown form goes
  // through Scaled.
  int PixelsPerInch() const { return pixels_per_inch_; }
  // Scales the whole form, every control on it, to dpi.
  void ScaleToDpi(int dpi) { ScaleForDpi(pixels_per_inch_, dpi); }
  void ScaleForDpi(int from, int to) override;
  // A 96-DPI value (a place, a size) at the form's DPI.
  int Scaled(int value) const;
  RECT Scaled(const RECT& r) const;

  void SetVisible(bool visible) override;
  void SetClientSize(int width, int height) override;
  RECT ClientRect() const override;
  void WndProc(Message& msg) override;
  void Notification(Component* component, Operation operation) override;

  // Keyboard handling before dispatch: key preview, Tab, Enter, Esc and
  // accelerators. True when the message was used up.
  bool PreProcessKey(MSG& msg);

 protected:
  void MakeWindowStyle(WindowStyle& style) const override;
  void MakeCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  void HandleDestroying() override;
  void DoCreate();
  void CloseModal();
  void ScaleBounds(int from, int to) override;

 private:
  static bool WantsKey(HWND focus, UINT vk);
  // WM_DPICHANGED: the form scaled to the new DPI, in the rectangle Windows
  // proposes.
  void DpiChanged(Message& msg);

  std::map<std::wstring, std::any, std::less<>> handlers_;
  std::map<std::wstring, std::function<bool(Component*)>, std::less<>> fields_;
  FormBorderStyle border_style_ = FormBorderStyle::Sizeable;
  FormPosition position_ = FormPosition::Designed;
  bool key_preview_ = false;
  WinControl* active_control_ = nullptr;
  MainMenu* menu_ = nullptr;
  ModalResult modal_result_ = mrNone;
  bool modal_ = false;
  bool shown_once_ = false;
  int pixels_per_inch_ = 96;
};

}  // namespace qrl::ui
