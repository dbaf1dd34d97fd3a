// A form's own methods registered as handlers by name: the method's
// parameters pick the event type, values written through reference
// parameters reach the caller, and a virtual method runs the override.
#include <gtest/gtest.h>

#include <memory>

#include "win/ui/test_support.h"
#include "ui/controls/edit.h"
#include "ui/form.h"
#include "ui/form_reader.h"

namespace qrl::ui::test {
namespace {

// The handler names here are plain text that loading looks up among the names registered in the
// constructors below. Renaming one means changing both the text and its RegisterHandler call.
const wchar_t kForm[] = LR"(object FrmMethods: TForm
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  object EdtNome: TEdit
    OnKeyDown = EdtNomeKeyDown
    OnKeyPress = EdtNomeKeyPress
    OnChange = EdtNomeChange
  end
end
)";

// Registers in the base what every derived form must answer, as a form
// family does for the handlers its files share.
class BaseForm : public Form {
 public:
  // FormCreate is virtual, so the member pointer taken here still dispatches to an override. A
  // derived form changes the behaviour without registering the name again.
  explicit BaseForm(Component* owner) : Form(owner) {
    RegisterHandler(L"FormCreate", &BaseForm::FormCreate);
    RegisterHandler(L"FormCloseQuery", &BaseForm::FormCloseQuery);
  }
  Component* created_by = nullptr;
  bool allow_close = true;
  int base_creates = 0;

 protected:
  virtual void FormCreate(Component* sender) {
    ++base_creates;
    created_by = sender;
  }
  // The answer goes back only through the reference. The caller owns the bool, and CloseQuery
  // returns what was written to it.
  void FormCloseQuery(Component*, bool& canClose) { canClose = allow_close; }
};

class MethodsForm : public BaseForm {
 public:
  explicit MethodsForm(Component* owner) : BaseForm(owner) {
    RegisterHandler(L"FormClose", &MethodsForm::FormClose);
    RegisterHandler(L"EdtNomeKeyDown", &MethodsForm::EdtNomeKeyDown);
    RegisterHandler(L"EdtNomeKeyPress", &MethodsForm::EdtNomeKeyPress);
    RegisterHandler(L"EdtNomeChange", &MethodsForm::EdtNomeChange);
    // BindField gets the address of the pointer, so loading can fill it once the object of that
    // name exists. Until then it stays null.
    BindField(L"EdtNome", &EdtNome);
  }
  Edit* EdtNome = nullptr;
  int creates = 0;
  int changes = 0;
  ShiftState shift_seen = 0;

 private:
  // The base method is deliberately not called, so base_creates stays 0 and shows which body ran.
  void FormCreate(Component* sender) override {
    ++creates;
    created_by = sender;
  }
  void FormClose(Component*, CloseAction& action) { action = CloseAction::Free; }
  // Writing 0 tells the caller the key was used up. Other keys pass through unchanged, as the Tab
  // case in the test checks.
  void EdtNomeKeyDown(Component*, WORD& key, ShiftState shift) {
    shift_seen = shift;
    if (key == VK_RETURN) key = 0;
  }
  void EdtNomeKeyPress(Component*, wchar_t& key) {
    if (key == L'ç') key = L'Ç';
  }
  void EdtNomeChange(Component*) { ++changes; }
};

class FormMethodsTest : public UiTest {};

TEST_F(FormMethodsTest, EachMethodAnswersItsEventWithTheRightTypeAndItsReferencesReachTheCaller) {
  auto f = std::make_unique<MethodsForm>(nullptr);
  f->LoadFormText(kForm);
  ASSERT_TRUE(errors.empty()) << "every handler has the type its event wants";
  ASSERT_NE(f->EdtNome, nullptr);

  EXPECT_EQ(f->creates, 1) << "the override runs";
  EXPECT_EQ(f->base_creates, 0) << "not the base's own body";
  EXPECT_EQ(f->created_by, f.get());

  f->allow_close = false;
  EXPECT_FALSE(f->CloseQuery());
  f->allow_close = true;
  EXPECT_TRUE(f->CloseQuery());

  ASSERT_TRUE(f->OnClose);
  // Starts from a value other than Free, so the expected result can only come from the handler's
  // write through the reference.
  CloseAction action = CloseAction::Hide;
  f->OnClose(f.get(), action);
  EXPECT_EQ(action, CloseAction::Free);

  ASSERT_TRUE(f->EdtNome->OnKeyDown);
  WORD key = VK_RETURN;
  f->EdtNome->OnKeyDown(f->EdtNome, key, ssCtrl);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(f->shift_seen, ssCtrl);
  // The handler does not touch Tab, so the same variable must come back as it went in.
  key = VK_TAB;
  f->EdtNome->OnKeyDown(f->EdtNome, key, 0);
  EXPECT_EQ(key, VK_TAB);

  ASSERT_TRUE(f->EdtNome->OnKeyPress);
  wchar_t ch = L'ç';
  f->EdtNome->OnKeyPress(f->EdtNome, ch);
  EXPECT_EQ(ch, L'Ç');

  ASSERT_TRUE(f->EdtNome->OnChange);
  f->EdtNome->OnChange(f->EdtNome);
  EXPECT_EQ(f->changes, 1);
}

// FormClose is registered, so the name is found and the load fails on the event type alone. It
// throws while the form text is read, not when the handler is registered.
TEST_F(FormMethodsTest, MethodOfAnotherEventTypeIsRejectedByTheFormFile) {
  MethodsForm f(nullptr);
  // The close handler takes an action, not a plain notification.
  EXPECT_THROW(f.LoadFormText(L"object F: TForm\n  OnShow = FormClose\nend\n"), FormFileError);
}

}  // namespace
}  // namespace qrl::ui::test
