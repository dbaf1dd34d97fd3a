// The copy stage: which files reach the installation folder, each written
// once, straight from the archive where it lies; progress, cancelling,
// failures, and no work folder of its own.
#include <gtest/gtest.h>

#include "components/lib_functions.h"
#include "core/ordinal_case.h"
#include "core/text_functions.h"
#include "engine/copy_stage.h"
#include "ui/file_io.h"
#include "ui/write_faults.h"
#include "win/engine/engine_test_support.h"

namespace qrl {
namespace {

using engine_test::ArchiveBytes;
using engine_test::FileNames;
using testing::FileExists;
using testing::FolderExists;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// A name no other test uses, to find leftover work folders by.
const std::wstring kMarker = L"XMarker" + std::to_wstring(::GetCurrentProcessId()) + L".txt";

// Looks in the temp folder for a directory whose name starts with qrl and that holds the marker
// file. The process id in the marker's name keeps folders of other programs or parallel test runs
// from counting. The marker is one of the records of Library(), so a stage that unpacked that
// archive into such a folder and left it behind would be found here.
bool WorkFolderLeft() {
  const std::wstring temp = TempDir();
  WIN32_FIND_DATAW found;
  // The pattern is appended without a separator, so TempDir() has to end with a backslash.
  HANDLE find = ::FindFirstFileW((temp + L"qrl*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool left = false;
  do {
    // A plain file that matches qrl* is passed over; a matching directory counts when the marker
    // lies directly inside it.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        FileExists(temp + found.cFileName + L"\\" + kMarker))
      left = true;
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return left;
}

// Each test gets a fresh scratch folder and a job whose callbacks record into the fixture's
// fields. A test changes checked_, cancelAfter_ or job_ before it runs the stage and then compares
// the counters with the files on the disk.
class CopyStage : public ::testing::Test {
 protected:
  // The lambdas capture this and read the fields when they are called, so a test may still set
  // checked_ or cancelAfter_ after SetUp.
  void SetUp() override {
    install_ = root_ / L"Install Dir\\Sub";  // created by the stage, parents too
    package_ = root_ / L"comps.pkg";
    job_.version = 7;
    job_.installDir = install_;
    job_.unitFiles = {L"XGrid", L"XOld"};
    // The index runs parallel to unitFiles: 0 is XGrid, checked by default, and 1 is XOld,
    // unchecked. at() throws if the stage asks for an index beyond the list.
    job_.isChecked = [this](int i) { return checked_.at(static_cast<std::size_t>(i)); };
    job_.callbacks.setProgress = [this](int position, int maximum) {
      position_ = position;
      maximum_ = maximum;
    };
    // visited_ counts just these calls, while position_ is also overwritten by setProgress. That
    // is why a test can see 13 visits and a final position of 14.
    job_.callbacks.advanceProgress = [this] { ++position_; ++visited_; };
    // A negative cancelAfter_ means no cancelling. With 1, the answer turns true as soon as
    // visited_ reaches 2.
    job_.callbacks.cancelRequested = [this] { return cancelAfter_ >= 0 && visited_ > cancelAfter_; };
    job_.callbacks.showFile = [this](const std::wstring& text) { shown_.push_back(text); };
  }

  // A failed ASSERT leaves just this helper, not the calling test, which goes on to run the stage.
  void WriteArchive(const std::vector<engine_test::ArchiveFile>& files) {
    ASSERT_TRUE(WriteBytes(package_, ArchiveBytes(files)));
  }

  // Fourteen records that cover the choices of the stage: names in mixed case, an unchecked unit
  // with its resource, a unit missing from unitFiles, design files, both packages with companions,
  // the help file and two names that are not to be copied.
  std::vector<engine_test::ArchiveFile> Library() {
    return {{L"XGrid.pas", "grid unit"},   {L"xgrid.DCU", "grid dcu"},
            {L"XOld.pas", "old unit"},     {L"XOld.dcr", "old res"},
            {L"XGridDsg.pas", "design"},   {L"XOther.pas", "not listed"},
            {L"XFoodsg.dcu", "design dcu"}, {L"QRLLib70.dpk", "package"},
            {L"QRLLib70.cfg", "cfg"},       {L"QRLLib70.res", "res"},
            {L"QRLDsg70.dpk", "design package"}, {L"QRLLib.hlp", "help"},
            {L"Readme.txt", "not copied by any mask"}, {kMarker, "marker"}};
  }

  ScratchFolder root_;
  std::wstring install_, package_;
  CopyJob job_;
  std::vector<bool> checked_{true, false};
  // The counters start at -1 so that a reported 0, as for an empty archive, differs from no report
  // at all.
  int position_ = -1, maximum_ = -1, visited_ = 0, cancelAfter_ = -1;
  std::vector<std::wstring> shown_;
};

TEST_F(CopyStage, CopiesTheWantedFilesOfEveryPass) {
  WriteArchive(Library());
  ASSERT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  // Of the 14 records, XOld.pas, XOld.dcr, XOther.pas, Readme.txt and the marker stay out, which
  // leaves 9. xgrid.DCU belongs to XGrid despite its case, and the two design files come along
  // without being listed in unitFiles.
  EXPECT_EQ(FileNames(install_),
            (std::set<std::wstring>{L"XGRID.PAS", L"XGRID.DCU", L"XGRIDDSG.PAS", L"XFOODSG.DCU",
                                    L"QRLLIB70.DPK", L"QRLLIB70.CFG", L"QRLLIB70.RES",
                                    L"QRLDSG70.DPK", L"QRLLIB.HLP"}));
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"XGrid.pas")), "grid unit");
  // Every file matched by a mask is visited (skipped ones, the marker among
  // them, too); the bar ends
  // at the archive's count.
  EXPECT_EQ(visited_, 13);
  EXPECT_EQ(maximum_, 14);
  EXPECT_EQ(position_, 14);
  // The label shows copied files, not visited ones: 13 visits less 4 skipped files.
  EXPECT_EQ(shown_.size(), 9u);
  EXPECT_FALSE(WorkFolderLeft());
}

// Every write of file data goes into the installation folder (to the safe
// writer's temporary file beside its target), one per file of a block or
// less: nothing is written anywhere first.
TEST_F(CopyStage, EachFileIsWrittenOnceStraightIntoTheDestination) {
  WriteArchive(Library());
  int writes = 0, intoDestination = 0;
  const std::wstring folder = OrdinalUpperText(L"Install Dir\\Sub\\");
  // The hook sees the writer's calls and returns 0, which lets each write go ahead.
  ui::SetWriteFaultHook([&](ui::WriteKind kind, const std::wstring& target) -> DWORD {
    if (kind != ui::WriteKind::FileData) return 0;
    ++writes;
    // The comparison adds 1 when the folder is part of the target path, with both sides in upper
    // case so that case differences don't matter.
    intoDestination += OrdinalUpperText(target).find(folder) != std::wstring::npos;
    return 0;
  });
  const CopyOutcome outcome = RunCopyStage(job_, package_);
  // The hook refers to local variables of this test, so it is removed before an ASSERT could leave
  // the function.
  ui::SetWriteFaultHook(nullptr);
  ASSERT_EQ(outcome, CopyOutcome::Ok);
  EXPECT_EQ(writes, 9) << "one write for each of the 9 files copied";
  EXPECT_EQ(intoDestination, writes);
}

// The setup's archive lies inside the setup program, between its image and
// its descriptor: read there, in place.
TEST_F(CopyStage, ReadsTheArchiveWhereItLiesInTheSetupProgram) {
  const std::string archive = ArchiveBytes(Library());
  const std::wstring setup = root_ / L"setup.exe";
  // The image text is 8 bytes long, which gives the archive's offset below. The descriptor after
  // it takes 20 bytes, so a size overstated by 100 runs past the end of the file.
  ASSERT_TRUE(WriteBytes(setup, "MZ image" + archive + "[SETUP]\r\nVersion=7\r\n"));
  ASSERT_EQ(RunCopyStage(job_, ArchiveLocation{setup, 8, archive.size()}), CopyOutcome::Ok);
  EXPECT_EQ(FileNames(install_).size(), 9u);
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"XGrid.pas")), "grid unit");
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"QRLLib.hlp")), "help");
  EXPECT_EQ(maximum_, 14);
  // An archive said to reach past the end of its file is refused whole.
  EXPECT_EQ(RunCopyStage(job_, ArchiveLocation{setup, 8, archive.size() + 100}), CopyOutcome::ArchiveError);
}

// As when the records were written into one folder in turn, the last record
// of a name is the file.
TEST_F(CopyStage, ALaterRecordOfANameReplacesAnEarlierOne) {
  // The first and third names differ in case alone and count as one file, so three records give a
  // maximum of 2 and two visits.
  WriteArchive({{L"XGrid.pas", "first"}, {L"XOld.pas", "old"}, {L"XGRID.PAS", "second"}});
  checked_ = {true, true};
  ASSERT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"XGrid.pas")), "second");
  EXPECT_EQ(maximum_, 2);
  EXPECT_EQ(visited_, 2);
}

TEST_F(CopyStage, KeepsAnEarlierPackageSourceWithItsCompanionsButOverwritesUnits) {
  WriteArchive(Library());
  ASSERT_TRUE(ui::CreateFolderTree(install_));
  for (const wchar_t* name : {L"QRLLib70.dpk", L"QRLLib70.cfg", L"QRLDsg70.dpk", L"XGrid.pas"})
    ASSERT_TRUE(WriteBytes(JoinPath(install_, name), "earlier"));
  ASSERT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"QRLLib70.dpk")), "earlier");
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"QRLLib70.cfg")), "earlier");
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"QRLDsg70.dpk")), "earlier");
  EXPECT_FALSE(FileExists(JoinPath(install_, L"QRLLib70.res")));
  EXPECT_EQ(ReadBytes(JoinPath(install_, L"XGrid.pas")), "grid unit");
}

TEST_F(CopyStage, EmptyArchiveEndsWell) {
  WriteArchive({});
  ASSERT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  EXPECT_EQ(maximum_, 0);
  EXPECT_EQ(visited_, 0);
}

TEST_F(CopyStage, CancelStopsBeforeTheNextFile) {
  WriteArchive(Library());
  cancelAfter_ = 1;  // pressed while the first file was being copied
  EXPECT_EQ(RunCopyStage(job_, package_), CopyOutcome::Cancelled);
  // The second visit makes the cancel answer true, and that file is not written: two visits, one
  // file in the folder.
  EXPECT_EQ(visited_, 2);
  EXPECT_EQ(FileNames(install_).size(), 1u);
  EXPECT_FALSE(FileExists(JoinPath(install_, L"QRLLib70.dpk")));
  // The bar is brought to its end after a cancel too.
  EXPECT_EQ(position_, maximum_);
  EXPECT_FALSE(WorkFolderLeft());
  EXPECT_NE(CopyOutcomeMessage(CopyOutcome::Cancelled).find(L"interrompido pelo usuário"),
            std::wstring::npos);
}

TEST(CopyOutcomeMessages, EachOutcomeTellsItsTextFromTheMessageTable) {
  const struct {
    CopyOutcome outcome;
    const wchar_t* text;
  } cases[] = {
      {CopyOutcome::Ok, L""},
      {CopyOutcome::Cancelled,
       L"O processo de cópia dos arquivos foi interrompido pelo usuário.|A instalação não foi completada."},
      {CopyOutcome::CopyError,
       L"Ocorreu um erro durante o processo de cópia dos arquivos.|A instalação não foi completada."},
      {CopyOutcome::ArchiveError, L"Ocorreu um erro ao ler o conteúdo do arquivo comps.pkg."},
      {CopyOutcome::InstallDirNotAnsi,
       L"O nome da pasta de destino contém caracteres que o Delphi não aceita.|"
       L"Escolha outra pasta. A instalação não foi completada."},
      {CopyOutcome::InstallDirTooLong,
       L"O caminho da pasta de destino é longo demais para o Delphi.|"
       L"Escolha uma pasta de caminho mais curto. A instalação não foi completada."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    EXPECT_EQ(CopyOutcomeMessage(c.outcome), c.text);
  }
}

TEST_F(CopyStage, LockedDestinationFileIsACopyErrorAndStaysWhole) {
  WriteArchive(Library());
  ASSERT_TRUE(ui::CreateFolderTree(install_));
  const std::wstring locked = JoinPath(install_, L"XGrid.pas");
  ASSERT_TRUE(WriteBytes(locked, "the user's own unit"));
  // Share mode 0 refuses other opens while the handle is held, so the stage can't replace the
  // file. The handle is closed before the checks because ReadBytes must open the same file.
  HANDLE held = ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const CopyOutcome outcome = RunCopyStage(job_, package_);
  ::CloseHandle(held);
  EXPECT_EQ(outcome, CopyOutcome::CopyError);
  EXPECT_EQ(ReadBytes(locked), "the user's own unit");
  // The later passes did not run; nothing half-written is left beside it.
  EXPECT_FALSE(FileExists(JoinPath(install_, L"QRLLib70.dpk")));
  // Files of the unit and design passes may or may not have been copied before the failure.
  // Another name, such as a leftover temporary file, fails the test.
  for (const auto& name : FileNames(install_))
    EXPECT_TRUE(name == L"XGRID.PAS" || name == L"XGRID.DCU" || name == L"XGRIDDSG.PAS" ||
                name == L"XFOODSG.DCU")
        << "unexpected file " << TextToUtf8(name);
  EXPECT_FALSE(WorkFolderLeft());
}

TEST_F(CopyStage, UnreadableArchive) {
  // A record claiming more data than there is.
  std::string bytes = ArchiveBytes({{kMarker, "marker"}, {L"XGrid.pas", "grid unit"}});
  // The last record still claims 9 bytes of data but has 6 left.
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(WriteBytes(package_, bytes));
  EXPECT_EQ(RunCopyStage(job_, package_), CopyOutcome::ArchiveError);
  // The first record is whole, yet not even the destination folder exists: the damage is found
  // before anything is created.
  EXPECT_FALSE(FolderExists(install_));
  EXPECT_FALSE(WorkFolderLeft());
  EXPECT_EQ(RunCopyStage(job_, root_ / L"missing.pkg"), CopyOutcome::ArchiveError);
}

TEST_F(CopyStage, NoDesignPackageInTheArchive) {
  auto files = Library();
  // The archive then has a runtime package but no design package, which is a normal end and not an
  // error.
  std::erase_if(files, [](const auto& f) { return f.first == L"QRLDsg70.dpk"; });
  WriteArchive(files);
  ASSERT_TRUE(ui::CreateFolderTree(install_));
  EXPECT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  EXPECT_FALSE(FileExists(JoinPath(install_, L"QRLDsg70.dpk")));
}

TEST_F(CopyStage, FileLabelIsShortenedToTheLabelWidth) {
  WriteArchive({{L"XGrid.pas", "grid unit"}});
  // At 10 units a character, a width of 200 holds 20 characters. The path's tail from Install Dir
  // on already has 25, so it must be shortened whatever the scratch folder is called.
  job_.callbacks.measure = [](std::wstring_view text) { return static_cast<int>(text.size()) * 10; };
  job_.callbacks.labelWidth = 200;
  ASSERT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_LE(shown_[0].size() * 10, 200u);
  EXPECT_NE(shown_[0].find(L"..."), std::wstring::npos);
  // The cut falls before the file name: the last 10 characters, the backslash and XGrid.pas, stay
  // readable.
  EXPECT_EQ(shown_[0].substr(shown_[0].size() - 10), L"\\XGrid.pas");
}

}  // namespace
}  // namespace qrl
