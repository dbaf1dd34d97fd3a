// The three installation stage forms as their form files make them: what
// their creation and show handlers leave, the guide chosen per version, and
// the copy stage's per-file work with its progress and file label.
#include <gtest/gtest.h>

#include <memory>

#include "core/encoding.h"
#include "core/line_breaks.h"
#include "core/manual_guide.h"
#include "engine/frm_config.h"
#include "engine/frm_copiar.h"
#include "engine/frm_inst_manual.h"
#include "session/setup_state.h"
#include "win/support/scratch_folder.h"
#include "win/ui/test_support.h"
#include "ui/application.h"
#include "ui/gdi/text_measure.h"
#include "ui/gdi/font.h"

namespace qrl {
namespace {

using testing::FileExists;
using testing::ScratchFolder;
using testing::WriteBytes;

// The wizard's values for one test, put back afterwards.
class StateScope {
 public:
  // A full copy, since the tests write straight into the object that GetSetupState() returns.
  // Declare the scope first in a test: locals go in reverse order, so the forms made after it are
  // destroyed before the old values return.
  StateScope() : saved_(GetSetupState()) {}
  ~StateScope() {
    GetSetupState() = saved_;
    // The check source is set apart from SetupState, so restoring the state would not undo it;
    // without this the lambda of one test would still answer in the next.
    SetComponentCheckSource(nullptr);
  }

 private:
  SetupState saved_;
};

template <class F>
std::unique_ptr<F> Create() {
  // The application is passed to the form's constructor, but the unique_ptr still destroys the
  // form at the end of the test.
  return std::make_unique<F>(&ui::GetApplication());
}

// No form is shown here, so what is checked comes from the form files and creation alone. Nothing
// writes the setup state either, hence no StateScope.
TEST(StageForms, CreationLeavesMarksAndFileLabelEmptyAndTheStageUnarmed) {
  auto copiar = Create<TFrmCopiar>();
  EXPECT_EQ(copiar->Caption(), L"Copiando Arquivos");
  EXPECT_EQ(copiar->LabArquivo->Caption(), L"");
  EXPECT_EQ(copiar->NGauge1->Position(), 0);
  EXPECT_FALSE(copiar->Timer1->Enabled());
  EXPECT_EQ(copiar->Timer1->Interval(), 500u);
  EXPECT_FALSE(copiar->BtnVoltar->Enabled());
  EXPECT_FALSE(copiar->BtnAvancar->Enabled());
  EXPECT_TRUE(copiar->BtnCancelar->Enabled());
  EXPECT_EQ(copiar->ClientRect().right, 580);
  EXPECT_EQ(copiar->ClientRect().bottom, 400);

  auto config = Create<TFrmConfig>();
  EXPECT_EQ(config->Caption(), L"Configurando a Instalação");
  for (ui::Label* mark : {config->LabStep1, config->LabStep2, config->LabStep3}) {
    EXPECT_EQ(mark->Caption(), L"");
    EXPECT_EQ(mark->GetFont().GetColor(), Color(43520));
    // The style is a set of bits, so the mask tests bold whatever other styles the font has.
    EXPECT_TRUE(mark->GetFont().GetStyle() & ui::fsBold);
  }
  // Only the first step's line is bold before the stage runs.
  EXPECT_TRUE(config->Label1->GetFont().GetStyle() & ui::fsBold);
  EXPECT_FALSE(config->Label2->GetFont().GetStyle() & ui::fsBold);
  EXPECT_FALSE(config->Label3->GetFont().GetStyle() & ui::fsBold);
  for (ui::Button* b : {config->BtnVoltar, config->BtnAvancar, config->BtnCancelar}) EXPECT_FALSE(b->Enabled());
  EXPECT_FALSE(config->Timer1->Enabled());
  // The registry managers' places as the form file sets them.
  EXPECT_EQ(config->RegMan->GetRootKey(), TQzRootKeys::HKeyCurrentUser);
  EXPECT_EQ(config->RegManEnv->GetRootKey(), TQzRootKeys::HKeyCurrentUser);
  EXPECT_EQ(config->RegManCodGear->GetRootKey(), TQzRootKeys::HKeyLocalMachine);
  EXPECT_EQ(config->RegManCodGear->GetKey(),
            L"\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment");
  for (TQzRegManager* m : {config->RegManCG_12, config->RegMan_Embarcadero}) {
    EXPECT_EQ(m->GetRootKey(), TQzRootKeys::HKeyLocalMachine);
    EXPECT_EQ(m->GetKey(), L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
  }

  auto guide = Create<TFrmInstManual>();
  EXPECT_EQ(guide->Caption(), L"Instalação Manual");
  // All three start hidden; showing the form is what brings out the one for the version, as
  // GuideForVersion checks below.
  for (ui::Memo* memo : {guide->Mem5a7, guide->Mem2005a2010, guide->MemXE}) EXPECT_FALSE(memo->Visible());
  EXPECT_EQ(guide->BtnAvancar->Caption(), L"&Finalizar");
  EXPECT_EQ(guide->BtnAvancar->GetModalResult(), ui::mrOk);
  EXPECT_FALSE(guide->BtnCancelar->Enabled());
}

// The guide's three texts reach their multi-line edits with CR LF line ends
// only: Windows' edit control shows any other line end as nothing.
TEST(StageForms, EveryManualGuideBreaksItsLinesWithCrLf) {
  StateScope scope;
  // One version for each text: 7 shows the Delphi 5 to 7 guide, 14 the 2005 to 2010 one and 16 the
  // XE one, so each is checked once filled in and twice as it was made.
  for (int version : {7, 14, 16}) {
    SCOPED_TRACE(version);
    // Version and folder must be set before Show(), which fills them into the chosen memo.
    GetSetupState().IdeVersion = static_cast<std::uint8_t>(version);
    GetSetupState().InstallDir = L"C:\\Vantora\\QRLComps\\D" + std::to_wstring(version);
    auto guide = Create<TFrmInstManual>();
    guide->Show();
    const auto edits = ui::test::MultiLineEdits(guide->Handle());
    // Three edits are expected although one memo at most is visible: the hidden ones are checked
    // too. A wrong count stops the test, as the loop below would pass on an empty list.
    ASSERT_EQ(edits.size(), 3u);
    for (const auto& edit : edits) {
      // The first 60 characters tell which guide failed; a shorter text is taken whole.
      SCOPED_TRACE(TextToUtf8(edit.text.substr(0, 60)));
      EXPECT_FALSE(HasBareLineBreak(edit.text));
    }
    guide->Hide();
  }
}

// The header band and the button bar are the form file's components of
// those names, whichever stage form reads them.
void ExpectSharedFieldsBound(StageForm& form) {
  SCOPED_TRACE(TextToUtf8(form.ClassName()));
  const struct {
    ui::Component* field;
    const wchar_t* name;
  } fields[] = {{form.PanCopiar, L"PanCopiar"}, {form.PanBtn, L"PanBtn"},         {form.LabInfo, L"LabInfo"},
                {form.LabAviso, L"LabAviso"},   {form.ImgLogo, L"ImgLogo"},       {form.Label4, L"Label4"},
                {form.BtnVoltar, L"BtnVoltar"}, {form.BtnAvancar, L"BtnAvancar"}, {form.BtnCancelar, L"BtnCancelar"}};
  for (const auto& f : fields) {
    // ASSERT_NE returns from this helper, not from the calling test, which goes on to its next
    // form. It also keeps a null field from being dereferenced in the parent checks below.
    ASSERT_NE(f.field, nullptr) << TextToUtf8(f.name);
    EXPECT_EQ(f.field, form.FindComponent(f.name)) << TextToUtf8(f.name);
  }
  // The buttons sit on the bar, the title and its notes on the band's panel.
  for (ui::Control* button : {static_cast<ui::Control*>(form.BtnVoltar), static_cast<ui::Control*>(form.BtnAvancar),
                              static_cast<ui::Control*>(form.BtnCancelar)})
    EXPECT_EQ(button->Parent(), form.PanBtn);
  EXPECT_EQ(form.Label4->Parent(), form.PanCopiar);
}

TEST(StageForms, EachBindsTheSharedHeaderAndButtonBar) {
  auto copiar = Create<TFrmCopiar>();
  ExpectSharedFieldsBound(*copiar);
  auto config = Create<TFrmConfig>();
  ExpectSharedFieldsBound(*config);
  auto guide = Create<TFrmInstManual>();
  ExpectSharedFieldsBound(*guide);
}

TEST(StageForms, ShowingTheCopyStageArmsItsTimerAndClearsAnEarlierCancel) {
  auto copiar = Create<TFrmCopiar>();
  // Set before Show() so that the check afterwards proves the show handler cleared it; a new
  // form's own value would prove nothing.
  copiar->CopyCancelled = true;
  copiar->Show();
  EXPECT_TRUE(copiar->Timer1->Enabled());
  EXPECT_FALSE(copiar->CopyCancelled);
  // Stopped at once, so that no tick can start the copying itself.
  copiar->Timer1->SetEnabled(false);
  copiar->Hide();
}

// Each memo's text as the form file holds it is the guide's text for its
// generation; the one shown gets the version and the folder.
struct GuideCase {
  int version;
  // The one memo expected to show; None means that all three must stay hidden.
  GuideText text;
};

class GuideForVersion : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuideForVersion, ShowsOnlyItsMemoFilledInAndPlacedOverTheWholeArea) {
  StateScope scope;
  const GuideCase c = GetParam();
  SetupState& state = GetSetupState();
  state.IdeVersion = static_cast<std::uint8_t>(c.version);
  // A folder holding the version placeholder is shown as it is.
  state.InstallDir = L"C:\\Libs\\[VERSAO]\\QRL";
  auto guide = Create<TFrmInstManual>();
  // Checked between creation and Show(): the texts must still hold their placeholders here, which
  // proves that the filling in happens on showing.
  ASSERT_EQ(guide->Mem5a7->Lines().Strings(), GuideLines(GuideText::Delphi5To7));
  ASSERT_EQ(guide->Mem2005a2010->Lines().Strings(), GuideLines(GuideText::Delphi2005To2010));
  ASSERT_EQ(guide->MemXE->Lines().Strings(), GuideLines(GuideText::DelphiXE));
  guide->Show();
  const struct {
    ui::Memo* memo;
    GuideText text;
  } memos[] = {{guide->Mem5a7, GuideText::Delphi5To7},
               {guide->Mem2005a2010, GuideText::Delphi2005To2010},
               {guide->MemXE, GuideText::DelphiXE}};
  for (const auto& m : memos) {
    SCOPED_TRACE(static_cast<int>(m.text));
    // For version 8 the expected text is None, so all three memos take this branch and must be
    // hidden and unfilled.
    if (m.text != c.text) {
      EXPECT_FALSE(m.memo->Visible());
      EXPECT_EQ(m.memo->Lines().Strings(), GuideLines(m.text));
      continue;
    }
    EXPECT_TRUE(m.memo->Visible());
    EXPECT_EQ(m.memo->Left(), 30);
    EXPECT_EQ(m.memo->Top(), 60);
    EXPECT_EQ(m.memo->Width(), 528);
    EXPECT_EQ(m.memo->Height(), 221);
    const std::vector<std::wstring> lines = m.memo->Lines().Strings();
    const std::wstring v = std::to_wstring(c.version);
    // The package names carry the version followed by a zero: 7 gives QRLLib70.dpk, 14 gives
    // QRLLib140.dpk.
    EXPECT_EQ(lines[3], L"arquivos: \"QRLLib" + v + L"0.dpk\" e \"QRLDsg" + v + L"0.dpk\".");
    // The folder's own [VERSAO] must survive. If the version were replaced after the folder went
    // in, version 7 would show C:\Libs\7\QRL. The line opens with a curly quote and closes with a
    // straight one, and the comparison is exact.
    EXPECT_EQ(lines.back(), L"\u201c" L"C:\\Libs\\[VERSAO]\\QRL\"");
  }
  guide->Hide();
}

// The values sit on both sides of each change of text: 7 and 9 around 8, which has no guide, and
// 14 next to 15. The version makes each case name unique, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Versions, GuideForVersion,
                         ::testing::Values(GuideCase{3, GuideText::Delphi5To7}, GuideCase{7, GuideText::Delphi5To7},
                                           GuideCase{9, GuideText::Delphi2005To2010},
                                           GuideCase{14, GuideText::Delphi2005To2010},
                                           GuideCase{15, GuideText::DelphiXE}, GuideCase{16, GuideText::DelphiXE},
                                           GuideCase{8, GuideText::None}),
                         [](const auto& info) { return "Delphi" + std::to_string(info.param.version); });

TEST(CopyStageForm, CopiesCheckedAndDesignUnitsAdvancingForEveryFileAndShowsTheShortenedPath) {
  StateScope scope;
  ScratchFolder source;
  ScratchFolder dest;
  SetupState& state = GetSetupState();
  state.IdeVersion = 14;
  state.UnitFiles = std::vector<std::wstring>{L"XChosen", L"XLeftOut"};
  // The entry is the unit's index in UnitFiles: 0, XChosen, is checked; 1, XLeftOut, is not.
  SetComponentCheckSource([](int entry) { return entry == 0; });
  // Each file stands for one rule: XChosen is copied with both its extensions, XLeftOut is listed
  // but unchecked, XOtherDsg is copied as a design unit though not listed, and XStray is neither
  // listed nor a design unit.
  for (const wchar_t* name : {L"XChosen.pas", L"XChosen.dcr", L"XLeftOut.pas", L"XOtherDsg.pas", L"XStray.pas"})
    ASSERT_TRUE(WriteBytes(source / name, "unit"));
  // Deep enough that the whole path does not fit the label.
  const std::wstring target = dest / L"uma pasta com um nome bem comprido\\outra pasta de nome longo\\QRLComps";

  auto copiar = Create<TFrmCopiar>();
  // The test has not made the target's nested folders, so the copy must create them.
  ASSERT_TRUE(copiar->CopyFilesByMask(source.path(), target, L"X*.*"));
  for (const wchar_t* name : {L"XChosen.pas", L"XChosen.dcr", L"XOtherDsg.pas"})
    EXPECT_TRUE(FileExists(target + L"\\" + name)) << name;
  for (const wchar_t* name : {L"XLeftOut.pas", L"XStray.pas"}) EXPECT_FALSE(FileExists(target + L"\\" + name)) << name;
  // Skipped files advance the bar as well: three copied and two left out make 5.
  EXPECT_EQ(copiar->NGauge1->Position(), 5);

  const std::wstring shown = copiar->LabArquivo->Caption();
  // Measured with the label's own font, since the width of a text depends on it.
  EXPECT_LE(ui::FontTextMeasure(copiar->LabArquivo->GetFont())(shown), 364);
  EXPECT_NE(shown.find(L"..."), std::wstring::npos) << shown;
  // The last file copied, in the order the folder lists them.
  bool endsInCopiedFile = false;
  // Shortening must keep the last folder and the file name whole, with something before them. Any
  // of the three copied files is accepted, because the listing order belongs to the file system.
  for (const std::wstring name : {L"QRLComps\\XChosen.pas", L"QRLComps\\XChosen.dcr", L"QRLComps\\XOtherDsg.pas"})
    endsInCopiedFile = endsInCopiedFile || (shown.size() > name.size() && shown.ends_with(name));
  EXPECT_TRUE(endsInCopiedFile) << TextToUtf8(shown);
}

TEST(CopyStageForm, ACancelStopsBeforeTheNextFile) {
  StateScope scope;
  ScratchFolder source;
  ScratchFolder dest;
  GetSetupState().IdeVersion = 14;
  // A design unit is copied without being listed or checked, so this test needs neither UnitFiles
  // nor a check source.
  ASSERT_TRUE(WriteBytes(source / L"XOneDsg.pas", "unit"));
  auto copiar = Create<TFrmCopiar>();
  // The form is not shown, as showing it would clear this flag.
  copiar->CopyCancelled = true;
  // Both folders are passed with their trailing backslash here, whereas CopyFilesByMask above
  // takes them without.
  EXPECT_FALSE(copiar->CopyComponentFile(source.path() + L"\\", dest.path() + L"\\", L"XOneDsg.pas"));
  EXPECT_FALSE(FileExists(dest / L"XOneDsg.pas"));
  // The same call with the flag cleared now succeeds, so the refusal came from the cancel and not
  // from the file or the folders.
  copiar->CopyCancelled = false;
  EXPECT_TRUE(copiar->CopyComponentFile(source.path() + L"\\", dest.path() + L"\\", L"XOneDsg.pas"));
  EXPECT_TRUE(FileExists(dest / L"XOneDsg.pas"));
}

}  // namespace
}  // namespace qrl
