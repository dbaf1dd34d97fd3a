// The quit and folder dialogs as the setup creates them from their form
// files: placement, buttons inside the client area, the folder dialog's
// preparation and its lists writing the chosen folder into the path field.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <memory>
#include <string>

#include "setup/frm_encerrar.h"
#include "setup/frm_sel_dir.h"
#include "setup/setup_classes.h"
#include "ui/form_reader.h"
#include "win/support/scratch_folder.h"
#include "win/ui/test_support.h"

namespace qrl {
namespace {

// The base class is set up first, then the classes are registered, before any test creates a form
// whose file names them.
class SetupDialogsTest : public ui::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterSetupClasses();
  }
};

// A client rectangle starts at 0,0, so its right and bottom are the width and height the tests
// compare.
RECT ClientRectOf(HWND wnd) {
  RECT r{};
  ::GetClientRect(wnd, &r);
  return r;
}

// The control's window rectangle in the form's client coordinates.
RECT PlacedIn(HWND form, ui::WinControl& control) {
  // A RECT is laid out as two POINTs, so both corners are converted from the screen, given as the
  // null window, in one call.
  RECT r{};
  ::GetWindowRect(control.Handle(), &r);
  ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The four checks are independent, so one run reports each side that is off.
void ExpectRect(const RECT& r, int left, int top, int width, int height) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right - r.left, width);
  EXPECT_EQ(r.bottom - r.top, height);
}

// The pair is centred: the buttons cover 150 to 235 and 245 to 330, which leaves 150 on either
// side of a client width of 480. Their lower edge is 161, inside the height of 176.
TEST_F(SetupDialogsTest, QuitDialogButtonsLieWhereLaidDown) {
  TFrmEncerrar form(nullptr);
  form.Show();
  ui::test::PumpFor(50);
  const RECT client = ClientRectOf(form.Handle());
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, 176);
  EXPECT_EQ(form.Caption(), L"Encerrar Instalação");
  {
    SCOPED_TRACE("Continuar");
    ExpectRect(PlacedIn(form.Handle(), *form.BtnContinuar), 150, 138, 85, 23);
  }
  {
    SCOPED_TRACE("Sair");
    ExpectRect(PlacedIn(form.Handle(), *form.BtnSair), 245, 138, 85, 23);
  }
  EXPECT_TRUE(::IsWindowVisible(form.BtnContinuar->Handle()));
  EXPECT_TRUE(::IsWindowVisible(form.BtnSair->Handle()));
  EXPECT_EQ(form.BtnContinuar->Caption(), L"&Continuar");
  EXPECT_EQ(form.BtnSair->Caption(), L"&Sair");
}

TEST_F(SetupDialogsTest, FolderDialogSitsFortyPixelsAboveTheCentre) {
  TFrmSelDir form(nullptr);
  const int sw = ::GetSystemMetrics(SM_CXSCREEN);
  const int sh = ::GetSystemMetrics(SM_CYSCREEN);
  // Checked before Show, so the position has to be set while the form is created. On a screen 1080
  // high a form of 500 would be at (1080 - 500) / 2 - 40 = 250.
  EXPECT_EQ(form.Left(), (sw - form.Width()) / 2);
  EXPECT_EQ(form.Top(), (sh - form.Height()) / 2 - 40);
  form.Show();
  ui::test::PumpFor(50);
  const RECT client = ClientRectOf(form.Handle());
  EXPECT_EQ(client.right, 461);
  EXPECT_EQ(client.bottom, 479);
  // The field ends at 14 + 433 = 447, 14 short of the client width of 461, so both margins are
  // equal; the second button ends at 447 as well.
  ExpectRect(PlacedIn(form.Handle(), *form.EdtCaminho), 14, 30, 433, 21);
  ExpectRect(PlacedIn(form.Handle(), *form.DirectoryBox1), 14, 130, 433, 288);
  ExpectRect(PlacedIn(form.Handle(), *form.BtnContinuar), 266, 444, 85, 23);
  ExpectRect(PlacedIn(form.Handle(), *form.BtnSair), 362, 444, 85, 23);
}

// Three levels of the destination are missing, so the field and the list have to differ: the field
// keeps the full path while the list goes up to the scratch folder.
TEST_F(SetupDialogsTest, PreparedForAMissingDestinationTheListOpensOnItsNearestFolder) {
  testing::ScratchFolder scratch;
  const std::wstring destination = scratch / L"Ainda\\Nao\\Existe";
  TFrmSelDir form(nullptr);
  form.Show();
  form.Prepare(destination);
  EXPECT_EQ(form.EdtCaminho->Text(), destination) << "the field shows the destination itself";
  // The drive letter may come in either case, so only the letter itself is compared.
  EXPECT_EQ(std::towlower(form.DirectoryBox1->Directory()[0]), std::towlower(destination[0]));
  // The temporary path may contain 8.3 short names, while the list is expected to show long ones;
  // without the conversion equal folders could compare as different.
  wchar_t longPath[MAX_PATH];
  ASSERT_GT(::GetLongPathNameW(scratch.path().c_str(), longPath, MAX_PATH), 0u);
  EXPECT_EQ(::lstrcmpiW(form.DirectoryBox1->Directory().c_str(), longPath), 0)
      << "the list shows the deepest folder that exists";
  EXPECT_EQ(std::towlower(static_cast<wchar_t>(form.DriveBox1->Drive())), std::towlower(destination[0]));
}

TEST_F(SetupDialogsTest, ChoosingAFolderInTheListWritesItIntoThePathField) {
  testing::ScratchFolder scratch;
  ASSERT_TRUE(::CreateDirectoryW((scratch / L"Destino").c_str(), nullptr));
  TFrmSelDir form(nullptr);
  form.Show();
  form.Prepare(scratch / L"Destino");
  EXPECT_EQ(form.EdtCaminho->Text(), scratch / L"Destino");
  // Replaces what Prepare wrote, so the text found at the end can only come from the change of
  // folder in the list.
  form.EdtCaminho->SetText(L"typed over");
  form.DirectoryBox1->SetDirectory(scratch.path());
  // Compared with the list's own Directory, not with scratch.path(), since the two may spell the
  // same folder differently.
  EXPECT_EQ(::lstrcmpiW(form.EdtCaminho->Text().c_str(), form.DirectoryBox1->Directory().c_str()), 0)
      << "picking a folder overwrites what was typed";
  EXPECT_NE(form.EdtCaminho->Text(), L"typed over");
}

TEST_F(SetupDialogsTest, EveryClassOfTheFormFilesIsRegistered) {
  // SetUp has already registered the classes once for this test.
  RegisterSetupClasses();  // a second call changes nothing
  for (const wchar_t* name : {L"TQzSkinPlus", L"TQzRegManager", L"TQzMsgDlg", L"TQzPanel", L"TQzLibFunctions",
                              L"TQzCompCollector", L"TQzDriveBox", L"TQzDirectoryBox", L"TQzFindFile",
                              L"TPageControl", L"TTabSheet", L"TCheckListBox", L"TMemo", L"TCheckBox",
                              L"TApplicationEvents", L"TTimer"}) {
    SCOPED_TRACE(std::wstring(name));
    EXPECT_NE(ui::ClassRegistry::Instance().Find(name), nullptr);
  }
}

}  // namespace
}  // namespace qrl
