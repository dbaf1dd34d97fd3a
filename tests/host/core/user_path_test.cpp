/*
 * PlanUserPath decides whether a folder must be added to the user's PATH and what the new value
 * would be, without writing anything. The tests give it literal values for both paths and an
 * expander with fixed variables, so no result depends on the machine. PathHoldsFolder, which looks
 * for a folder in one value, is tested directly as well. The last test turns each resulting action
 * into the note for the log.
 */
#include "core/user_path.h"

#include <gtest/gtest.h>

#include <string>

namespace qrl {
namespace {

// %USERPROFILE% and %SystemRoot% as a user's session would expand them.
std::wstring Expand(std::wstring_view text) {
  std::wstring out(text);
  const struct {
    std::wstring_view name, value;
  } vars[] = {{L"%USERPROFILE%", L"C:\\Users\\ana"}, {L"%SystemRoot%", L"C:\\Windows"}};
  // Each occurrence is replaced until none is left. This ends because no value contains the name
  // it replaces.
  for (const auto& v : vars)
    for (std::size_t at; (at = out.find(v.name)) != std::wstring::npos;) out.replace(at, v.name.size(), v.value);
  return out;
}

constexpr auto S = PathValueType::String;
constexpr auto X = PathValueType::ExpandString;
constexpr auto M = PathValueType::Missing;
constexpr auto O = PathValueType::Other;
// Being an expand value, its first entry becomes C:\Windows\system32, which one case below looks
// for. The third entry is plain and serves the case with other letter case and a trailing
// backslash.
const PathValue kSystem{X, L"%SystemRoot%\\system32;%SystemRoot%;C:\\RAD\\7.0\\Bpl"};

TEST(UserPath, TheFolderIsAppendedOnlyWhenNeitherPathHasIt) {
  // An appended folder gets a ";" before it unless the value is empty or already ends with one. A
  // missing value is created as a plain string, while an existing one keeps its type, because
  // turning an expand value into a plain one would stop its references from being expanded. The
  // same folder can therefore be fit for one type and not for the other: "%x%" is literal in a
  // plain string but could be replaced in an expand value.
  const struct {
    const char* what;
    std::wstring folder;
    PathValue user;
    UserPathAction action;
    // Compared only when the action is Append, so the other rows leave it empty.
    PathValue after;
  } cases[] = {
      {"no user PATH", L"C:\\D\\Bpl", {M, L""}, UserPathAction::Append, {S, L"C:\\D\\Bpl"}},
      {"empty user PATH", L"C:\\D\\Bpl", {S, L""}, UserPathAction::Append, {S, L"C:\\D\\Bpl"}},
      {"other folders", L"C:\\D\\Bpl", {S, L"C:\\A;C:\\B"}, UserPathAction::Append, {S, L"C:\\A;C:\\B;C:\\D\\Bpl"}},
      {"ends with a separator", L"C:\\D\\Bpl", {S, L"C:\\A;"}, UserPathAction::Append, {S, L"C:\\A;C:\\D\\Bpl"}},
      {"in the user's", L"C:\\D\\Bpl", {S, L"C:\\A;C:\\D\\Bpl;C:\\B"}, UserPathAction::InUserPath, {}},
      {"other case, trailing backslash", L"C:\\D\\Bpl", {S, L"C:\\A;c:\\d\\BPL\\"}, UserPathAction::InUserPath, {}},
      {"folder with a trailing backslash", L"C:\\D\\Bpl\\", {S, L"C:\\D\\Bpl"}, UserPathAction::InUserPath, {}},
      {"in the system's", L"c:\\rad\\7.0\\bpl\\", {S, L"C:\\A"}, UserPathAction::InSystemPath, {}},
      {"system's entry expanded", L"C:\\Windows\\System32", {M, L""}, UserPathAction::InSystemPath, {}},
      {"expand value holds it", L"C:\\Users\\ana\\Bpl", {X, L"%USERPROFILE%\\Bpl"}, UserPathAction::InUserPath, {}},
      {"expand value keeps its type and references", L"C:\\D\\Bpl", {X, L"%USERPROFILE%\\bin"},
       UserPathAction::Append, {X, L"%USERPROFILE%\\bin;C:\\D\\Bpl"}},
      // A plain string is used as written: its reference names no folder.
      {"plain value is not expanded", L"C:\\Users\\ana\\Bpl", {S, L"%USERPROFILE%\\Bpl"}, UserPathAction::Append,
       {S, L"%USERPROFILE%\\Bpl;C:\\Users\\ana\\Bpl"}},
      {"a part of an entry is no entry", L"C:\\D", {S, L"C:\\D\\Bpl"}, UserPathAction::Append,
       {S, L"C:\\D\\Bpl;C:\\D"}},
      {"separator in the folder", L"C:\\a;b", {S, L"C:\\A"}, UserPathAction::FolderUnfit, {}},
      {"reference-like folder in an expand value", L"C:\\100%x%\\Bpl", {X, L"C:\\A"}, UserPathAction::FolderUnfit,
       {}},
      {"reference-like folder in a plain value", L"C:\\100%x%\\Bpl", {S, L"C:\\A"}, UserPathAction::Append,
       {S, L"C:\\A;C:\\100%x%\\Bpl"}},
      {"user PATH of another type", L"C:\\D\\Bpl", {O, L""}, UserPathAction::UserPathUnfit, {}},
      {"no folder", L"", {S, L"C:\\A"}, UserPathAction::NoFolder, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UserPathPlan plan = PlanUserPath(c.folder, c.user, kSystem, Expand);
    EXPECT_EQ(plan.action, c.action);
    if (c.action != UserPathAction::Append) continue;
    EXPECT_EQ(plan.newValue.type, c.after.type);
    EXPECT_EQ(plan.newValue.text, c.after.text);
  }
}

TEST(UserPath, AFolderAppendedOnceIsFoundTheNextTime) {
  // The planned value is fed back as the user's PATH, as the next run would read it. Appending
  // must not repeat, or the value would grow with each run.
  const UserPathPlan first = PlanUserPath(L"C:\\D\\Bpl", {X, L"%USERPROFILE%\\bin"}, {M, L""}, Expand);
  ASSERT_EQ(first.action, UserPathAction::Append);
  EXPECT_EQ(PlanUserPath(L"C:\\D\\Bpl", first.newValue, {M, L""}, Expand).action, UserPathAction::InUserPath);
}

TEST(UserPath, EntriesAreWholeAndEmptyOnesNameNothing) {
  // Two separators enclose only empty entries, and these must not match even a drive's root.
  EXPECT_FALSE(PathHoldsFolder({S, L";;"}, L"C:\\", Expand));
  // A trailing backslash makes no difference, so "C:\" and "C:" name the same folder here.
  EXPECT_TRUE(PathHoldsFolder({S, L";;C:\\"}, L"C:", Expand));
  // A longer name that begins with the folder is another folder, so a plain substring search would
  // be wrong.
  EXPECT_FALSE(PathHoldsFolder({S, L"C:\\D\\Bpl2"}, L"C:\\D\\Bpl", Expand));
  // The type decides before the text: a missing value, or one of another type, holds no folder
  // even if text comes with it.
  EXPECT_FALSE(PathHoldsFolder({M, L"C:\\D"}, L"C:\\D", Expand));
  EXPECT_FALSE(PathHoldsFolder({O, L"C:\\D"}, L"C:\\D", Expand));
  // Without an expander an expand value is read as written.
  EXPECT_TRUE(PathHoldsFolder({X, L"%USERPROFILE%"}, L"%userprofile%", nullptr));
}

TEST(UserPath, APathThatWouldBreakIsRefused) {
  // Windows' own dialog holds a user's PATH to 2,047 characters; a process's
  // environment block holds 32,767, its PATH being the system's and the
  // user's joined, expanded.
  const std::wstring folder = L"C:\\D\\Bpl";  // 8 characters, 9 with its ";"
  // 2038 characters, so that the appended ";C:\D\Bpl" brings the value to exactly 2047.
  const std::wstring fits(2047 - 9, L'a');
  // Long enough to bring the block near its limit while the user's own value stays short.
  const std::wstring systemText(20000, L's');
  // In the block cases the user's new value is "C:\T;C:\D\Bpl", 13 characters. With the system's
  // 20000 the sum in parentheses is 20020, so 12747 characters of other variables just fit and one
  // more is refused. In the last case the system's 13-character reference counts as the 12
  // characters it expands to.
  const struct {
    const char* what;
    PathValue user;
    PathValue system;
    // Characters that the other variables take up in the same block.
    std::size_t otherEnvironment;
    UserPathAction action;
  } cases[] = {
      {"just fits", {S, fits}, {S, L"C:\\W"}, 100, UserPathAction::Append},
      {"one past the user's limit", {S, fits + L"a"}, {S, L"C:\\W"}, 100, UserPathAction::UserPathTooLong},
      {"past it once expanded is still the user's text",
       {X, std::wstring(2047 - 9 - 13, L'a') + L"%USERPROFILE%"}, {S, L"C:\\W"}, 100, UserPathAction::Append},
      {"a new value", {M, L""}, {S, L"C:\\W"}, 100, UserPathAction::Append},
      {"the block just holds it", {S, L"C:\\T"}, {S, systemText},
       32767 - (5 + 20000 + 1 + 13 + 1), UserPathAction::Append},
      {"the block would pass its limit", {S, L"C:\\T"}, {S, systemText},
       32767 - (5 + 20000 + 1 + 13 + 1) + 1, UserPathAction::EnvironmentTooLong},
      {"the system's expanded counts", {S, L"C:\\T"}, {X, std::wstring(3000, L'x') + L"%USERPROFILE%"},
       32767 - (5 + 3000 + 12 + 1 + 13 + 1) + 1, UserPathAction::EnvironmentTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UserPathPlan plan = PlanUserPath(folder, c.user, c.system, Expand, c.otherEnvironment);
    EXPECT_EQ(plan.action, c.action);
    if (c.action != UserPathAction::Append) {
      // A refusal carries no text, so there is no shortened or overlong value that a caller could
      // store by mistake.
      EXPECT_EQ(plan.newValue.text, L"");
    }
  }
}

// What the log says when the user's PATH is left as it is: the folder
// named, an error only where it could not be added, the limit where one
// was passed; nothing when it is appended or there is no folder.
TEST(UserPathLeftNote, EachActionThatLeavesThePathSaysWhy) {
  const std::wstring folder = L"C:\\QRL\\Bpl";
  struct Case {
    UserPathAction action;
    // False where the folder is already reachable, since nothing went wrong then.
    bool error;
    const wchar_t* says;
  } cases[] = {
      {UserPathAction::InUserPath, false, L"já está no PATH do usuário"},
      {UserPathAction::InSystemPath, false, L"já está no PATH do sistema"},
      {UserPathAction::FolderUnfit, true, L"seria lido como outra pasta"},
      {UserPathAction::UserPathUnfit, true, L"não é um texto"},
      {UserPathAction::UserPathTooLong, true, L"passaria de 2047 caracteres"},
      {UserPathAction::EnvironmentTooLong, true, L"passaria de 32767 caracteres"},
  };
  for (const Case& c : cases) {
    const auto note = UserPathLeftNote(c.action, folder);
    // Stops here when there is no note, because the next lines read through it.
    ASSERT_TRUE(note.has_value()) << int(c.action);
    EXPECT_EQ(note->error, c.error) << int(c.action);
    // The folder must appear in quotes, which keeps its end visible in the sentence.
    EXPECT_NE(note->text.find(L"\"" + folder + L"\""), std::wstring::npos) << int(c.action);
    EXPECT_NE(note->text.find(c.says), std::wstring::npos) << int(c.action);
  }
  // Append changes the PATH and NoFolder has nothing to name, so neither gives a note.
  EXPECT_FALSE(UserPathLeftNote(UserPathAction::Append, folder).has_value());
  EXPECT_FALSE(UserPathLeftNote(UserPathAction::NoFolder, folder).has_value());
}

}  // namespace
}  // namespace qrl
