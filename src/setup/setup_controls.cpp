/*
 * Builds a text box, a check box and a list on the framework's own controls. The check box keeps
 * its state in the object and copies it to the window, so it can be set before the window exists.
 * The list makes one such box per item and passes their clicks on as its own event. Registration
 * by name lets form files create all three.
 */
#include "setup/setup_controls.h"

#include "core/wizard_rules.h"
#include "ui/form_reader.h"

namespace qrl {

SetupMemo::SetupMemo(ui::Component* owner) : ui::Edit(owner) { SetReadOnly(true); }

void SetupMemo::MakeCreateParams(ui::CreateParams& params) {
  ui::Edit::MakeCreateParams(params);
  // Without horizontal scrolling, a multiline edit control wraps long lines at its width.
  params.Style &= ~ES_AUTOHSCROLL;
  params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_READONLY;
}

void SetupMemo::SetLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += L"\r\n";
    text += lines[i];
  }
  SetText(text);
}

// Splits at each CR LF and keeps empty pieces: "a\r\n" gives "a" and "", and an empty text gives
// one empty line, not none.
std::vector<std::wstring> SetupMemo::Lines() const {
  std::vector<std::wstring> lines;
  const std::wstring text = Text();
  size_t start = 0;
  while (true) {
    const size_t end = text.find(L"\r\n", start);
    lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 2;
  }
  return lines;
}

void SetupMemo::ScrollToStart() {
  if (!HandleAllocated()) return;
  ::SendMessageW(Handle(), EM_SETSEL, 0, 0);
  ::SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

SetupCheckBox::SetupCheckBox(ui::Component* owner) : ui::ButtonControl(owner) { SetBounds(0, 0, 97, 17); }

void SetupCheckBox::MakeCreateParams(ui::CreateParams& params) {
  ui::ButtonControl::MakeCreateParams(params);
  params.Style |= BS_3STATE;  // the state is kept here, not by the control
}

// Brings a new window up to a state that was set while there was none.
void SetupCheckBox::HandleCreated() {
  ::SendMessageW(Handle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void SetupCheckBox::SetState(CheckState v) {
  if (v == state_) return;
  state_ = v;
  if (HandleAllocated()) ::SendMessageW(Handle(), BM_SETCHECK, static_cast<WPARAM>(v), 0);
}

// The state changes before the inherited Click, so a click handler already reads the new one.
void SetupCheckBox::Click() {
  switch (state_) {
    case CheckState::Checked: SetState(CheckState::Unchecked); break;
    case CheckState::Unchecked: SetState(allow_grayed_ ? CheckState::Grayed : CheckState::Checked); break;
    case CheckState::Grayed: SetState(CheckState::Checked); break;
  }
  ui::ButtonControl::Click();
}

SetupCheckList::SetupCheckList(ui::Component* owner) : ui::Panel(owner) {
  SetBevelOuter(ui::PanelBevel::None);
  SetTabStop(false);
}

void SetupCheckList::SetItems(const std::vector<std::wstring>& texts) {
  for (SetupCheckBox* box : boxes_) delete box;
  boxes_.clear();
  // From here on an index means the place in the sorted list, not in `texts`; callers must map it
  // back themselves.
  const std::vector<std::wstring> sorted = SortedComponentItems(texts);
  // Both limits keep the divisions below from dividing by zero. With height 130 and item height 13
  // there are 10 rows, filled column by column: item 12 lands in column 1, row 2.
  const int rows = std::max(1, Height() / std::max(1, item_height_));
  const int columnWidth = Width() / 2;
  for (size_t i = 0; i < sorted.size(); ++i) {
    auto* box = new SetupCheckBox(this);
    box->SetAllowGrayed(true);
    box->SetCaption(sorted[i]);
    const int row = static_cast<int>(i) % rows;
    const int column = static_cast<int>(i) / rows;
    box->SetBounds(2 + column * columnWidth, row * item_height_, columnWidth - 4, item_height_);
    box->SetState(CheckState::Checked);
    box->OnClick = [this](ui::Component*) {
      if (OnClickCheck) OnClickCheck(this);
    };
    static_cast<ui::Control*>(box)->SetParent(this);
    boxes_.push_back(box);
  }
}

// A grayed box does not count as checked, so a list of only grayed and unchecked boxes gives
// false.
bool SetupCheckList::AnyChecked() const {
  for (const SetupCheckBox* box : boxes_)
    if (box->Checked()) return true;
  return false;
}

void RegisterSetupControls() {
  using V = const ui::PropValue&;
  auto& r = ui::ClassRegistry::Instance();
  r.Register<SetupMemo>(L"TSetupMemo", L"TEdit");
  r.Register<SetupCheckBox>(L"TSetupCheckBox", L"TButtonControl")
      .Prop<SetupCheckBox>(L"Checked", [](SetupCheckBox& x, V v) { x.SetChecked(v.AsBool()); })
      .Prop<SetupCheckBox>(L"AllowGrayed", [](SetupCheckBox& x, V v) { x.SetAllowGrayed(v.AsBool()); });
  r.Register<SetupCheckList>(L"TSetupCheckList", L"TPanel")
      .Prop<SetupCheckList>(L"ItemHeight", [](SetupCheckList& x, V v) { x.SetItemHeight(v.AsInt()); });
}

}  // namespace qrl
