/*
 * Writes a small INI file into a scratch folder and reads it back through IniFile, covering text,
 * numbers, booleans and lists of sections and keys. Most checks pass a default that differs from
 * the stored value, so it is visible whether the file or the default answered. The number parser
 * is also tested by itself at the limits of a 32-bit integer.
 */
#include "ui/ini_file.h"
#include "ui/string_list.h"

#include "win/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace qrl::ui {
namespace {

using ::qrl::testing::EntryCount;
using ::qrl::testing::ReadBytes;
using ::qrl::testing::ScratchFolder;
using ::qrl::testing::WriteBytes;

struct IniFixture : ::testing::Test {
  // Must come before path, which is built from it. Each test gets its own fixture object and so
  // writes the file anew.
  ScratchFolder dir;
  std::wstring path = dir / L"Instalar.inf";
  void SetUp() override {
    // Acc is written as single bytes, E7 for ç and E3 for ã, so reading has to convert it to wide
    // characters. Name has spaces around the equals sign and at the end that must be trimmed.
    WriteBytes(path,
                           "[SETUP]\r\nVersion=7\r\nName = QRL Library \r\nHex=$1F\r\nCHex=0x10\r\nNeg=-5\r\n"
                           "Bad=12a\r\nEmpty=\r\nTwo=2\r\nZero=0\r\nAcc=Instala\xE7\xE3o\r\n[COMPONENTS]\r\nSource=1\r\n");
  }
};

TEST_F(IniFixture, ReadsStringsWithDefaults) {
  IniFile ini(path);
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Name", L"x"), L"QRL Library");
  EXPECT_EQ(ini.ReadString(L"setup", L"version", L""), L"7");
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Acc", L""), L"Instala\u00E7\u00E3o");
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Missing", L"def"), L"def");
  EXPECT_EQ(ini.ReadString(L"NOPE", L"Version", L"def"), L"def");
  // A missing file is no error: reading simply yields the default.
  IniFile none(dir / L"missing.inf");
  EXPECT_EQ(none.ReadString(L"SETUP", L"Version", L"def"), L"def");
}

TEST_F(IniFixture, ReadsIntegersAndBooleans) {
  IniFile ini(path);
  struct Case {
    const wchar_t* ident;
    int expected;
  };
  // 99 is the default passed in. Text that is not wholly a number gives the default, so 12a does
  // not become 12.
  const Case cases[] = {{L"Version", 7}, {L"Hex", 31}, {L"CHex", 16}, {L"Neg", -5},
                        {L"Bad", 99},    {L"Empty", 99}, {L"Missing", 99}, {L"Name", 99}};
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger(L"SETUP", c.ident, 99), c.expected) << c.ident;
  EXPECT_TRUE(ini.ReadBool(L"SETUP", L"Two", false));
  EXPECT_FALSE(ini.ReadBool(L"SETUP", L"Zero", true));
  // Asked with both defaults, since one alone could match a fixed answer.
  EXPECT_TRUE(ini.ReadBool(L"SETUP", L"Missing", true));
  EXPECT_FALSE(ini.ReadBool(L"SETUP", L"Missing", false));
  EXPECT_TRUE(ini.ReadBool(L"COMPONENTS", L"Source", false));
}

TEST_F(IniFixture, ListsSectionsAndKeys) {
  IniFile ini(path);
  StringList keys;
  ini.ReadSection(L"COMPONENTS", keys);
  EXPECT_EQ(keys.Strings(), std::vector<std::wstring>{L"Source"});
  StringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections.Strings(), (std::vector<std::wstring>{L"SETUP", L"COMPONENTS"}));
  EXPECT_TRUE(ini.SectionExists(L"components"));
  EXPECT_FALSE(ini.SectionExists(L"FILES"));
  // A key without a value still exists, although ReadInteger treats it like a missing one.
  EXPECT_TRUE(ini.ValueExists(L"SETUP", L"Empty"));
  EXPECT_FALSE(ini.ValueExists(L"SETUP", L"Nothing"));
}

TEST_F(IniFixture, RelativeNameIsTakenFromTheCurrentFolder) {
  wchar_t saved[MAX_PATH];
  ::GetCurrentDirectoryW(MAX_PATH, saved);
  ASSERT_TRUE(::SetCurrentDirectoryW(dir.path().c_str()));
  IniFile ini(L"Instalar.inf");
  // Read while the scratch folder is current. The old folder is restored before the checks, so a
  // failed one cannot leave the process in the scratch folder.
  std::wstring version = ini.ReadString(L"SETUP", L"Version", L"");
  ::SetCurrentDirectoryW(saved);
  EXPECT_EQ(version, L"7");
  EXPECT_EQ(ini.GetFileName(), path);
}

TEST(IniInteger, ParsesDecimalAndHexLimits) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int value;
  };
  // Decimal numbers must fit the signed range, so 2147483648 fails by one. Hexadecimal may use all
  // 32 bits, so $FFFFFFFF is accepted and becomes -1. A sign or prefix without digits is rejected,
  // and value is not compared when ok is false.
  const Case cases[] = {{L"2147483647", true, 2147483647}, {L"-2147483648", true, INT32_MIN},
                        {L"2147483648", false, 0},         {L"$FFFFFFFF", true, -1},
                        {L"0x100000000", false, 0},        {L"-", false, 0},
                        {L"$", false, 0},                  {L"+8", true, 8}};
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(ParseIniInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace qrl::ui
