// The package output folder on the user's PATH: the IDE loads design
// packages, and programs built with runtime packages load theirs, through
// PATH, so a folder missing there makes them report "package not found".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qrl {

// Where the PATH values live: the user's under the current user, the
// system's under the local machine.
inline constexpr const wchar_t* kUserEnvironmentKey = L"Environment";
inline constexpr const wchar_t* kSystemEnvironmentKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
inline constexpr const wchar_t* kPathValueName = L"PATH";

// A PATH value as the registry holds it.
enum class PathValueType {
  Missing,
  String,        // REG_SZ: entries taken as written
  ExpandString,  // REG_EXPAND_SZ: %NAME% references expanded when used
  Other,         // any other type: not a PATH this setup may change
};
struct PathValue {
  PathValueType type = PathValueType::Missing;
  std::wstring text;
};

// Expands the %NAME% references of a text as the system would.
using ExpandReferences = std::function<std::wstring(std::wstring_view)>;

// Whether one of the value's ";"-separated entries names `folder`: letter
// case and a trailing backslash aside, the entries of an expand-string value
// taken expanded.
bool PathHoldsFolder(const PathValue& value, std::wstring_view folder, const ExpandReferences& expand);

enum class UserPathAction {
  Append,           // newValue is what the user's PATH becomes
  InUserPath,       // already there: nothing to do
  InSystemPath,     // the system's PATH has it: nothing to do
  FolderUnfit,      // the folder cannot be one entry of this value (";", or "%" in an expand-string value)
  UserPathUnfit,    // the user's PATH is of another type: left alone
  UserPathTooLong,  // the user's PATH would pass kMaxUserPath
  EnvironmentTooLong,  // the programs' environment block would pass kMaxEnvironmentBlock
  NoFolder,
};
// The longest user's PATH Windows' own dialog lets a user keep, and the
// longest environment block a program gets, in characters.
inline constexpr std::size_t kMaxUserPath = 2047;
inline constexpr std::size_t kMaxEnvironmentBlock = 32767;
struct UserPathPlan {
  UserPathAction action = UserPathAction::NoFolder;
  PathValue newValue;
};

// What becomes of the user's PATH for `folder`. Appending keeps the value's
// type (a new value is a plain string: the folder is a literal path) and
// adds one ";" unless the value is empty or already ends with one. The
// system's PATH is only read. A PATH that would break is refused: the user's
// value longer than kMaxUserPath, or the environment block of the programs
// started afterwards longer than kMaxEnvironmentBlock ("Path=", the system's
// and the user's values expanded and joined by ";", its NUL, and
// `otherEnvironment`: what the block's other variables take, final NUL
// included).
UserPathPlan PlanUserPath(std::wstring_view folder, const PathValue& user, const PathValue& system,
                          const ExpandReferences& expand, std::size_t otherEnvironment = 0);

// The log's line for a plan that leaves the user's PATH as it is, and
// whether it reports an error (the folder could not be added) or only says
// that there was nothing to do. Nothing for Append and NoFolder.
struct UserPathNote {
  std::wstring text;
  bool error = false;
};
std::optional<UserPathNote> UserPathLeftNote(UserPathAction action, const std::wstring& folder);

}  // namespace qrl
