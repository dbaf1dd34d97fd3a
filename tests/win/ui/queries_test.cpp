// Queries without side effects: asking a control or a form its client size
// before its window exists makes no window, its own or another's, and loads
// no library; the answer is the size the window then gets.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win/ui/test_support.h"
#include "ui/controls/edit.h"
#include "ui/controls/list_controls.h"
#include "ui/controls/rich_edit.h"
#include "ui/form.h"
#include "ui/menus/menu.h"

namespace qrl::ui::test {
namespace {

// Counts the times its window's making was prepared.
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;
  int made = 0;

 protected:
  void MakeCreateParams(CreateParams& params) override {
    ++made;
    Base::MakeCreateParams(params);
  }
};

class QueriesTest : public UiTest {};

// The size queries' answers before a control's window exists.
struct Asked {
  const char* what;
  RECT rect;
  int width, height;
};

// Asks every size query there is of `c`: nothing is prepared for them.
template <class C>
Asked Ask(Probe<C>& c, const char* what) {
  SCOPED_TRACE(what);
  const Asked asked{what, c.ClientRect(), c.ClientWidth(), c.ClientHeight()};
  EXPECT_EQ(c.made, 0);
  EXPECT_FALSE(c.HandleAllocated());
  return asked;
}

// Once the window exists: it was made once, with the client area the queries
// told.
template <class C>
void ExpectTheWindowsSize(Probe<C>& c, const Asked& asked) {
  SCOPED_TRACE(asked.what);
  RECT real;
  ASSERT_TRUE(::GetClientRect(c.Handle(), &real));
  EXPECT_EQ(c.made, 1);
  EXPECT_EQ(asked.rect.right, real.right);
  EXPECT_EQ(asked.rect.bottom, real.bottom);
  EXPECT_EQ(asked.width, real.right);
  EXPECT_EQ(asked.height, real.bottom);
}

TEST_F(QueriesTest, ClientSizeBeforeTheWindowMakesNothingAndIsTheWindows) {
  auto* host = new Form(&GetApplication());
  host->SetBounds(40, 40, 400, 300);
  auto* edit = new Probe<Edit>(host);
  edit->SetParent(host);
  edit->SetBounds(10, 10, 150, 24);
  auto* list = new Probe<ListBox>(host);
  list->SetParent(host);
  list->SetBounds(10, 50, 150, 80);
  auto* rich = new Probe<RichEdit>(host);
  rich->SetParent(host);
  rich->SetBounds(10, 140, 150, 60);
  rich->SetBorderStyle(EditBorder::Single);
  const Asked editAsked = Ask(*edit, "an edit with a client edge");
  const Asked listAsked = Ask(*list, "a list box");
  const Asked richAsked = Ask(*rich, "a rich edit");

  host->HandleNeeded();  // and the children's windows with it
  ExpectTheWindowsSize(*edit, editAsked);
  ExpectTheWindowsSize(*list, listAsked);
  ExpectTheWindowsSize(*rich, richAsked);
  delete host;

  for (FormBorderStyle border : {FormBorderStyle::Dialog, FormBorderStyle::Sizeable, FormBorderStyle::None}) {
    Probe<Form> form(nullptr);
    form.SetBorderStyle(border);
    form.SetBounds(0, 0, 300, 200);
    const Asked asked = Ask(form, "a form");
    ExpectTheWindowsSize(form, asked);
  }
}

// A form owned by a main form that has the task-bar button: its owner window
// is the main form's, which is made only when the form's own window is.
TEST_F(QueriesTest, AFormsSizeQueriesLeaveTheMainFormWithoutItsWindow) {
  Application& app = GetApplication();
  Form* const savedMain = app.MainForm();
  const bool savedTaskBar = app.MainFormOnTaskBar();
  auto* main = new Form(&app);
  app.SetMainForm(main);
  app.SetMainFormOnTaskBar(true);

  auto* form = new Probe<Form>(&app);
  auto* menu = new MainMenu(form);
  auto* item = new MenuItem(form);
  item->SetCaption(L"&Arquivo");
  menu->Items()->Add(item);
  form->SetMenu(menu);  // a menu bar counts in the client size
  form->SetBorderStyle(FormBorderStyle::Single);
  form->SetClientSize(320, 200);
  EXPECT_EQ(form->ClientWidth(), 320);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(form->made, 0);
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_FALSE(main->HandleAllocated()) << "a query made the main form's window";

  form->HandleNeeded();
  EXPECT_TRUE(main->HandleAllocated()) << "the owner window, made with the form's";
  EXPECT_EQ(::GetWindow(form->Handle(), GW_OWNER), main->Handle());

  delete form;
  app.SetMainFormOnTaskBar(savedTaskBar);
  app.SetMainForm(savedMain);
  delete main;
}

// Run in a fresh process (a test of this program started on its own), where
// no rich edit has been made yet.
TEST(QueriesChild, DISABLED_RichEditSizeQueriesLoadNoLibrary) {
  ASSERT_EQ(::GetModuleHandleW(L"msftedit.dll"), nullptr) << "loaded before any rich edit";
  RichEdit rich(nullptr);
  rich.SetBounds(0, 0, 200, 100);
  rich.SetBorderStyle(EditBorder::Single);
  EXPECT_GT(rich.ClientWidth(), 0);
  EXPECT_GT(rich.ClientHeight(), 0);
  EXPECT_EQ(::GetModuleHandleW(L"msftedit.dll"), nullptr) << "a size query loaded the rich edit's library";
}

TEST(Queries, RichEditSizeQueriesLoadNoLibrary) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring cmd = std::wstring(L"\"") + self +
                     L"\" --gtest_filter=QueriesChild.DISABLED_RichEditSizeQueriesLoadNoLibrary"
                     L" --gtest_also_run_disabled_tests";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &si, &pi));
  DWORD code = 0xDEAD;
  if (::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, &code);
  else ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u) << "the child's checks failed";
}

}  // namespace
}  // namespace qrl::ui::test
