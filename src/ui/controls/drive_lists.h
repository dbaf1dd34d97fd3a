// DriveComboBox lists the drives (each item's text is the drive letter and
// a colon; nothing about the drive is read until it is drawn) and follows
// the current drive; DirectoryListBox lists the drive
// root, the folders down to the current directory and that directory's
// subfolders, each item marked in its object slot by its kind.
#pragma once

#include <array>
#include <string>

#include "ui/controls/list_controls.h"

namespace qrl::ui {

class DriveComboBox : public CustomComboBox {
 public:
  explicit DriveComboBox(Component* owner);
  std::wstring_view ClassName() const override { return L"TDriveComboBox"; }

  // Lower-case drive letter.
  wchar_t Drive() const { return drive_; }
  // Selects the drive's item; raises OnChange when the drive changed.
  void SetDrive(wchar_t letter);
  // Reads the drives again.
  void BuildList();
  // The drive's kind (GetDriveTypeW) as read by BuildList.
  UINT DriveKindOf(wchar_t letter) const;

 protected:
  void Change() override;

 private:
  wchar_t drive_ = L'c';
  std::array<UINT, 26> kinds_{};
};

enum class DirMarker { Opened, Current, Closed };

class DirectoryListBox : public CustomListBox {
 public:
  explicit DirectoryListBox(Component* owner);
  std::wstring_view ClassName() const override { return L"TDirectoryListBox"; }

  // Full path without a closing backslash, except for a root ("C:\").
  const std::wstring& Directory() const { return directory_; }
  // Lists the folder; raises OnChange when it differs. A missing folder
  // throws std::runtime_error and leaves the list as it was.
  void SetDirectory(const std::wstring& path);
  wchar_t Drive() const;
  // The drive's current folder (its root when it has none).
  void SetDrive(wchar_t letter);

  // The marker object an item of this kind carries.
  static void* MarkerObject(DirMarker kind);
  DirMarker ItemMarker(int index) const;
  // The full path an item stands for.
  std::wstring ItemPath(int index) const;
  // The text as shown: as stored on a volume that preserves case, otherwise
  // lower case.
  std::wstring DisplayCase(const std::wstring& s) const;

  void WndProc(Message& msg) override;

 protected:
  void Change() override {}  // a selection alone does not change the folder
  void DirectoryChanged();

 private:
  void BuildList(const std::wstring& dir);

  std::wstring directory_;
  bool preserves_case_ = true;
  int path_count_ = 0;  // items of the path: root .. current
};

}  // namespace qrl::ui
