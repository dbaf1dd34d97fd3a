#include "core/compile_command.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

TEST(CompileCommand, CommandLines) {
  struct Case {
    const wchar_t* path;
    bool shortForm;
    int version;
    PackageKind kind;
    const wchar_t* line;
  };
  const Case cases[] = {
      {L"C:\\PROGRA~1\\Borland\\Delphi7\\bin\\dcc32.exe", true, 7, PackageKind::Runtime,
       L"C:\\PROGRA~1\\Borland\\Delphi7\\bin\\dcc32 QRLLib70.dpk"},
      {L"C:\\D\\bin\\dcc32.exe", true, 14, PackageKind::Design, L"C:\\D\\bin\\dcc32 QRLDsg140.dpk"},
      {L"C:\\Program Files\\D\\bin\\dcc32.exe", false, 16, PackageKind::Runtime,
       L"\"C:\\Program Files\\D\\bin\\dcc32.exe\" QRLLib160.dpk"},
      // a "short" path that still holds a blank is quoted too
      {L"C:\\My D\\bin\\dcc32.exe", true, 3, PackageKind::Runtime,
       L"\"C:\\My D\\bin\\dcc32.exe\" QRLLib30.dpk"},
      {L"C:\\D.7\\bin\\dcc32", true, 7, PackageKind::Runtime, L"C:\\D.7\\bin\\dcc32 QRLLib70.dpk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
    EXPECT_EQ(CompilerCommandLine(c.path, c.shortForm, c.version, c.kind), c.line);
  }
  EXPECT_EQ(CompilerLogFile(7, PackageKind::Runtime), L"QRLLib70.log");
  EXPECT_EQ(CompilerLogFile(14, PackageKind::Design), L"QRLDsg140.log");
  EXPECT_EQ(PackageSourceFile(3, PackageKind::Runtime), L"QRLLib30.dpk");
}

TEST(CompileCommand, SuccessNeedsAPackageThatIsNotTheEarlierOne) {
  constexpr FileStamp kOld = 130000000000000000;
  const struct {
    const char* why;
    PackageBefore before;
    FileStamp after;
    bool succeeded;
  } cases[] = {
      {"first compilation", {false, kNoFile}, kOld + 5, true},
      {"nothing produced", {false, kNoFile}, kNoFile, false},
      // The earlier package moved aside: the time says nothing, even one
      // equal to the old package's (a FAT drive within its two-second tick).
      {"moved aside, new package", {true, kOld}, kOld, true},
      {"moved aside, nothing produced", {true, kOld}, kNoFile, false},
      // Not movable: judged by the full-resolution time.
      {"an old package left behind", {false, kOld}, kOld, false},
      {"a new time, 100 ns later", {false, kOld}, kOld + 1, true},
      {"the package gone", {false, kOld}, kNoFile, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(CompilationSucceeded(c.before, c.after), c.succeeded);
  }
}

}  // namespace
}  // namespace qrl
