// Forms read from form-file text: defaults kept, stored values applied,
// handlers and fields bound, errors with their line numbers.
#include <gtest/gtest.h>

#include "win/ui/test_support.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/form_reader.h"
#include "ui/gdi/font.h"
#include "ui/timer.h"

namespace qrl::ui::test {
namespace {

// Besides plain values, the text covers the harder spellings: character codes such as #231 between
// quoted parts, a doubled quote for a literal one, a string joined with + over two lines, sets in
// brackets and a $ hexadecimal colour. TabOrder = 0 stands on a control that comes after two
// others on purpose. The expectations in the first test are tied to these exact numbers.
const wchar_t kForm[] = LR"(object FrmTest: TFrmTest
  BorderStyle = bsDialog
  Caption = 'Instala'#231#227'o ''QRL'''
  ClientWidth = 400
  ClientHeight = 300
  Font.Name = 'Arial'
  Font.Size = 10
  OnCreate = FormCreate
  object PanTop: TPanel
    Align = alTop
    Height = 60
    BorderWidth = 4
    Color = $00E6E2DB
    object LabTitle: TLabel
      Left = 8
      Top = 8
      Caption = 'Bem-vindo ' +
        'ao assistente'
      Transparent = True
      Font.Style = [fsBold]
    end
  end
  object EdtPath: TEdit
    Left = 16
    Top = 80
    Width = 200
    Text = 'C:\QRL'
    MaxLength = 40
    Anchors = [akLeft, akTop, akRight]
    OnChange = EdtPathChange
  end
  object BtnOk: TButton
    Left = 300
    Top = 260
    Caption = '&OK'
    Default = True
    ModalResult = mrOk
    TabOrder = 0
    OnClick = BtnOkClick
  end
  object Timer1: TTimer
    Interval = 500
    Enabled = False
  end
end
)";

// Counts events and records the sender so the tests can see which handlers ran. The lambdas
// capture this, so they are valid only as long as the form lives.
class TestForm : public Form {
 public:
  explicit TestForm(Component* owner) : Form(owner) {
    RegisterHandler(L"FormCreate", NotifyEvent([this](Component*) { ++creates; }));
    RegisterHandler(L"BtnOkClick", NotifyEvent([this](Component* s) { clicked_by = s; }));
    RegisterHandler(L"EdtPathChange", NotifyEvent([this](Component*) { ++changes; }));
    BindField(L"BtnOk", &BtnOk);
    BindField(L"EdtPath", &EdtPath);
    BindField(L"LabTitle", &LabTitle);
  }
  // Matches the class named on the first line of kForm.
  std::wstring_view ClassName() const override { return L"TFrmTest"; }
  Button* BtnOk = nullptr;
  Edit* EdtPath = nullptr;
  Label* LabTitle = nullptr;
  int creates = 0;
  int changes = 0;
  Component* clicked_by = nullptr;
};

class FormFileTest : public UiTest {};

TEST_F(FormFileTest, StoredValuesAppliedDefaultsKeptHandlersBound) {
  // The application is the owner, yet the test deletes the form itself at the end, before it
  // checks the collected errors. Errors raised during destruction are therefore seen too.
  auto* f = new TestForm(&GetApplication());
  f->LoadFormText(kForm);
  EXPECT_EQ(f->creates, 1) << "OnCreate runs once, after reading";
  // #231 is ç and #227 is ã, which gives Instalação, and each doubled quote inside the string
  // becomes a single one.
  EXPECT_EQ(f->Caption(), L"Instalação 'QRL'");
  EXPECT_EQ(f->ClientWidth(), 400);
  EXPECT_EQ(f->ClientHeight(), 300);
  EXPECT_EQ(f->BorderStyle(), FormBorderStyle::Dialog);
  EXPECT_EQ(f->GetFont().GetName(), L"Arial");

  ASSERT_NE(f->BtnOk, nullptr);
  ASSERT_NE(f->EdtPath, nullptr);
  ASSERT_NE(f->LabTitle, nullptr);
  EXPECT_EQ(f->BtnOk->Name(), L"BtnOk");
  EXPECT_EQ(f->BtnOk->Owner(), f);
  EXPECT_EQ(f->BtnOk->Parent(), f);
  EXPECT_TRUE(f->BtnOk->Default());
  EXPECT_FALSE(f->BtnOk->Cancel()) << "default kept";
  EXPECT_EQ(f->BtnOk->GetModalResult(), mrOk);
  EXPECT_EQ(f->BtnOk->Width(), 75) << "constructor default kept";
  EXPECT_EQ(f->BtnOk->TabOrder(), 0);
  // The window controls directly on the form are made in the order PanTop, EdtPath, BtnOk, so they
  // would take 0, 1 and 2. Moving BtnOk to 0 pushes PanTop to 1 and EdtPath to 2. The -1 makes a
  // missing panel fail the comparison.
  EXPECT_EQ(f->FindComponent(L"PanTop") ? static_cast<WinControl*>(dynamic_cast<Panel*>(f->FindComponent(L"PanTop")))->TabOrder() : -1, 1);
  EXPECT_EQ(f->EdtPath->TabOrder(), 2) << "moved behind the button set to 0";

  auto* pan = dynamic_cast<Panel*>(f->FindComponent(L"PanTop"));
  ASSERT_NE(pan, nullptr);
  EXPECT_EQ(pan->GetColor(), 0x00E6E2DBu);
  EXPECT_EQ(pan->BorderWidth(), 4);
  // The text stores no Left or Width for the panel, so the 400 comes from alignment against the
  // form's ClientWidth.
  EXPECT_EQ(pan->BoundsRect().right, 400) << "aligned to the top, full width";
  EXPECT_EQ(pan->Height(), 60);
  EXPECT_EQ(f->LabTitle->Parent(), pan);
  EXPECT_EQ(f->LabTitle->Caption(), L"Bem-vindo ao assistente");
  EXPECT_TRUE(f->LabTitle->Transparent());
  EXPECT_EQ(f->LabTitle->GetFont().GetStyle(), fsBold);
  // The label stores only Font.Style. Setting that one part must not cut it off from the name
  // inherited from the form through the panel.
  EXPECT_EQ(f->LabTitle->GetFont().GetName(), L"Arial") << "parent font flows down";
  EXPECT_TRUE(f->LabTitle->AutoSize());
  EXPECT_GT(f->LabTitle->Width(), 65) << "auto size fits the text";

  EXPECT_EQ(f->EdtPath->Text(), L"C:\\QRL");
  EXPECT_EQ(f->EdtPath->MaxLength(), 40);
  EXPECT_EQ(f->EdtPath->Anchors(), akLeft | akTop | akRight);

  auto* timer = dynamic_cast<Timer*>(f->FindComponent(L"Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 500u);
  EXPECT_FALSE(timer->Enabled());

  // Handlers: a real click on the button window raises the bound handler.
  f->Show();
  ::SendMessageW(f->BtnOk->Handle(), BM_CLICK, 0, 0);
  // SendMessageW returns only after the window has handled the message, so the handler has already
  // run here and no message loop is needed.
  EXPECT_EQ(f->clicked_by, f->BtnOk);
  // The button's stored ModalResult is handed on to the form by the click.
  EXPECT_EQ(f->GetModalResult(), mrOk);
  ::SetWindowTextW(f->EdtPath->Handle(), L"D:\\Outro");
  // A count of exactly 1 also shows that neither loading the stored Text nor showing the form
  // raised the handler.
  EXPECT_EQ(f->changes, 1);
  EXPECT_EQ(f->EdtPath->Text(), L"D:\\Outro");
  delete f;
  EXPECT_TRUE(errors.empty());
}

TEST_F(FormFileTest, ErrorsNameTheLine) {
  // The text to read, the line the error must name and a piece of the message it must contain.
  struct Case {
    const wchar_t* text;
    int line;
    const char* fragment;
  };
  const Case cases[] = {
      {L"object F: TForm\n  Bogus = 1\nend\n", 2, "unknown property Bogus"},
      {L"object F: TForm\n\n  object X: TNoSuchClass\n  end\nend\n", 3, "unknown class TNoSuchClass"},
      {L"object F: TForm\n  Left = 'text'\nend\n", 2, "integer"},
      {L"object F: TForm\n  Align = alMiddle\nend\n", 2, "unknown value"},
      {L"object F: TForm\n  OnClick = Missing\nend\n", 2, "no handler"},
      {L"object F: TForm\n  Anchors = [akLeft, akSideways]\nend\n", 2, "akSideways"},
      // The faults of the text itself (an unterminated string, a missing
      // end, ...) are the parser's: tests/host/core/form_text_test.cpp,
      // FormText.ErrorsNameTheLine, where these two cases went.
  };
  // Each case gets a new form, so whatever a failed read has already set or created cannot affect
  // the next case.
  for (const Case& c : cases) {
    Form f(nullptr);
    // Caught by hand instead of with EXPECT_THROW, because the line and the message of the
    // exception are checked as well.
    try {
      ReadFormText(f, c.text);
      ADD_FAILURE() << "no error for case at line " << c.line;
    } catch (const FormFileError& e) {
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

// Changing the border changes the frame around the client area. The client size was read first, so
// the outer size has to be worked out again from it. With bsNone there is no frame, and the outer
// width equals the client width of 300.
TEST_F(FormFileTest, ClientSizeSurvivesALaterBorderStyle) {
  Form f(nullptr);
  ReadFormText(f, L"object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  BorderStyle = bsNone\nend\n");
  EXPECT_EQ(f.ClientWidth(), 300);
  EXPECT_EQ(f.ClientHeight(), 200);
  EXPECT_EQ(f.Width(), 300) << "no frame without a border";
}

// The name alone does not say which event it will serve, so registering succeeds and the mismatch
// shows only when OnClick asks for a notification handler.
TEST_F(FormFileTest, HandlerOfTheWrongTypeIsRejected) {
  Form f(nullptr);
  f.RegisterHandler(L"Keys", KeyEvent([](Component*, WORD&, ShiftState) {}));
  EXPECT_THROW(ReadFormText(f, L"object F: TForm\n  OnClick = Keys\nend\n"), FormFileError);
}

// The type is checked before the pointer is stored: after the throw the field is still null and
// does not point at a Button through an Edit pointer.
TEST_F(FormFileTest, FieldOfTheWrongTypeIsRejected) {
  Form f(nullptr);
  Edit* edit = nullptr;
  f.BindField(L"BtnOk", &edit);
  EXPECT_THROW(ReadFormText(f, L"object F: TForm\n  object BtnOk: TButton\n  end\nend\n"), FormFileError);
  EXPECT_EQ(edit, nullptr);
}

// Fields declared with QRL_FORM_FIELD bind themselves under their own names.
class DeclaredFields : public Form {
 public:
  using Form::Form;
  // The member name doubles as the object name looked up in the form text, so renaming the member
  // also changes what it binds to. The class needs no constructor of its own and no BindField
  // calls.
  QRL_FORM_FIELD(Button, BtnOk);
  QRL_FORM_FIELD(Edit, EdtPath);
};

TEST_F(FormFileTest, FieldsDeclaredWithTheirNameAreFilled) {
  DeclaredFields f(nullptr);
  EXPECT_EQ(f.BtnOk, nullptr);
  EXPECT_EQ(f.EdtPath, nullptr);
  // The second object is spelt edtpath in lower case, while the member is EdtPath.
  ReadFormText(f, L"object F: TForm\n  object BtnOk: TButton\n  end\n  object edtpath: TEdit\n  end\nend\n");
  ASSERT_NE(f.BtnOk, nullptr);
  EXPECT_EQ(f.BtnOk, f.FindComponent(L"BtnOk"));
  EXPECT_EQ(f.EdtPath, f.FindComponent(L"EdtPath")) << "names match ignoring case";

  // A separate form, since the first one has its fields filled already. Here the object has the
  // right name but is a TEdit, and BtnOk must stay null.
  DeclaredFields wrong(nullptr);
  EXPECT_THROW(ReadFormText(wrong, L"object F: TForm\n  object BtnOk: TEdit\n  end\nend\n"), FormFileError);
  EXPECT_EQ(wrong.BtnOk, nullptr);
}

// EdtB is named twice before its object appears, once by the form and once by the label.
// References therefore have to be resolved after the objects exist, since looking them up on the
// spot would find nothing.
TEST_F(FormFileTest, ReferencesMayPointForward) {
  Form f(nullptr);
  ReadFormText(f, LR"(object F: TForm
  ActiveControl = EdtB
  object LabA: TLabel
    Caption = '&Nome'
    FocusControl = EdtB
  end
  object EdtB: TEdit
  end
end
)");
  auto* lab = dynamic_cast<Label*>(f.FindComponent(L"LabA"));
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->FocusControl(), f.FindComponent(L"EdtB"));
  EXPECT_EQ(f.ActiveControl(), f.FindComponent(L"EdtB"));
}

// The exception does not leave LoadFormText. It ends up in the collected errors as one message,
// with the application's title, and the form remains usable and must still be deleted. The
// accented letters check that the narrow what() text is converted properly to wide characters.
TEST_F(FormFileTest, ErrorInOnCreateGoesToTheErrorBoxAndTheFormExists) {
  Form* f = new Form(&GetApplication());
  f->RegisterHandler(L"FormCreate", NotifyEvent([](Component*) { throw std::runtime_error("falhou ação"); }));
  f->LoadFormText(L"object F: TForm\n  OnCreate = FormCreate\nend\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"falhou ação");
  EXPECT_EQ(error_titles[0], GetApplication().Title());
  delete f;
}

}  // namespace
}  // namespace qrl::ui::test
