/*
 * Two owner-drawn lists for picking a drive and a folder. The drive box rebuilds its letters from
 * a bit mask and keeps the chosen letter in step with the selected item, whether the change comes
 * from code or from the user. The folder box turns a path into rows: the path's parts first, then
 * the sorted subfolders, with a marker pointer per row that later tells how to turn the row back
 * into a full path. Both start from the process's current directory.
 */
#include "ui/controls/drive_lists.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>
#include <vector>

#include "ui/drive_info.h"
#include "ui/file_io.h"
#include "ui/handles.h"

namespace qrl::ui {

// DriveComboBox

DriveComboBox::DriveComboBox(Component* owner) : CustomComboBox(owner) {
  SetStyle(ComboStyle::OwnerDrawFixed);
  wchar_t cur[MAX_PATH] = L"";
  // A current directory without a drive letter, such as a network share, keeps the default letter
  // c.
  if (::GetCurrentDirectoryW(MAX_PATH, cur) >= 2 && cur[1] == L':') drive_ = static_cast<wchar_t>(std::towlower(cur[0]));
  BuildList();
}

// Bit i of the mask stands for the letter 'a' + i, so a mask of 0xC lists "c:" and "d:". The kinds
// are reset first, so a drive that has gone since the last call reads as DRIVE_UNKNOWN.
void DriveComboBox::BuildList() {
  std::vector<std::wstring> list;
  const DWORD mask = LogicalDrives();
  kinds_.fill(DRIVE_UNKNOWN);
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    const wchar_t letter = static_cast<wchar_t>(L'a' + i);
    // Only the kind: a label or name is read when the drive is drawn, and
    // only then can a slow drive be left to answer later.
    kinds_[static_cast<size_t>(i)] = DriveKind(letter);
    list.push_back(std::wstring{letter, L':'});
  }
  items_.Assign(list);
  // Assign replaced the items, so the row of drive_ has to be found and selected again.
  for (int i = 0; i < items_.Count(); ++i)
    if (std::towlower(items_[i][0]) == drive_) SetItemIndex(i);
}

// Takes either case: 'D' becomes index 3. Anything outside a to z gives DRIVE_UNKNOWN instead of
// indexing past the array.
UINT DriveComboBox::DriveKindOf(wchar_t letter) const {
  const int i = std::towlower(letter) - L'a';
  return i >= 0 && i < 26 ? kinds_[static_cast<size_t>(i)] : DRIVE_UNKNOWN;
}

// A letter that is not in the list changes nothing. drive_ is set before the inherited Change
// runs, so a handler already sees the new drive.
void DriveComboBox::SetDrive(wchar_t letter) {
  letter = static_cast<wchar_t>(std::towlower(letter));
  for (int i = 0; i < items_.Count(); ++i)
    if (std::towlower(items_[i][0]) == letter) {
      SetItemIndex(i);
      if (letter != drive_) {
        drive_ = letter;
        CustomComboBox::Change();
      }
      return;
    }
}

void DriveComboBox::Change() {
  int i = ItemIndex();
  if (i >= 0 && i < items_.Count()) drive_ = static_cast<wchar_t>(std::towlower(items_[i][0]));
  CustomComboBox::Change();
}

// DirectoryListBox

namespace {
// Only the addresses matter: they serve as unique tags in the items' object slots, one per
// DirMarker value. The bytes are never read.
char g_markers[3];
}

void* DirectoryListBox::MarkerObject(DirMarker kind) { return &g_markers[static_cast<int>(kind)]; }

DirectoryListBox::DirectoryListBox(Component* owner) : CustomListBox(owner) {
  SetStyle(ListBoxStyle::OwnerDrawFixed);
  SetItemHeight(16);
  wchar_t cur[MAX_PATH] = L"";
  ::GetCurrentDirectoryW(MAX_PATH, cur);
  try {
    BuildList(cur);
  } catch (const std::runtime_error&) {
    // An unreadable start folder leaves an empty list.
  }
}

DirMarker DirectoryListBox::ItemMarker(int index) const {
  void* o = items_.Object(index);
  for (int k = 0; k < 3; ++k)
    if (o == &g_markers[k]) return static_cast<DirMarker>(k);
  return DirMarker::Closed;
}

// A Closed row is a child of directory_, so its name is joined to that. For a path row the rows
// from the root down to it are joined: with "C:\", "Users", "Public", index 1 gives "C:\Users".
// This relies on the path rows coming first and in order.
std::wstring DirectoryListBox::ItemPath(int index) const {
  if (ItemMarker(index) == DirMarker::Closed) {
    std::wstring p = directory_;
    if (p.back() != L'\\') p += L'\\';
    return p + items_[index];
  }
  std::wstring p = items_[0];  // the root, "C:\"
  for (int i = 1; i <= index; ++i) {
    if (p.back() != L'\\') p += L'\\';
    p += items_[i];
  }
  return p;
}

std::wstring DirectoryListBox::DisplayCase(const std::wstring& s) const {
  if (preserves_case_) return s;
  std::wstring lower = s;
  for (auto& ch : lower) ch = static_cast<wchar_t>(std::towlower(ch));
  return lower;
}

wchar_t DirectoryListBox::Drive() const {
  return directory_.empty() ? L'\0' : static_cast<wchar_t>(std::towlower(directory_[0]));
}

void DirectoryListBox::SetDrive(wchar_t letter) {
  std::wstring spec{letter, L':'};
  wchar_t full[MAX_PATH] = L"";
  // A bare "d:" without a backslash resolves to that drive's current folder, not to its root.
  DWORD n = ::GetFullPathNameW(spec.c_str(), MAX_PATH, full, nullptr);
  std::wstring dir = n > 0 && n < MAX_PATH ? std::wstring(full) : spec + L"\\";
  try {
    SetDirectory(dir);
  } catch (const std::runtime_error&) {
    // The remembered folder could not be listed, so the root is tried; if that fails too, the
    // exception goes to the caller.
    SetDirectory(spec + L"\\");
  }
}

void DirectoryListBox::SetDirectory(const std::wstring& path) {
  wchar_t full[MAX_PATH] = L"";
  DWORD n = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  // With a buffer that is too small the call returns the size it needs, so n >= MAX_PATH means
  // full was not filled.
  if (n == 0 || n >= MAX_PATH) throw std::runtime_error("folder path too long or invalid");
  std::wstring dir = full;
  // Longer paths lose the closing backslash, while "C:\" at three characters keeps it, since "C:"
  // would mean the drive's current folder.
  if (dir.size() > 3 && dir.back() == L'\\') dir.pop_back();
  if (dir == directory_) return;
  BuildList(dir);
  DirectoryChanged();
}

void DirectoryListBox::DirectoryChanged() {
  if (OnChange) OnChange(this);
}

// Both checks throw before any member changes, and the rows are replaced only after the folder has
// been read, so a refused path leaves the old list standing.
void DirectoryListBox::BuildList(const std::wstring& dir) {
  if (!FolderExists(dir)) throw std::runtime_error("no such folder");
  if (dir.size() < 3 || dir[1] != L':') throw std::runtime_error("a folder on a drive is needed");

  std::wstring root = dir.substr(0, 3);
  preserves_case_ = VolumePreservesCase(root[0]);

  // The path: root, each folder on the way, the current folder.
  std::vector<std::wstring> path{root};
  // Starts behind "C:\" and cuts at each backslash: "C:\Users\Public" gives the parts "Users" and
  // "Public", so path_count_ becomes 3.
  size_t start = 3;
  while (start < dir.size()) {
    size_t end = dir.find(L'\\', start);
    if (end == std::wstring::npos) end = dir.size();
    if (end > start) path.push_back(dir.substr(start, end - start));
    start = end + 1;
  }
  // The subfolders, without hidden and system ones.
  std::vector<std::wstring> subs;
  std::wstring mask = dir + (dir.back() == L'\\' ? L"*" : L"\\*");
  WIN32_FIND_DATAW fd;
  UniqueFind find(::FindFirstFileW(mask.c_str(), &fd));
  if (find) {
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      if (fd.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
      std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      subs.push_back(name);
    } while (::FindNextFileW(find.get(), &fd));
  }
  std::stable_sort(subs.begin(), subs.end(),
                   [](const std::wstring& a, const std::wstring& b) { return CompareItemText(a, b) < 0; });

  directory_ = dir;
  path_count_ = static_cast<int>(path.size());
  // Sorting must be off before the rows are added, or Add would place them by text and break the
  // path order ItemPath needs.
  items_.SetSorted(false);
  items_.Assign({});
  for (int i = 0; i < path_count_; ++i)
    items_.Add(path[static_cast<size_t>(i)],
               MarkerObject(i == path_count_ - 1 ? DirMarker::Current : DirMarker::Opened));
  for (const auto& s : subs) items_.Add(s, MarkerObject(DirMarker::Closed));
  SetItemIndex(path_count_ - 1);
}

void DirectoryListBox::WndProc(Message& msg) {
  // The inherited handling runs first, and the selected row is read after it. SetDirectory then
  // rebuilds the items, so the index is not used again.
  if (msg.Msg == WM_LBUTTONDBLCLK) {
    CustomListBox::WndProc(msg);
    int i = ItemIndex();
    if (i >= 0 && i < items_.Count()) SetDirectory(ItemPath(i));
    return;
  }
  if (msg.Msg == WM_CHAR && msg.WParam == VK_RETURN) {
    int i = ItemIndex();
    if (i >= 0 && i < items_.Count()) SetDirectory(ItemPath(i));
    msg.Result = 0;
    return;
  }
  CustomListBox::WndProc(msg);
}

}  // namespace qrl::ui
