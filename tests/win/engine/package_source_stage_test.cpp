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

TEST_F(PackageSourceStage, SourceTheIdeRewroteIsEditedInPlace) {
  ASSERT_TRUE(WriteBytes(folder_ / L"QRLLib70.dpk",
                         Crlf({"package QRLLib70;", "", "{$R *.res}", "{$IMPLICITBUILD OFF}", "",
                               "requires", "  rtl,", "  vcl;", "", "{%File 'Jedi.inc'}", "",
                               "contains", "  XGrid in 'XGrid.pas', // the grid", "{$IFDEF DEBUG}",
                               "  XTrace in 'XTrace.pas',", "{$ENDIF}", "  XOld in 'XOld.pas';", "",
                               "end."})));
  EXPECT_TRUE(WriteRuntimePackage(choice_));
  // Only the chosen unit's entry moved, its comment with it, and its
  // resource line came in; every other line stands as it stood.
  const std::string runtime =
      Crlf({"package QRLLib70;", "", "{$R *.res}", "{$R 'XGrid.dcr'}", "{$IMPLICITBUILD OFF}", "",
            "requires", "  rtl,", "  vcl;", "", "{%File 'Jedi.inc'}", "", "contains", "{$IFDEF DEBUG}",
            "  XTrace in 'XTrace.pas',", "{$ENDIF}", "  XOld in 'XOld.pas',",
            "  XGrid in 'XGrid.pas'; // the grid", "", "end."});
  EXPECT_EQ(ReadBytes(folder_ / L"QRLLib70.dpk"), runtime);
  // A second installation with the same choice leaves the bytes as they are.
  EXPECT_TRUE(WriteRuntimePackage(choice_));
  EXPECT_EQ(ReadBytes(folder_ / L"QRLLib70.dpk"), runtime);

  ASSERT_TRUE(WriteBytes(folder_ / L"QRLDsg70.dpk",
                         Crlf({"// the design package", "package QRLDsg70;", "{$DESIGNONLY}",
                               "requires", "  designide,", "  QRLLib70; // the runtime package",
                               "contains", "  XStale;", "end."})));
  EXPECT_TRUE(WriteDesignPackage(choice_));
  EXPECT_EQ(ReadBytes(folder_ / L"QRLDsg70.dpk"),
            Crlf({"// the design package", "package QRLDsg70;", "{$DESIGNONLY}", "requires",
                  "  designide,", "  QRLLib70; // the runtime package", "contains",
                  "  XCmpDsg in 'XCmpDsg.pas';", "end."}));
}

TEST_F(PackageSourceStage, SourceThatNeedsNoChangeComesBackWithCrLfLineEnds) {
  // Nothing chosen: the file's own line ends (LF here) become CR LF, as
  // every file the setup writes; nothing else changes.
  choice_.isChecked = [](int) { return false; };
  const std::string source =
      "package QRLLib70;\n\n{$R *.res}\n\nrequires\n  rtl ,\n  vcl\n  ;\n\ncontains\n"
      "  XAbout in 'XAbout.pas' {FrmAbout},\n//  XOld in 'XOld.pas',\n  XGrid in 'XGrid.pas';\n\nend.";
  ASSERT_TRUE(WriteBytes(folder_ / L"QRLLib70.dpk", source));
  EXPECT_TRUE(WriteRuntimePackage(choice_));
  EXPECT_EQ(ReadBytes(folder_ / L"QRLLib70.dpk"),
            Crlf({"package QRLLib70;", "", "{$R *.res}", "", "requires", "  rtl ,", "  vcl", "  ;", "",
                  "contains", "  XAbout in 'XAbout.pas' {FrmAbout},", "//  XOld in 'XOld.pas',",
                  "  XGrid in 'XGrid.pas';", "", "end."}));
}

}  // namespace
}  // namespace qrl
