// List controls: items with objects, sorting, owner drawing with the
// selection colours, and the check list box's three-state cycle by a click on
// the box and by the space bar, with each state mirrored in the item data.
#include <gtest/gtest.h>

#include "win/ui/controls/controls_support.h"
#include "ui/controls/check_list_box.h"
#include "ui/controls/list_controls.h"

namespace qrl::ui::test {
namespace {

// Exercises a check list box, an owner-drawn list box and an owner-drawn combo box that share one
// form. MakeForm registers the check handler, loads the text and shows the form, and each test
// calls it for a fresh set of controls. Input is imitated with mouse, character and command
// messages, and the outcome is read both from the wrapper and from the window. Drawing is checked
// by comparing snapshots or by recording what the draw event receives.
class ListControlsTest : public UiTest {};

// The check list is stored out of order and in mixed case. A plain comparison of character codes
// would put 'pacote a' last, since small letters come after capitals, so finding it first proves
// that case is ignored.
const wchar_t kForm[] = LR"(object F: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Chk: TCheckListBox
    Left = 8
    Top = 8
    Width = 200
    Height = 120
    AllowGrayed = True
    ItemHeight = 18
    Sorted = True
    OnClickCheck = ChkClickCheck
    Items.Strings = (
      'Pacote B'
      'pacote a'
      'Pacote C')
  end
  object Lst: TListBox
    Left = 220
    Top = 8
    Width = 160
    Height = 100
    Style = lbOwnerDrawFixed
    ItemHeight = 20
    Columns = 2
  end
  object Cmb: TComboBox
    Left = 8
    Top = 140
    Style = csOwnerDrawFixed
    ItemHeight = 19
    Items.Strings = (
      'um'
      'dois')
    ItemIndex = 1
  end
end
)";

struct ListForm {
  std::unique_ptr<Form> form;
  int click_checks = 0;
};

ListForm MakeForm() {
  ListForm p;
  p.form = std::make_unique<Form>(nullptr);
  int* counter = &p.click_checks;
  // The form text refers to this handler by name, so the name is registered before the text is
  // loaded.
  p.form->RegisterHandler(L"ChkClickCheck", NotifyEvent([counter](Component*) { ++*counter; }));
  p.form->LoadFormText(kForm);
  p.form->Show();
  PumpFor(50);
  return p;
}

// Reads the number stored with the item in the window, which is how code without access to the
// wrapper can learn the state.
LRESULT ItemData(CheckListBox& c, int i) { return ::SendMessageW(c.Handle(), LB_GETITEMDATA, i, 0); }

TEST_F(ListControlsTest, CheckListBoxCyclesByClickOnTheBoxAndBySpace) {
  ListForm p = MakeForm();
  auto& chk = Find<CheckListBox>(*p.form, L"Chk");
  ASSERT_EQ(chk.Items().Count(), 3);
  EXPECT_EQ(chk.Items()[0], L"pacote a") << "sorted ignoring case";
  EXPECT_EQ(::SendMessageW(chk.Handle(), LB_GETITEMHEIGHT, 0, 0), 18);
  EXPECT_EQ(::SendMessageW(chk.Handle(), LB_GETCOUNT, 0, 0), 3);

  RECT r = chk.ItemRect(1);
  // Clicks in the middle of the item's height, x pixels from its left edge: 7 falls on the box and
  // 60 on the text. The press is always followed by a release, because a list box holds the mouse
  // capture in between.
  auto click = [&](int x) {
    LPARAM at = MAKELPARAM(r.left + x, (r.top + r.bottom) / 2);
    ::SendMessageW(chk.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(chk.Handle(), WM_LBUTTONUP, 0, at);
  };
  // Clicks on the box: unchecked -> grayed -> checked -> unchecked.
  const CheckState by_click[] = {CheckState::Grayed, CheckState::Checked, CheckState::Unchecked};
  for (CheckState expected : by_click) {
    click(7);
    EXPECT_EQ(chk.State(1), expected);
    EXPECT_EQ(ItemData(chk, 1), static_cast<LRESULT>(expected)) << "state readable from outside";
  }
  EXPECT_EQ(p.click_checks, 3);
  // A click on the text selects without changing the state.
  click(60);
  EXPECT_EQ(chk.State(1), CheckState::Unchecked);
  // Selecting item 1 matters for what follows, as the space bar acts on the selected item.
  EXPECT_EQ(chk.ItemIndex(), 1);
  EXPECT_EQ(p.click_checks, 3);
  // The space bar works on the selected item.
  const CheckState by_space[] = {CheckState::Grayed, CheckState::Checked, CheckState::Unchecked,
                                  CheckState::Grayed, CheckState::Checked};
  // Five presses starting from unchecked go once round the cycle and two steps further, ending at
  // checked. The toggle test after the loop starts from there.
  for (CheckState expected : by_space) {
    ::SendMessageW(chk.Handle(), WM_CHAR, L' ', 0);
    EXPECT_EQ(chk.State(1), expected);
    EXPECT_EQ(ItemData(chk, 1), static_cast<LRESULT>(expected));
  }
  // Three clicks on the box and five presses of the space bar; the click on the text added
  // nothing.
  EXPECT_EQ(p.click_checks, 8);
  // Without AllowGrayed the box toggles.
  chk.SetAllowGrayed(false);
  ::SendMessageW(chk.Handle(), WM_CHAR, L' ', 0);
  EXPECT_EQ(chk.State(1), CheckState::Unchecked);
  ::SendMessageW(chk.Handle(), WM_CHAR, L' ', 0);
  EXPECT_EQ(chk.State(1), CheckState::Checked);
  // States set in code reach the item data; other items are untouched.
  chk.SetState(2, CheckState::Grayed);
  EXPECT_EQ(ItemData(chk, 2), 2);
  EXPECT_EQ(ItemData(chk, 0), 0);
  // An added item goes where the order puts it and starts unchecked.
  int at = chk.Items().Add(L"Pacote AB");
  // Ignoring case, the order is now pacote a, Pacote AB, Pacote B, Pacote C. The old items 1 and 2
  // move to 2 and 3, taking their checked (1) and grayed (2) states along.
  EXPECT_EQ(at, 1);
  EXPECT_EQ(chk.State(1), CheckState::Unchecked);
  EXPECT_EQ(chk.State(2), CheckState::Checked) << "states move with their items";
  EXPECT_EQ(ItemData(chk, 2), 1);
  EXPECT_EQ(ItemData(chk, 3), 2);
}

TEST_F(ListControlsTest, CheckListBoxDrawsItsBoxes) {
  ListForm p = MakeForm();
  auto& chk = Find<CheckListBox>(*p.form, L"Chk");
  Bitmap before, after;
  Snapshot(chk, before);
  chk.SetState(0, CheckState::Checked);
  Snapshot(chk, after);
  RECT r = chk.ItemRect(0);
  int changed_in_box = 0, changed_elsewhere = 0;
  // Only SetState happened between the two pictures, so each differing pixel in the item's row
  // comes from the new state. They are counted separately inside and outside the box column.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (before.GetPixel(x, y) != after.GetPixel(x, y))
        (x < r.left + CheckListBox::kBoxColumn ? changed_in_box : changed_elsewhere)++;
  EXPECT_GT(changed_in_box, 5) << "the tick appears in the box column";
  EXPECT_EQ(changed_elsewhere, 0);
}

TEST_F(ListControlsTest, OwnerDrawnItemsGetSelectionColoursAndObjects) {
  ListForm p = MakeForm();
  auto& lst = Find<ListBox>(*p.form, L"Lst");
  int a = 1, b = 2;
  lst.Items().Add(L"primeiro", &a);
  lst.Items().Add(L"segundo", &b);
  EXPECT_EQ(lst.Items().Object(1), &b);
  EXPECT_EQ(::SendMessageW(lst.Handle(), LB_GETITEMHEIGHT, 0, 0), 20);
  EXPECT_TRUE(::GetWindowLongW(lst.Handle(), GWL_STYLE) & LBS_MULTICOLUMN);
  // Makes eight items. At 20 pixels each, no more than five fit in a height of 100, so a second
  // column is needed.
  for (const wchar_t* more : {L"c", L"d", L"e", L"f", L"g", L"h"}) lst.Items().Add(more);
  // Items run down the first column, then on at the top of the second.
  int next_column = -1;
  // The first later item with the same top as item 0 begins the second column, so its index is
  // also the number of rows in a column.
  for (int i = 1; i < lst.Items().Count() && next_column < 0; ++i)
    if (lst.ItemRect(i).top == lst.ItemRect(0).top) next_column = i;
  ASSERT_GT(next_column, 1);
  EXPECT_EQ(lst.ItemRect(next_column).left, lst.ClientWidth() / 2) << "two columns";

  struct Drawn {
    int index;
    UINT state;
    Color brush, text;
  };
  std::vector<Drawn> drawn;
  // Records the brush and font colours as they stand on entry, which shows that the control
  // prepares them before raising the event. Filling with that same brush is what the pixel check
  // at the end reads.
  lst.OnDrawItem = [&](Component*, int index, const RECT& rect, UINT state) {
    Canvas& c = lst.GetCanvas();
    drawn.push_back({index, state, c.GetBrush().GetColor(), c.GetFont().GetColor()});
    c.FillRect(rect);
  };
  int changes = 0;
  lst.OnChange = [&](Component*) { ++changes; };
  RECT r = lst.ItemRect(1);
  LPARAM at = MAKELPARAM(r.left + 5, r.top + 5);
  ::SendMessageW(lst.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(lst.Handle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(lst.ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  // The click may already have caused drawing, so earlier records are dropped and only those of
  // the snapshot are judged.
  drawn.clear();
  Bitmap shot;
  Snapshot(lst, shot);
  // Without any record the loop below would check nothing and still pass.
  ASSERT_GE(drawn.size(), 2u);
  for (const Drawn& d : drawn) {
    bool selected = (d.state & ODS_SELECTED) != 0;
    EXPECT_EQ(selected, d.index == 1);
    EXPECT_EQ(d.brush, selected ? clHighlight : clWindow) << d.index;
    if (selected) {
      EXPECT_EQ(d.text, clHighlightText);
    }
  }
  EXPECT_EQ(shot.GetPixel(r.left + 10, r.top + 3), ColorToRGB(clHighlight)) << "painted in the selection colour";
}

TEST_F(ListControlsTest, OwnerDrawnComboBox) {
  ListForm p = MakeForm();
  auto& cmb = Find<ComboBox>(*p.form, L"Cmb");
  EXPECT_EQ(cmb.ItemIndex(), 1);
  EXPECT_EQ(::SendMessageW(cmb.Handle(), CB_GETITEMHEIGHT, 0, 0), 19);
  EXPECT_GE(::SendMessageW(cmb.Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 19) << "selection field";
  LONG style = ::GetWindowLongW(cmb.Handle(), GWL_STYLE);
  // The combo box kinds are the numbers 1 to 3 in the two lowest bits. CBS_DROPDOWNLIST is 3 and
  // contains the bits of the other two, so it needs a comparison, not a bit test.
  EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
  EXPECT_TRUE(style & CBS_OWNERDRAWFIXED);
  int changes = 0;
  cmb.OnChange = [&](Component*) { ++changes; };
  cmb.Items().Insert(0, L"zero");
  EXPECT_EQ(::SendMessageW(cmb.Handle(), CB_GETCOUNT, 0, 0), 3);
  // A selection change coming from the window raises OnChange.
  ::SendMessageW(cmb.Handle(), CB_SETCURSEL, 0, 0);
  ::SendMessageW(::GetParent(cmb.Handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(cmb.Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(cmb.Handle()));
  // CB_SETCURSEL sends no notification by itself, so the WM_COMMAND above plays the part of a
  // user's choice. A count of 1 also shows that Insert raised no OnChange.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(cmb.ItemIndex(), 0);
  EXPECT_EQ(cmb.Text(), L"zero");
}

}  // namespace
}  // namespace qrl::ui::test
