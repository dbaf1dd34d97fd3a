/*
 * Checks how the bytes of a setup descriptor become a SetupDescriptor and when the result counts
 * as damaged. Most tests build a small profile text, pass it to ReadSetupDescriptor, then look at
 * the three parallel lists and at IsDescriptorDamaged. The ProfileReader tests hold the rules for
 * sections, keys, quotes and numbers apart from any descriptor. The last two tests cover how the
 * bytes are decoded before anything is read from them.
 */
#include "core/descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/profile_reader.h"
#include "core/text_functions.h"
#include "payload_fixtures.h"

namespace qrl {
namespace {

using List = std::vector<std::wstring>;
using testing::NumberedList;

TEST(Descriptor, SampleBuildReadsVersion14AndOneComponent) {
  const std::string bytes = testing::SampleDescriptor();
  // A fixture of another size stops the test here, before its fields are compared.
  ASSERT_EQ(bytes.size(), 152u);
  const SetupDescriptor d = ReadSetupDescriptor(bytes);
  EXPECT_EQ(d.ideVersion, 14);
  EXPECT_EQ(d.packageName, L"Personalizado");
  EXPECT_EQ(d.count, 1);
  EXPECT_TRUE(d.hasSources);
  EXPECT_EQ(d.unitFiles, List{L"XDemoGrd"});
  EXPECT_EQ(d.componentNames, List{L"TXDemoGrdView"});
  EXPECT_EQ(d.paletteNames, List{L"Add"});
  EXPECT_FALSE(IsDescriptorDamaged(d));
}

// The version is a valid 14, so damage reported for a text built here comes from the component
// lines. That section is left open at the end for the caller's keys.
std::string Components(const std::string& lines) {
  return "[SETUP]\r\nVersion=14\r\n[COMPONENTS]\r\n" + lines;
}

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Count sets the length of all three lists: surplus tokens are dropped and missing ones become
// empty strings. With Count=2, "XA;" gives XA and an empty entry and is not damaged. A count that
// is zero, negative, absent or unreadable gives empty lists and a damaged descriptor.
TEST(Descriptor, CountDecidesTheNumberOfEntries) {
  struct Case {
    const char* what;
    std::string text;
    List files, names, palettes;
    bool damaged;
  } cases[] = {
      {"one token, Count 2", Components("Count=2\r\nFiles=XA;\r\nNames=TXA;\r\nPalletes=Std;\r\n"),
       {L"XA", L""}, {L"TXA", L""}, {L"Std", L""}, false},
      {"Count 0", Components("Count=0\r\nFiles=XA;\r\nNames=TXA;\r\n"), {}, {}, {}, true},
      {"Count missing", Components("Files=XA;\r\nNames=TXA;\r\n"), {}, {}, {}, true},
      {"Count negative", Components("Count=-3\r\nFiles=XA;\r\nNames=TXA;\r\n"), {}, {}, {}, true},
      {"Count not a number", Components("Count=two\r\nFiles=XA;\r\nNames=TXA;\r\n"), {}, {}, {}, true},
      {"values missing", Components("Count=2\r\n"), {L"", L""}, {L"", L""}, {L"", L""}, false},
      {"fewer than the tokens", Components("Count=1\r\nFiles=XA;XB;\r\nNames=TXA;TXB;\r\n"),
       {L"XA"}, {L"TXA"}, {L""}, false},
      {"untrimmed tokens, no final ;", Components("Count=3\r\nFiles=XA; XB ;;XC\r\nNames=a;b;c;\r\n"),
       {L"XA", L" XB ", L""}, {L"a", L"b", L"c"}, {L"", L"", L""}, false},
      {"hexadecimal Count", Components("Count=$2\r\nFiles=A;B;\r\nNames=C;D;\r\n"),
       {L"A", L"B"}, {L"C", L"D"}, {L"", L""}, false},
  };
  // In the untrimmed case, "XA; XB ;;XC" has an empty third token, so Count=3 ends on that empty
  // entry and XC, the fourth, is dropped.
  for (const auto& c : cases) {
    const SetupDescriptor d = ReadSetupDescriptor(c.text);
    EXPECT_EQ(d.unitFiles, c.files) << c.what;
    EXPECT_EQ(d.componentNames, c.names) << c.what;
    EXPECT_EQ(d.paletteNames, c.palettes) << c.what;
    EXPECT_EQ(IsDescriptorDamaged(d), c.damaged) << c.what;
  }
}

TEST(Descriptor, ListsMatchGetTokenForEveryIndex) {
  for (std::wstring value : {L"A;B;", L"A;;C", L"", L";", L"x", L" a ; b ;;"}) {
    // Counts both below and above the number of tokens, so cutting and padding are each compared
    // with GetToken.
    for (int count : {1, 2, 3, 5, 8}) {
      const List list = ReadDescriptorList(value, count);
      ASSERT_EQ(list.size(), static_cast<size_t>(count));
      // GetToken numbers its tokens from 1 and the list from 0, hence the i - 1.
      for (int i = 1; i <= count; ++i)
        EXPECT_EQ(list[i - 1], GetToken(value, L';', i)) << i;
    }
  }
}

TEST(Descriptor, ValuesOfAnyLengthAreReadWhole) {
  // 320 components: Files of 3,199 characters, far past a 2,048-character
  // profile buffer.
  const std::string files = NumberedList(320);
  // Each name such as XUnit0001 has 9 characters: 320 * 9 plus 319 separators is 3,199, so the
  // generated list has no final semicolon.
  ASSERT_EQ(files.size(), 3199u);
  const SetupDescriptor d = ReadSetupDescriptor(
      Components("Count=320\r\nFiles=" + files + "\r\nNames=" + NumberedList(320, "TXComp") +
                 ";\r\nPalletes=\"" + NumberedList(320, "Pal") + ";\"\r\nSource=1\r\n"));
  ASSERT_EQ(d.unitFiles.size(), 320u);
  // Each entry takes ten characters with its separator, so entry 205 starts at offset 2,040 and
  // its last digit is character 2,049. A value cut at 2,048 characters would lose that digit.
  EXPECT_EQ(d.unitFiles[204], L"XUnit0205");
  EXPECT_EQ(d.unitFiles.back(), L"XUnit0320");
  ASSERT_EQ(d.componentNames.size(), 320u);
  EXPECT_EQ(d.componentNames.back(), L"TXComp0320");
  // Quoted: the quotes are removed at both ends however long the value.
  EXPECT_EQ(d.paletteNames.front(), L"Pal0001");
  EXPECT_EQ(d.paletteNames.back(), L"Pal0320");
  EXPECT_TRUE(d.hasSources);  // the key after the long values is still found
  EXPECT_FALSE(IsDescriptorDamaged(d));
}

// A final semicolon closes the last entry and opens no new one, so "A;B" and "A;B;" both count 2,
// while ";;" counts two empty entries.
TEST(Descriptor, WrittenSizesCountTheEntriesEachValueNames) {
  const struct {
    const wchar_t* value;
    int entries;
  } cases[] = {
      {L"", 0}, {L";", 1}, {L"A", 1}, {L"A;", 1}, {L"A;B", 2}, {L"A;B;", 2}, {L";;", 2}, {L"A;;C;", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(DescriptorListEntries(c.value), c.entries) << TextToUtf8(c.value);
  // What the values name, whatever Count makes of the lists.
  const SetupDescriptor d = ReadSetupDescriptor(Components("Count=1\r\nFiles=XA;XB;\r\nPalletes=Std\r\n"));
  // Count=1 cuts the list to XA, yet the written size stays 2. The absent Names value counts 0,
  // and Std counts 1 without a semicolon.
  EXPECT_EQ(d.unitFiles, List{L"XA"});
  EXPECT_EQ(d.written.files, 2);
  EXPECT_EQ(d.written.names, 0);
  EXPECT_EQ(d.written.palettes, 1);
}

TEST(Descriptor, HugeCountAddsEmptyEntriesOnlyUpToACap) {
  const struct {
    const char* what;
    std::string files;
    // The length expected of all three lists, not only of Files.
    size_t entries;
  } cases[] = {
      // Past every token only empty entries follow: a hostile Count cannot
      // exhaust memory.
      {"two tokens", "XA;XB;", static_cast<size_t>(kMinDescriptorListCap)},
      // More tokens than the floor: none of them is lost.
      {"3,000 tokens", NumberedList(3000), 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SetupDescriptor d =
        ReadSetupDescriptor(Components("Count=2000000000\r\nFiles=" + c.files + "\r\nNames=N;\r\n"));
    // Only the lists are capped; the count itself is kept as written.
    EXPECT_EQ(d.count, 2000000000);
    ASSERT_EQ(d.unitFiles.size(), c.entries);
    // Names holds one token but is as long as Files, so an index valid in one list is valid in the
    // others.
    EXPECT_EQ(d.componentNames.size(), c.entries);
    EXPECT_EQ(d.paletteNames.size(), c.entries);
    EXPECT_EQ(d.componentNames[0], L"N");
    EXPECT_EQ(d.componentNames[1], L"");
    EXPECT_EQ(d.unitFiles.back(), c.entries == 3000 ? L"XUnit3000" : L"");
  }
  // Below the cap, Count decides alone.
  EXPECT_EQ(ReadSetupDescriptor(Components("Count=2048\r\nFiles=XA;\r\n")).unitFiles.size(), 2048u);
}

// The limit of 65,536 applies to what each value names, not to Count: 65,537 names are refused
// even where Count=2 would have kept only two of them. One value past the limit empties all three
// lists.
TEST(Descriptor, AValueNamingMoreEntriesThanAnyLibraryMakesItDamaged) {
  const struct {
    const char* what;
    std::string lines;
    size_t entries;
  } cases[] = {
      {"65,536 files", "Count=65536\r\nFiles=" + Repeat("X;", 65536) + "\r\nNames=N;\r\n", 65536},
      {"65,537 files", "Count=65536\r\nFiles=" + Repeat("X;", 65537) + "\r\nNames=N;\r\n", 0},
      {"65,537 names", "Count=2\r\nFiles=XA;XB;\r\nNames=" + Repeat("N;", 65537) + "\r\n", 0},
      {"65,537 palettes without a final ;", "Count=1\r\nFiles=XA;\r\nNames=N;\r\nPalletes=" +
                                                Repeat("Std;", 65536) + "Std\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SetupDescriptor d = ReadSetupDescriptor(Components(c.lines));
    EXPECT_EQ(d.unitFiles.size(), c.entries);
    EXPECT_EQ(d.componentNames.size(), c.entries);
    EXPECT_EQ(d.paletteNames.size(), c.entries);
    // An expected length of 0 marks the refused cases, so empty lists and damage are checked
    // together.
    EXPECT_EQ(IsDescriptorDamaged(d), c.entries == 0);
    // The written sizes survive a refusal: the longest value still reports 65,537. In the palettes
    // case that is 65,536 closed entries plus the last one without a semicolon.
    EXPECT_EQ(std::max({d.written.files, d.written.names, d.written.palettes}), c.entries ? 65536 : 65537);
  }
}

// 270 is 256 + 14 and reads as 14; -1 has all its low bits set and reads as 255. Text that is no
// number gives 0, and so does 4294967310, which is 2^32 + 14 and would be 14 if it wrapped.
// Versions 3 and 16 are accepted, while 2 and 17 are damaged.
TEST(Descriptor, VersionIsItsLowEightBits) {
  struct Case {
    const char* version;
    int ide;
    bool damaged;
  } cases[] = {
      {"270", 14, false}, {"14", 14, false}, {"$0E", 14, false}, {"0x10E", 14, false},
      {"3", 3, false},    {"16", 16, false}, {"8", 8, false},    {"13", 13, false},
      {"2", 2, true},     {"17", 17, true},  {"-1", 255, true},  {"0", 0, true},
      {"x14", 0, true},   {"", 0, true},     {"14a", 0, true},   {"4294967310", 0, true},
  };
  for (const auto& c : cases) {
    // Written out because Components fixes the version at 14. One complete component is given, so
    // the version alone can cause damage.
    const SetupDescriptor d = ReadSetupDescriptor(
        std::string("[SETUP]\r\nVersion=") + c.version + "\r\n[COMPONENTS]\r\nCount=1\r\nFiles=A;\r\nNames=B;\r\n");
    EXPECT_EQ(d.ideVersion, c.ide) << c.version;
    EXPECT_EQ(IsDescriptorDamaged(d), c.damaged) << c.version;
  }
}

TEST(ProfileReader, WindowsProfileRules) {
  // Line ends are mixed on purpose: CR LF, a lone LF and, after the Package line, a lone CR must
  // each end a line.
  const std::wstring text =
      L"Top=ignored\r\n"
      L"  [Setup]  \r\n"
      L"  VERSION  =  \t 7 \t\r\n"
      L"Version=9\r\n"                    // first occurrence wins
      L";Package=comment\n"
      L"Package=\"  Quoted  \"\r"         // quotes removed, inner blanks kept
      L"Single='x'\n"
      L"Half=\"open\r\n"
      L"Inner=a\"b\"\r\n"
      L"NoValue\r\n"
      L"Empty=\r\n"
      L"Eq=a=b\r\n"
      L"[Other]\r\nKey=other\r\n"
      L"[SETUP]\r\nLater=hidden\r\nKey=second\r\n";
  const ProfileReader ini(text);
  // Section and key match in any letter case, and the blanks and tabs around name and value are
  // dropped.
  EXPECT_EQ(ini.ReadInteger(L"setup", L"version"), 7);
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Package"), L"  Quoted  ");
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Single"), L"x");
  // Quotes go only as a pair around the whole value: Half lacks the closing one and Inner does not
  // begin with one, so both keep theirs.
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Half"), L"\"open");
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Inner"), L"a\"b\"");
  // The first equals sign splits the line; later ones belong to the value.
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Eq"), L"a=b");
  // A key that is present but empty gives the empty string; the default is for a missing key.
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Empty", L"dflt"), L"");
  EXPECT_EQ(ini.ReadString(L"SETUP", L"Missing", L"dflt"), L"dflt");
  EXPECT_EQ(ini.ReadString(L"Other", L"Key"), L"other");
  // Only the first [SETUP] section is searched.
  EXPECT_FALSE(ini.Find(L"SETUP", L"Later"));
  // Key stands in [Other] and in the second [SETUP], and neither may answer for the first.
  EXPECT_FALSE(ini.Find(L"SETUP", L"Key"));
  // An empty section name does not reach the lines above the first section.
  EXPECT_FALSE(ini.Find(L"", L"Top"));
  EXPECT_FALSE(ini.Find(L"Missing", L"Key"));
}

TEST(ProfileReader, LongValuesAreReadWhole) {
  const std::wstring longValue(100000, L'v');
  // Q has 2,047 characters but 2,049 with its quotes, so a 2,048-character buffer would cut off
  // the closing quote and leave the opening one in the value.
  const ProfileReader ini(L"[S]\r\nK=  " + longValue + L"  \r\nQ=\"" + std::wstring(2047, L'q') +
                          L"\"\r\nR='" + std::wstring(5000, L'r') + L"'\r\nAfter=1\r\n");
  // Compared whole, but reported by length: the values are long.
  const struct {
    const wchar_t* key;
    std::wstring value;
  } cases[] = {{L"K", longValue}, {L"Q", std::wstring(2047, L'q')}, {L"R", std::wstring(5000, L'r')}};
  for (const auto& c : cases) {
    const std::wstring read = ini.ReadString(L"S", c.key);
    EXPECT_EQ(read.size(), c.value.size()) << TextToUtf8(c.key);
    EXPECT_TRUE(read == c.value) << TextToUtf8(c.key);
  }
  // A key after the long values shows that reading them did not lose the place in the text.
  EXPECT_EQ(ini.ReadInteger(L"S", L"After"), 1);
}

// Decimal text must fit a signed 32-bit integer. Hexadecimal text may fill all 32 bits, so
// $FFFFFFFF is -1, while $100000000 needs a 33rd bit and has no value. A prefix without digits, or
// anything left after the digits, gives no value either.
TEST(ProfileReader, IntegersAndBooleans) {
  struct Case {
    const wchar_t* text;
    std::optional<int> value;
  } cases[] = {
      {L"0", 0},           {L"42", 42},          {L"-42", -42},        {L"+5", 5},
      {L"$1F", 31},        {L"0x1f", 31},        {L"0X10", 16},        {L"$FFFFFFFF", -1},
      {L"2147483647", 2147483647}, {L"-2147483648", -2147483647 - 1},
      {L"2147483648", std::nullopt}, {L"$100000000", std::nullopt},
      {L"", std::nullopt}, {L"$", std::nullopt}, {L"0x", std::nullopt},
      {L"1 2", std::nullopt}, {L"12a", std::nullopt}, {L"yes", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseProfileInteger(c.text), c.value) << std::string(c.text, c.text + wcslen(c.text));
  const ProfileReader ini(L"[C]\r\nA=1\r\nB=0\r\nC=$10\r\nD=true\r\n");
  EXPECT_TRUE(ini.ReadBool(L"C", L"A"));
  EXPECT_FALSE(ini.ReadBool(L"C", L"B"));
  // $10 is 16: a number other than 1 also counts as true.
  EXPECT_TRUE(ini.ReadBool(L"C", L"C"));
  EXPECT_FALSE(ini.ReadBool(L"C", L"D"));  // not a number
  EXPECT_FALSE(ini.ReadBool(L"C", L"Missing"));
}

TEST(Descriptor, AnsiTextIsDecoded) {
  // Without a byte order mark the bytes are read as Windows-1252, where 0x80 is the euro sign;
  // Latin-1 has a control character there.
  const SetupDescriptor d =
      ReadSetupDescriptor("[SETUP]\r\nVersion=14\r\nPackage=Instala\xE7\xE3o \x80\r\n");
  EXPECT_EQ(d.packageName, L"Instalação €");
}

TEST(Descriptor, ByteOrderMarkSelectsUnicode) {
  const std::string text = "[SETUP]\r\nVersion=14\r\nPackage=Instala\xC3\xA7\xC3\xA3o\r\n";
  std::string utf16 = "\xFF\xFE";
  // Low byte first, as the FF FE mark announces: U+00E7 becomes E7 00. One unit per character is
  // enough, since this text has nothing above U+FFFF.
  for (wchar_t c : Utf8ToText(text)) {
    utf16.push_back(static_cast<char>(c & 0xFF));
    utf16.push_back(static_cast<char>(c >> 8));
  }
  for (const std::string& bytes : {"\xEF\xBB\xBF" + text, utf16}) {
    const SetupDescriptor d = ReadSetupDescriptor(bytes);
    EXPECT_EQ(d.ideVersion, 14);
    EXPECT_EQ(d.packageName, L"Instalação");
  }
}

}  // namespace
}  // namespace qrl
