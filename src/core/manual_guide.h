// The instructions for finishing an installation by hand, one text per IDE
// generation, with the version and the folder filled in.
#pragma once

#include <string>
#include <vector>

namespace qrl {

enum class GuideText { None, Delphi5To7, Delphi2005To2010, DelphiXE };

// Up to 7: Delphi5To7; 9 to 14: Delphi2005To2010; 15 and 16: DelphiXE;
// anything else: None.
GuideText GuideTextFor(int version);

// The text's lines with their "[VERSAO]" and "[CAMINHO]" placeholders; None
// has no lines.
const std::vector<std::wstring>& GuideLines(GuideText text);

// Every "[VERSAO]" becomes the version in decimal, then every "[CAMINHO]"
// the installation folder (letter case counting), over the whole text.
std::vector<std::wstring> FillGuide(const std::vector<std::wstring>& lines, int version,
                                    const std::wstring& installDir);

}  // namespace qrl
