#include "core/path_shortening.h"

#include <gtest/gtest.h>

#include <string>

namespace qrl {
namespace {

// 7 pixels per character, like a narrow label font; widths below are given
// in characters * 7.
int Measure(std::wstring_view text) { return static_cast<int>(text.size()) * 7; }

constexpr int Chars(int n) { return n * 7; }

TEST(ShortenInstallPath, StepsOfTheDestinationLabel) {
  const std::wstring path = L"C:\\Vantora\\QRLComps\\Lib\\D7";  // 26 characters
  struct Case {
    int width;
    const wchar_t* expected;
  } cases[] = {
      {Chars(26), L"C:\\Vantora\\QRLComps\\Lib\\D7"},
      {Chars(25), L"C:\\...\\QRLComps\\Lib\\D7"},
      {Chars(21), L"C:\\...\\Lib\\D7"},  // one folder at a time
      {Chars(12), L"C:\\...\\D7"},
      {Chars(8), L"\\...\\D7"},  // then the drive goes
      {Chars(6), L"D7"},         // then the "..."
      {Chars(1), L"D7"},         // the last component always stays
      {0, L"D7"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenInstallPath(path, c.width, Measure), c.expected) << c.width;
}

TEST(ShortenInstallPath, PathsOfOtherShapes) {
  struct Case {
    const wchar_t* path;
    int width;
    const wchar_t* expected;
  } cases[] = {
      {L"C:\\D7", Chars(4), L"\\D7"},  // no folder to replace: the drive goes first
      {L"C:\\D7", Chars(2), L"D7"},
      {L"C:\\Arquivos\\B\\", Chars(10), L"C:\\...\\B\\"},  // a trailing separator stays with the last folder
      {L"C:\\A\\B\\", Chars(6), L"B\\"},
      {L"\\\\srv\\share\\x\\D7", Chars(15), L"\\...\\share\\x\\D7"},
      {L"\\\\srv\\share\\x\\D7", Chars(14), L"\\...\\x\\D7"},
      {L"C:/Arquivos/Programas/D7", Chars(13), L"C:\\...\\D7"},
      {L"D7", 0, L"D7"},
      {L"", 0, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenInstallPath(c.path, c.width, Measure), c.expected) << c.path;
}

TEST(ShortenInstallPath, UsesTheGivenMeasure) {
  // A font where "W" is wide: the same length may or may not fit.
  const TextMeasure wide = [](std::wstring_view t) {
    int w = 0;
    for (wchar_t ch : t) w += ch == L'W' ? 20 : 5;
    return w;
  };
  EXPECT_EQ(ShortenInstallPath(L"C:\\ab\\D7", 40, wide), L"C:\\ab\\D7");
  EXPECT_EQ(ShortenInstallPath(L"C:\\WW\\D7", 40, wide), L"\\...\\D7");
}

TEST(ShortenFilePath, KeepsRootAndNameWhileFoldersGiveWay) {
  const std::wstring path = L"C:\\QRL\\Source\\Units\\QzPanel.pas";  // 31 characters
  struct Case {
    int width;
    const wchar_t* expected;
  } cases[] = {
      {Chars(31), L"C:\\QRL\\Source\\Units\\QzPanel.pas"},
      {Chars(30), L"C:\\...\\Units\\QzPanel.pas"},  // "..." for "QRL" gains nothing
      {Chars(23), L"C:\\...\\QzPanel.pas"},
      {Chars(17), L"...\\QzPanel.pas"},
      {Chars(14), L"QzPanel.pas"},
      {Chars(11), L"QzPanel.pas"},
      {Chars(10), L"QzPanel..."},  // the name is cut at its end
      {Chars(4), L"Q..."},
      {Chars(2), L"..."},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenFilePath(path, c.width, Measure), c.expected) << c.width;
}

TEST(ShortenFilePath, NetworkAndRelativePaths) {
  const std::wstring unc = L"\\\\srv\\share\\Projetos\\Fontes\\Unit.pas";  // 36 characters
  EXPECT_EQ(ShortenFilePath(unc, Chars(31), Measure), L"\\\\srv\\share\\...\\Fontes\\Unit.pas");
  EXPECT_EQ(ShortenFilePath(unc, Chars(30), Measure), L"\\\\srv\\share\\...\\Unit.pas");
  EXPECT_EQ(ShortenFilePath(unc, Chars(23), Measure), L"...\\Unit.pas");
  const std::wstring relative = L"Projetos\\Fontes\\Comuns\\Unit.pas";  // 31 characters
  EXPECT_EQ(ShortenFilePath(relative, Chars(30), Measure), L"...\\Fontes\\Comuns\\Unit.pas");
  EXPECT_EQ(ShortenFilePath(relative, Chars(12), Measure), L"...\\Unit.pas");
}

}  // namespace
}  // namespace qrl
