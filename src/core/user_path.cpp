/*
 * Decides whether a folder can be appended to the user's PATH, and words the log line when it is
 * not. PlanUserPath checks in a fixed order, and the first check that applies names the action;
 * UserPathLeftNote then turns that action into text. PathHoldsFolder answers for both the user's
 * and the system's value.
 */
#include "core/user_path.h"

#include "core/setup_options.h"
#include "core/text_functions.h"

namespace qrl {

bool PathHoldsFolder(const PathValue& value, std::wstring_view folder, const ExpandReferences& expand) {
  if (value.type != PathValueType::String && value.type != PathValueType::ExpandString) return false;
  // An empty `expand` is allowed: the entries are then compared as written.
  const bool expands = value.type == PathValueType::ExpandString && expand;
  std::wstring_view text = value.text;
  for (;;) {
    const std::size_t end = text.find(L';');
    const std::wstring_view entry = text.substr(0, end);
    // Empty entries, as in "a;;b", are passed over.
    if (!entry.empty() && SameFolder(expands ? expand(entry) : std::wstring(entry), folder)) return true;
    if (end == std::wstring_view::npos) return false;
    text.remove_prefix(end + 1);
  }
}

UserPathPlan PlanUserPath(std::wstring_view folder, const PathValue& user, const PathValue& system,
                          const ExpandReferences& expand, std::size_t otherEnvironment) {
  UserPathPlan plan;
  if (folder.empty()) return plan;
  if (PathHoldsFolder(user, folder, expand)) {
    plan.action = UserPathAction::InUserPath;
    return plan;
  }
  if (PathHoldsFolder(system, folder, expand)) {
    plan.action = UserPathAction::InSystemPath;
    return plan;
  }
  // Placed after both lookups, so a folder in the system's PATH is reported as found there even
  // when the user's value is of another type.
  if (user.type == PathValueType::Other) {
    plan.action = UserPathAction::UserPathUnfit;
    return plan;
  }
  const PathValueType type = user.type == PathValueType::Missing ? PathValueType::String : user.type;
  // A ";" would split the folder into two entries, and a "%" could be read as a reference. A
  // missing value becomes a String, where "%" is literal.
  if (folder.find(L';') != std::wstring_view::npos ||
      (type == PathValueType::ExpandString && folder.find(L'%') != std::wstring_view::npos)) {
    plan.action = UserPathAction::FolderUnfit;
    return plan;
  }
  std::wstring text = user.type == PathValueType::Missing ? std::wstring() : user.text;
  if (!text.empty() && text.back() != L';') text += L';';
  text += folder;
  if (text.size() > kMaxUserPath) {
    plan.action = UserPathAction::UserPathTooLong;
    return plan;
  }
  // The block holds expanded text, so its size is measured on that, whereas kMaxUserPath above is
  // compared with the text as stored.
  const auto expanded = [&expand](const PathValue& value, const std::wstring& text) {
    return value.type == PathValueType::ExpandString && expand ? expand(text) : text;
  };
  const std::wstring systemText =
      system.type == PathValueType::String || system.type == PathValueType::ExpandString ? system.text : L"";
  // 5 is "Path=", the first 1 the joining ";" and the second the NUL. A system text of 100, a user
  // text of 50 and 200 for the others give 5 + 100 + 1 + 50 + 1 + 200 = 357.
  const std::size_t block = 5 + expanded(system, systemText).size() + 1 + expanded({type, {}}, text).size() + 1 +
                            otherEnvironment;
  if (block > kMaxEnvironmentBlock) {
    plan.action = UserPathAction::EnvironmentTooLong;
    return plan;
  }
  plan.action = UserPathAction::Append;
  plan.newValue = {type, std::move(text)};
  return plan;
}

std::optional<UserPathNote> UserPathLeftNote(UserPathAction action, const std::wstring& folder) {
  const std::wstring quoted = L"\"" + folder + L"\"";
  switch (action) {
    case UserPathAction::Append:
    case UserPathAction::NoFolder: return std::nullopt;
    case UserPathAction::InUserPath: return UserPathNote{L"PATH: " + quoted + L" já está no PATH do usuário."};
    case UserPathAction::InSystemPath: return UserPathNote{L"PATH: " + quoted + L" já está no PATH do sistema."};
    case UserPathAction::FolderUnfit:
      return UserPathNote{
          L"PATH: " + quoted + L" não foi incluída no PATH do usuário: o nome seria lido como outra pasta.", true};
    case UserPathAction::UserPathUnfit:
      return UserPathNote{L"PATH: o PATH do usuário não é um texto; " + quoted + L" não foi incluída.", true};
    case UserPathAction::UserPathTooLong:
      return UserPathNote{L"PATH: " + quoted + L" não foi incluída: o PATH do usuário passaria de " +
                              WideDecimal(static_cast<int>(kMaxUserPath)) + L" caracteres, o limite do Windows.",
                          true};
    case UserPathAction::EnvironmentTooLong:
      return UserPathNote{L"PATH: " + quoted + L" não foi incluída: o ambiente dos programas passaria de " +
                              WideDecimal(static_cast<int>(kMaxEnvironmentBlock)) +
                              L" caracteres, o limite do Windows.",
                          true};
  }
  // Reached only by a value outside the enumerators, since each of those returns above.
  return std::nullopt;
}

}  // namespace qrl
