/*
 * Holds three instruction texts in Portuguese, put together from shared pieces when the program
 * starts, and picks and fills one of them. A caller turns the IDE version into a GuideText, gets
 * that text's lines by reference, and passes them to FillGuide, which returns a filled copy and
 * leaves the shared lines as they are.
 */
#include "core/manual_guide.h"

#include "core/text_functions.h"

namespace qrl {
namespace {

// Lines that break off mid-sentence end in one space, as the texts were typed.
// The three texts share their opening and their closing lines.
using Lines = std::vector<std::wstring>;

// The pieces must stand above the texts that join them: constants of one source file are
// initialized in the order they are written, and Join copies their lines at that moment.
const Lines kFindFiles{
    L"1. Como instalar a QRL Library",
    L"",
    L"1.1 Localize a pasta \"QRLComps\" na mesma pasta onde o Delphi foi instalado e procure por "
    L"estes dois ",
    L"arquivos: \"QRLLib[VERSAO]0.dpk\" e \"QRLDsg[VERSAO]0.dpk\".",
    L"",
};

// The last line stops in the middle of a sentence, so whatever is joined after it has to go on
// from there, as the lines starting with "depois" do.
const Lines kOpenInProjectManager{
    L"1.2 Encontrados estes arquivos abra um de cada vez na IDE do Delphi. Observe que ele "
    L"aparecer\u00e1 na ",
    L"janela \"Projetct Manager\" do lado direito da IDE do Delphi.",
    L"",
    L"1.3 D\u00ea um clique com o bot\u00e3o direito do mouse sobre o nome do arquivo "
    L"(QRLLib[VERSAO]0.dpk e ",
};

const Lines kLibraryPathHeading{
    L"",
    L"",
    L"2. Como adicionar o caminho da QRL Library",
    L"",
};

const Lines kToolsOptions{
    L"2.1 V\u00e1 no menu \u201cTools/Options\u201d.",
    L"",
};

Lines LibraryPathLines(const wchar_t* number) {
  return {
      std::wstring(number) + L" Inclua o caminho da QRL no item \u201cLibrary Path\u201d. Caso voc\u00ea "
          L"n\u00e3o tenha alterado, o caminho padr\u00e3o \u00e9 ",
      L"o seguinte:",
      L"",
      L"\u201c[CAMINHO]\"",
  };
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Lines kDelphi5To7 = Join({
    kFindFiles,
    {L"1.2 Encontrados estes arquivos, abra-os na IDE do Delphi e clique no bot\u00e3o \"Install\" "
     L"de cada um deles."},
    kLibraryPathHeading,
    {L"2.1 V\u00e1 no menu \u201cTools/Enviroment Options\u201d e clique na guia \u201cLibrary\u201d.", L""},
    LibraryPathLines(L"2.2"),
});

const Lines kDelphi2005To2010 = Join({
    kFindFiles,
    kOpenInProjectManager,
    {L"depois QRLDsg[VERSAO]0.dpk) e escolha a op\u00e7\u00e3o \"Install\"."},
    kLibraryPathHeading,
    kToolsOptions,
    {L"2.2 Na janela que se abrir selecione o item \"Library - Win32\".", L""},
    LibraryPathLines(L"2.3"),
});

const Lines kDelphiXE = Join({
    kFindFiles,
    kOpenInProjectManager,
    {L"depois ", L"QRLDsg[VERSAO]0.dpk) e escolha a op\u00e7\u00e3o \"Install\"."},
    kLibraryPathHeading,
    kToolsOptions,
    {L"2.2 Na janela que se abrir selecione o item \"Library\".", L""},
    LibraryPathLines(L"2.3"),
});

// GuideLines returns a reference, so even "no lines" needs an object that outlives the call.
const std::vector<std::wstring> kNone;

std::wstring ReplaceAll(const std::wstring& text, const std::wstring& from,
                        const std::wstring& to) {
  if (text.find(from) == std::wstring::npos || from == to) return text;
  return ReplaceSubText(text, from, to, 0);
}

}  // namespace

GuideText GuideTextFor(int version) {
  if (version <= 7) return GuideText::Delphi5To7;
  // Version 8 matches no range and gets None, as does everything above 16.
  if (version >= 9 && version <= 14) return GuideText::Delphi2005To2010;
  if (version == 15 || version == 16) return GuideText::DelphiXE;
  return GuideText::None;
}

const std::vector<std::wstring>& GuideLines(GuideText text) {
  switch (text) {
    case GuideText::Delphi5To7: return kDelphi5To7;
    case GuideText::Delphi2005To2010: return kDelphi2005To2010;
    case GuideText::DelphiXE: return kDelphiXE;
    case GuideText::None: break;
  }
  return kNone;
}

std::vector<std::wstring> FillGuide(const std::vector<std::wstring>& lines, int version,
                                    const std::wstring& installDir) {
  // No placeholder spans a line break, so line by line equals the whole text.
  std::vector<std::wstring> filled;
  filled.reserve(lines.size());
  // The version goes in first and the folder last, so a folder whose name contains "[VERSAO]" is
  // shown unchanged. With version 7, "QRLLib[VERSAO]0.dpk" becomes "QRLLib70.dpk".
  for (const auto& line : lines)
    filled.push_back(ReplaceAll(ReplaceAll(line, L"[VERSAO]", WideDecimal(version)),
                                L"[CAMINHO]", installDir));
  return filled;
}

}  // namespace qrl
