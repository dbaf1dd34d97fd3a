// The shell-drawn drive and folder lists: item texts, kinds and indents of a
// folder three levels deep, icon placement, and the drive items' height with
// the setup's font.
#include <gtest/gtest.h>

#include <memory>

#include "components/directory_box.h"
#include "components/drive_box.h"
#include "components/component_classes.h"
#include "ui/form.h"
#include "ui/gdi/bitmap.h"
#include "win/support/scratch_folder.h"
#include "win/ui/controls/controls_support.h"

namespace qrl {
namespace {

using ui::DirMarker;

class DriveListsTest : public ui::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterComponentClasses();
    // A tree under the root of C:, so the depth is known.
    top_ = L"C:\\qrlt" + std::to_wstring(::GetCurrentProcessId());
    // Parents stand before their children because CreateDirectoryW makes one level at a time; the
    // empty entry makes the top folder itself. A folder left by an earlier run with the same
    // process id is accepted.
    for (const wchar_t* sub : {L"", L"\\N\u00EDvel", L"\\N\u00EDvel\\Dois & Tr\u00EAs",
                               L"\\N\u00EDvel\\Dois & Tr\u00EAs\\sub b", L"\\N\u00EDvel\\Dois & Tr\u00EAs\\Sub A",
                               L"\\N\u00EDvel\\Dois & Tr\u00EAs\\Oculta"})
      ASSERT_TRUE(::CreateDirectoryW((top_ + sub).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    // The current folder of the deep test. It also gets a hidden subfolder and a plain file, both
    // of which the list must leave out.
    deep_ = top_ + L"\\N\u00EDvel\\Dois & Tr\u00EAs";
    ::SetFileAttributesW((deep_ + L"\\Oculta").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::CloseHandle(::CreateFileW((deep_ + L"\\ficheiro.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                nullptr));
  }
  void TearDown() override {
    testing::RemoveTree(top_);
    UiTest::TearDown();
  }
  // The form text sets ItemHeight for the folder list but not for the drive box, so one test sees
  // a stored height and the other a height worked out from icons and font.
  std::unique_ptr<ui::Form> MakeForm() {
    auto f = std::make_unique<ui::Form>(nullptr);
    f->LoadFormText(LR"(object F: TForm
  ClientWidth = 440
  ClientHeight = 300
  Font.Name = 'Tahoma'
  Font.Height = -11
  object DriveBox1: TQzDriveBox
    Left = 8
    Top = 8
  end
  object DirectoryBox1: TQzDirectoryBox
    Left = 8
    Top = 40
    ItemHeight = 18
  end
end
)");
    f->Show();
    return f;
  }
  std::wstring top_, deep_;
};

TEST_F(DriveListsTest, FolderThreeLevelsDeep) {
  auto f = MakeForm();
  auto& dir = dynamic_cast<TQzDirectoryBox&>(*f->FindComponent(L"DirectoryBox1"));
  EXPECT_EQ(dir.Width(), 200);
  EXPECT_EQ(dir.ItemHeight(), 18) << "the form file's value over the default 17";
  int changes = 0;
  dir.OnChange = [&](ui::Component*) { ++changes; };
  // The trailing backslash is given on purpose: the folder must read back without it, and the move
  // must raise OnChange exactly once.
  dir.SetDirectory(deep_ + L"\\");
  EXPECT_EQ(dir.Directory(), deep_);
  EXPECT_EQ(changes, 1);

  struct Row {
    std::wstring text;
    DirMarker kind;
    int indent;
  };
  const std::wstring name = top_.substr(3);
  // Three backslashes in the current folder: subfolders at 6 + 4 x 3.
  const Row rows[] = {{L"C:\\", DirMarker::Opened, 2},
                      {name, DirMarker::Opened, 6},
                      {L"N\u00EDvel", DirMarker::Opened, 10},
                      {L"Dois & Tr\u00EAs", DirMarker::Current, 14},
                      {L"Sub A", DirMarker::Closed, 18},
                      {L"sub b", DirMarker::Closed, 18}};
  // Four rows for the path from the root down to the current folder, then its two visible
  // subfolders. A wrong count stops the test here, before the loop reads rows that may not exist.
  ASSERT_EQ(dir.Items().Count(), 6) << "no hidden folder, no file";
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dir.Items()[i], rows[i].text) << i;
    EXPECT_EQ(dir.ItemMarker(i), rows[i].kind) << i;
    // The marker is also kept as the item's object, so both ways of reading a row's kind must
    // agree.
    EXPECT_EQ(dir.Items().Object(i), ui::DirectoryListBox::MarkerObject(rows[i].kind)) << i;
    EXPECT_EQ(dir.ItemIndent(i), rows[i].indent) << i;
  }
  EXPECT_EQ(dir.ItemIndex(), 3) << "the current folder is selected";
  // A row holds only a bare name, so its full path has to be put together: a subfolder row adds
  // its name to the current folder, while a row on the path stops at that level.
  EXPECT_EQ(dir.ItemPath(4), deep_ + L"\\Sub A");
  EXPECT_EQ(dir.ItemPath(2), top_ + L"\\N\u00EDvel");
  EXPECT_EQ(::SendMessageW(dir.Handle(), LB_GETITEMHEIGHT, 0, 0), 18);

  // Icons: one pixel lower after the first item.
  RECT r{0, 0, 200, 18};
  EXPECT_EQ(dir.IconTop(1, r), dir.IconTop(0, r) + 1);
  EXPECT_EQ(dir.IconTop(5, r), dir.IconTop(0, r) + 1);

  // Painted: nothing left of a subfolder's indent, its icon right of it.
  if (dir.Images().GetHandle()) {
    ui::Bitmap shot;
    ui::test::Snapshot(dir, shot);
    RECT item;
    ::SendMessageW(dir.Handle(), LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&item));
    auto bg = ui::ColorToRGB(ui::clWindow);
    // Row 4 is a subfolder with indent 18, and it is not the selected row, so its background is
    // the plain window colour. Columns 0 to 17 must be empty; the next 16 columns, 18 to 33, hold
    // the icon.
    int left_of = 0, in_icon = 0;
    for (int y = item.top; y < item.bottom; ++y) {
      for (int x = item.left; x < item.left + 18; ++x) left_of += shot.GetPixel(x, y) != bg;
      for (int x = item.left + 18; x < item.left + 34; ++x) in_icon += shot.GetPixel(x, y) != bg;
    }
    EXPECT_EQ(left_of, 0);
    // The icon's shape depends on the shell, so only a modest number of inked pixels is asked for
    // out of the 16 columns.
    EXPECT_GT(in_icon, 20);
  }

  // Moving up by the path: the root lists the tree's top among its folders.
  dir.SetDirectory(L"C:\\");
  EXPECT_EQ(dir.Directory(), L"C:\\");
  EXPECT_EQ(dir.Items()[0], L"C:\\");
  EXPECT_EQ(dir.ItemMarker(0), DirMarker::Current);
  int at = dir.Items().IndexOf(name);
  // Index 0 is the root's own row and a missing name gives a negative index, so a folder listed
  // below the root must be above 0.
  ASSERT_GT(at, 0);
  EXPECT_EQ(dir.ItemMarker(at), DirMarker::Closed);
  EXPECT_EQ(dir.ItemIndent(at), 10) << "subfolders of a root at 10";
  // A folder that does not exist is refused with an exception, and the list stays on the folder it
  // had.
  EXPECT_THROW(dir.SetDirectory(top_ + L"\\missing"), std::runtime_error);
  EXPECT_EQ(dir.Directory(), L"C:\\");
  EXPECT_TRUE(errors.empty());
}

TEST_F(DriveListsTest, DriveItemsWithTheSetupFont) {
  auto f = MakeForm();
  auto& drives = dynamic_cast<TQzDriveBox&>(*f->FindComponent(L"DriveBox1"));
  EXPECT_EQ(drives.Width(), 200);
  ASSERT_NE(drives.Images().GetHandle(), nullptr) << "the shell's small icons";
  EXPECT_EQ(drives.Images().GetHeight(), 16);
  EXPECT_EQ(drives.ItemHeight(), 18) << "16-pixel icons + 2, taller than the text";
  EXPECT_EQ(::SendMessageW(drives.Handle(), CB_GETITEMHEIGHT, 0, 0), 18);
  ASSERT_GT(drives.Items().Count(), 0);
  // Stays -1 when no item begins with a lowercase c, which the assertion after the loop catches.
  // The drive letters are expected in lowercase.
  int c = -1;
  for (int i = 0; i < drives.Items().Count(); ++i) {
    EXPECT_TRUE(std::iswalpha(drives.Items()[i][0]) && drives.Items()[i][1] == L':') << i;
    if (drives.Items()[i][0] == L'c') c = i;
  }
  ASSERT_GE(c, 0);
  int changes = 0;
  drives.OnChange = [&](ui::Component*) { ++changes; };
  // An uppercase letter is accepted but read back in lowercase, and it selects the item found
  // above.
  drives.SetDrive(L'C');
  EXPECT_EQ(drives.Drive(), L'c');
  EXPECT_EQ(drives.ItemIndex(), c);

  // A taller font makes taller items, in a new window.
  HWND before = drives.Handle();
  // A negative font height asks for characters of 30 pixels without the internal leading, so the
  // text now outgrows the 16-pixel icons and decides the item height.
  drives.GetFont().SetHeight(-30);
  EXPECT_GT(drives.ItemHeight(), 30);
  // The handle is asked for again on each call because the font change replaces the window; the
  // one saved before is only good for comparing.
  EXPECT_EQ(::SendMessageW(drives.Handle(), CB_GETITEMHEIGHT, 0, 0), drives.ItemHeight());
  EXPECT_NE(drives.Handle(), before);
  // The items must survive the change of window: the new control holds as many as the list object.
  EXPECT_EQ(drives.Items().Count(), ::SendMessageW(drives.Handle(), CB_GETCOUNT, 0, 0));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace qrl
