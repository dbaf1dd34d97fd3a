// The configuration stage's first step on package sources as the IDE and
// people leave them: rewritten in place when they read as packages, reported
// and left byte for byte as they were when they do not.
#include <gtest/gtest.h>

#include <string>

#include "engine/configuration_stage.h"
#include "win/support/install_helpers.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::Crlf;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

class PackageSourceStage : public ::testing::Test {
 protected:
  void SetUp() override {
    choice_.version = 7;
    choice_.installDir = folder_.path();
    choice_.hasSources = true;
    choice_.unitFiles = {L"XGrid"};
    choice_.isChecked = [](int) { return true; };
    ASSERT_TRUE(WriteBytes(folder_ / L"XCmpCol.pas", "unit XCmpCol;"));
    ASSERT_TRUE(WriteBytes(folder_ / L"XCmpDsg.pas", "unit XCmpDsg;"));
  }

  ScratchFolder folder_;
  InstallChoice choice_;
};

TEST_F(PackageSourceStage, SourceThatIsNotAPackageIsReportedAndLeftWhole) {
  const std::string cases[] = {
      Crlf({"package QRLLib70;", "{ opened by hand and never closed", "requires", "  vcl;", "end."}),
      Crlf({"package QRLLib70;", "requires", "  vcl;", "contains", "  XGrid in 'XGrid.pas';"}),
      Crlf({"package QRLLib70;", "contains", "  XGrid in 'XGrid.pas;", "end."}),
      Crlf({"package QRLLib70;", "contains", "  XGrid in 'XGrid.pas',", "end."}),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    ASSERT_TRUE(WriteBytes(folder_ / L"QRLLib70.dpk", bytes));
    EXPECT_FALSE(WriteRuntimePackage(choice_));
    EXPECT_EQ(ReadBytes(folder_ / L"QRLLib70.dpk"), bytes);

    ASSERT_TRUE(WriteBytes(folder_ / L"QRLDsg70.dpk", bytes));
    EXPECT_FALSE(WriteDesignPackage(choice_));
    EXPECT_EQ(ReadBytes(folder_ / L"QRLDsg70.dpk"), bytes);
  }
}

TEST_F(PackageSourceStage, SourceTheIdeRewroteKeepsItsLinesWhereTheyStood) {
  ASSERT_TRUE(WriteBytes(folder_ / L"QRLLib70.dpk",
                         Crlf({"package QRLLib70;", "", "{$R *.res}", "{$IMPLICITBUILD OFF}", "",
                               "requires", "  rtl,", "  vcl;", "", "{%File 'Jedi.inc'}", "",
                               "contains", "  XGrid in 'XGrid.pas', // the grid", "{$IFDEF DEBUG}",
                               "  XTrace in 'XTrace.pas',", "{$ENDIF}", "  XOld in 'XOld.pas';", "",
                               "end."})));
  EXPECT_TRUE(WriteRuntimePackage(choice_));
  EXPECT_EQ(ReadBytes(folder_ / L"QRLLib70.dpk"),
            Crlf({"package QRLLib70;", "", "{$R *.res}", "{$R 'XGrid.dcr'}", "{$IMPLICITBUILD OFF}",
                  "", "requires", "  rtl,", "  vcl;", "{%File 'Jedi.inc'}", "", "contains",
                  "  // the grid", "  {$IFDEF DEBUG}", "  XTrace in 'XTrace.pas',", "  {$ENDIF}",
                  "  XOld in 'XOld.pas',", "  XGrid in 'XGrid.pas';", "", "end."}));

  ASSERT_TRUE(WriteBytes(folder_ / L"QRLDsg70.dpk",
                         Crlf({"// the design package", "package QRLDsg70;", "{$DESIGNONLY}",
                               "requires", "  designide,", "  QRLLib70; // the runtime package",
                               "contains", "  XStale;", "end."})));
  EXPECT_TRUE(WriteDesignPackage(choice_));
  EXPECT_EQ(ReadBytes(folder_ / L"QRLDsg70.dpk"),
            Crlf({"// the design package", "package QRLDsg70;", "", "{$DESIGNONLY}", "", "requires",
                  "  designide,", "  QRLLib70; // the runtime package", "", "contains",
                  "  XCmpDsg in 'XCmpDsg.pas';", "", "end."}));
}

}  // namespace
}  // namespace qrl
