/*
 * Checks the manual installation guide in its three steps: GuideTextFor picks a text by version
 * number, GuideLines returns its lines with placeholders, and FillGuide puts the version and the
 * folder in their place. The Delphi2005To2010 text is compared in full, filled in for version 14.
 * The other two are checked partly by comparison with it, so an edit to that text can break their
 * tests as well.
 */
#include "core/manual_guide.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// The cases sit at the edges of the ranges: 7 is the last with the oldest text, 9 the first with
// the next one, 15 and 16 share the XE text, and 8 and 17 have none.
TEST(ManualGuide, TextChosenByVersion) {
  struct Case {
    int version;
    GuideText text;
  };
  const Case cases[] = {
      {3, GuideText::Delphi5To7},        {7, GuideText::Delphi5To7},
      {8, GuideText::None},              {9, GuideText::Delphi2005To2010},
      {13, GuideText::Delphi2005To2010}, {14, GuideText::Delphi2005To2010},
      {15, GuideText::DelphiXE},         {16, GuideText::DelphiXE},
      {17, GuideText::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(GuideTextFor(c.version), c.text);
  }
  // The counts include the empty lines; the tests below pick lines out of these texts by position.
  EXPECT_EQ(GuideLines(GuideText::Delphi5To7).size(), 16u);
  EXPECT_EQ(GuideLines(GuideText::Delphi2005To2010).size(), 22u);
  EXPECT_EQ(GuideLines(GuideText::DelphiXE).size(), 23u);
  EXPECT_TRUE(GuideLines(GuideText::None).empty());
}

TEST(ManualGuide, Version14FilledIn) {
  const auto lines = FillGuide(GuideLines(GuideTextFor(14)), 14, L"C:\\Vantora\\QRLComps\\D14");
  const std::vector<std::wstring> expected{
      L"1. Como instalar a QRL Library",
      L"",
      L"1.1 Localize a pasta \"QRLComps\" na mesma pasta onde o Delphi foi instalado e procure "
      L"por estes dois ",
      L"arquivos: \"QRLLib140.dpk\" e \"QRLDsg140.dpk\".",
      L"",
      L"1.2 Encontrados estes arquivos abra um de cada vez na IDE do Delphi. Observe que ele "
      L"aparecer\u00e1 na ",
      L"janela \"Projetct Manager\" do lado direito da IDE do Delphi.",
      L"",
      L"1.3 D\u00ea um clique com o bot\u00e3o direito do mouse sobre o nome do arquivo "
      L"(QRLLib140.dpk e ",
      L"depois QRLDsg140.dpk) e escolha a op\u00e7\u00e3o \"Install\".",
      L"",
      L"",
      L"2. Como adicionar o caminho da QRL Library",
      L"",
      L"2.1 V\u00e1 no menu \u201cTools/Options\u201d.",
      L"",
      L"2.2 Na janela que se abrir selecione o item \"Library - Win32\".",
      L"",
      L"2.3 Inclua o caminho da QRL no item \u201cLibrary Path\u201d. Caso voc\u00ea n\u00e3o "
      L"tenha alterado, o caminho padr\u00e3o \u00e9 ",
      L"o seguinte:",
      L"",
      L"\u201c" L"C:\\Vantora\\QRLComps\\D14\"",
  };
  // A wrong count stops the test here, before the loop could index past the end of lines.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST(ManualGuide, XETextDiffersInTwoPlaces) {
  const auto& mid = GuideLines(GuideText::Delphi2005To2010);
  const auto& xe = GuideLines(GuideText::DelphiXE);
  std::vector<std::wstring> expected(mid.begin(), mid.begin() + 9);
  expected.push_back(L"depois ");
  expected.push_back(L"QRLDsg[VERSAO]0.dpk) e escolha a op\u00e7\u00e3o \"Install\".");
  expected.insert(expected.end(), mid.begin() + 10, mid.end());
  // The split moves the rest down by one: step 2.2 is at 16 in the middle text and at 17 here, so
  // this line must be set after the insert.
  expected[17] = L"2.2 Na janela que se abrir selecione o item \"Library\".";
  EXPECT_EQ(xe, expected);
  const auto filled = FillGuide(xe, 15, L"D:\\QRL");
  EXPECT_EQ(filled[10], L"QRLDsg150.dpk) e escolha a op\u00e7\u00e3o \"Install\".");
  EXPECT_EQ(filled[17], L"2.2 Na janela que se abrir selecione o item \"Library\".");
}

TEST(ManualGuide, Delphi5To7Text) {
  const auto& old = GuideLines(GuideText::Delphi5To7);
  const auto& mid = GuideLines(GuideText::Delphi2005To2010);
  EXPECT_EQ(std::vector<std::wstring>(old.begin(), old.begin() + 5),
            std::vector<std::wstring>(mid.begin(), mid.begin() + 5));
  EXPECT_EQ(old[5], L"1.2 Encontrados estes arquivos, abra-os na IDE do Delphi e clique no "
                    L"bot\u00e3o \"Install\" de cada um deles.");
  EXPECT_EQ(old[10], L"2.1 V\u00e1 no menu \u201cTools/Enviroment Options\u201d e clique na "
                     L"guia \u201cLibrary\u201d.");
  EXPECT_EQ(old[12], L"2.2 Inclua o caminho da QRL no item \u201cLibrary Path\u201d. Caso "
                     L"voc\u00ea n\u00e3o tenha alterado, o caminho padr\u00e3o \u00e9 ");
  EXPECT_EQ(old[15], L"\u201c[CAMINHO]\"");
  // The text supplies the 0 after the version itself, so 7 gives QRLLib70 as 14 gives QRLLib140.
  const auto filled = FillGuide(old, 7, L"C:\\D7\\QRLComps");
  EXPECT_EQ(filled[3], L"arquivos: \"QRLLib70.dpk\" e \"QRLDsg70.dpk\".");
  EXPECT_EQ(filled[15], L"\u201c" L"C:\\D7\\QRLComps\"");
}

// The folder goes in last and is not scanned again, so [VERSAO] and [CAMINHO] inside a folder name
// survive. Both [CAMINHO] marks of the line are filled, while [versao] stays because letter case
// counts.
TEST(ManualGuide, VersionIsFilledBeforeTheFolder) {
  const auto lines = FillGuide({L"QRLLib[VERSAO]0 [CAMINHO] [versao] [CAMINHO]"}, 9,
                               L"C:\\[VERSAO]\\[CAMINHO]");
  EXPECT_EQ(lines, std::vector<std::wstring>{
                       L"QRLLib90 C:\\[VERSAO]\\[CAMINHO] [versao] C:\\[VERSAO]\\[CAMINHO]"});
}

}  // namespace
}  // namespace qrl
