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

TEST(CompileCommand, SuccessNeedsAPackageWithANewTime) {
  EXPECT_TRUE(CompilationSucceeded(kNoFile, 0x5A2B1000));
  EXPECT_FALSE(CompilationSucceeded(kNoFile, kNoFile));
  EXPECT_FALSE(CompilationSucceeded(0x5A2B1000, 0x5A2B1000));  // an old package left behind
  EXPECT_TRUE(CompilationSucceeded(0x5A2B1000, 0x5A2B1002));
  EXPECT_FALSE(CompilationSucceeded(0x5A2B1000, kNoFile));
}

}  // namespace
}  // namespace qrl
