// The installation record's file: it lives in the installation folder as a
// versioned UTF-8 text (docs/install-record.md); a reinstallation reads it
// back and adds its own changes to it, so one record describes every
// installation into that folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/install_record.h"

namespace qrl {

inline constexpr int kInstallRecordFormat = 1;
// File names beside the library in the installation folder.
inline constexpr const wchar_t* kInstallRecordFile = L"Desinstalar.rec";
inline constexpr const wchar_t* kUninstallerFile = L"Desinstalar.exe";

// The record as its file holds it.
std::string FormatInstallRecord(const InstallRecord& record);

// Reads a record file. Refuses, with the reason in Portuguese for the log,
// anything that is not a whole record of a known format: a record cut short,
// a line of no known kind or with a wrong field, a path that is not a full
// path or that climbs with "..", a registry key outside the current user or
// the local machine.
struct InstallRecordRead {
  std::optional<InstallRecord> record;
  std::wstring error;
};
InstallRecordRead ReadInstallRecord(std::string_view bytes);

// The IDE version a destination's record file belongs to, when it is a
// sound record of another version than `version`: that installation's
// compiled units, package sources, record and uninstaller are there, and an
// installation for `version` would overwrite them. Nothing for a record of
// the same version, a damaged one (a new record is begun over it) or none.
std::optional<int> OtherVersionRecorded(std::string_view recordBytes, int version);

// Whether a path is a full path ("C:\..." or "\\server\share\...") below its
// root, with no empty, "." or ".." part and no "/", "?" or "*".
bool IsPlainFullPath(std::wstring_view path);
// The same for a destination folder in any of its forms: also a drive's
// root ("D:\") and a folder with a trailing backslash ("D:\QRL\"), as
// earlier setups wrote them.
bool IsPlainFullFolder(std::wstring_view path);

}  // namespace qrl
