/*
 * Runs the registry manager against the real registry and compares its results with what Win32
 * calls see. Values written through the manager are read back both through it and as raw bytes,
 * which fixes the stored format as well as the round trip; values of other types are planted
 * directly. The manager addresses everything as its current key plus a sub key, so tests often
 * move the key midway and then set it back. The helpers use the 32-bit view because the manager
 * does. One test writes under the machine root and needs the rights for that.
 */
#include "components/reg_manager.h"
#include "ui/gdi/font.h"
#include "ui/string_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace qrl {
namespace {

// A manager on a key of its own under HKCU\Software, removed afterwards.
struct RegManagerTest : ::testing::Test {
  // The process id keeps runs at the same time apart. The path starts with a separator for the
  // manager, and the direct Win32 calls drop it with substr(1) because those functions expect
  // none.
  std::wstring base = L"\\Software\\QrlRegManagerTest" + std::to_wstring(::GetCurrentProcessId());
  TQzRegManager mgr{nullptr};
  void SetUp() override { mgr.SetKey(base); }
  // Each operation must close its key again, even after a test that made one throw. The key is
  // then set back, since tests leave it on sub keys, and the empty sub key name deletes the base
  // key with all below it.
  void TearDown() override {
    EXPECT_FALSE(mgr.HasOpenKey());
    mgr.SetKey(base);
    mgr.DeleteSubKey(L"");
  }
  // The raw stored value, read in the 32-bit view.
  struct Raw {
    DWORD type = REG_NONE;
    std::string bytes;
    // Tells a missing value from one stored with no bytes, which bytes alone cannot.
    bool found = false;
  };
  // Gives found as false when the key or the value is missing, and also when the value is larger
  // than the 512-byte buffer.
  Raw RawValue(const std::wstring& sub, const std::wstring& name, HKEY root = HKEY_CURRENT_USER) {
    Raw raw;
    std::wstring path = base.substr(1) + (sub.empty() ? L"" : L"\\" + sub);
    HKEY key;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return raw;
    char buf[512];
    DWORD size = sizeof(buf);
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &raw.type, reinterpret_cast<BYTE*>(buf), &size) ==
        ERROR_SUCCESS) {
      raw.found = true;
      // The call has replaced size with the stored byte count, so embedded zeros and a string's
      // terminator are kept.
      raw.bytes.assign(buf, size);
    }
    ::RegCloseKey(key);
    return raw;
  }
  // Plants a value of a chosen type, creating the base key if needed. It returns void because
  // ASSERT_EQ leaves the function with a plain return.
  void SetRaw(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, base.substr(1).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
  }
};

TEST(RegManagerDefaults, ConstructorAndKeySetter) {
  TQzRegManager mgr(nullptr);
  EXPECT_TRUE(mgr.GetAutoCreate());
  EXPECT_EQ(mgr.GetRootKey(), TQzRootKeys::HKeyCurrentUser);
  EXPECT_EQ(mgr.GetKey(), L"\\SOFTWARE\\Company\\Product");
  // Neither the spaces nor the forward slash are changed.
  mgr.SetKey(L" odd/Key ");
  EXPECT_EQ(mgr.GetKey(), L" odd/Key ") << "stored exactly as given";
  // An empty key does not mean the root: it brings back the default path.
  mgr.SetKey(L"");
  EXPECT_EQ(mgr.GetKey(), L"\\SOFTWARE\\Company\\Product");
}

TEST(RegManagerDefaults, RootHandlesAreTheOrdinalsAbove0x80000000) {
  struct Case {
    TQzRootKeys root;
    HKEY handle;
  };
  // The Windows constants run from 0x80000000 for HKEY_CLASSES_ROOT to 0x80000006 for
  // HKEY_DYN_DATA. They are sign-extended in a 64-bit build, so a plain unsigned sum would not
  // compare equal there.
  const Case cases[] = {{TQzRootKeys::HKeyClassesRoot, HKEY_CLASSES_ROOT},
                        {TQzRootKeys::HKeyCurrentUser, HKEY_CURRENT_USER},
                        {TQzRootKeys::HKeyLocalMachine, HKEY_LOCAL_MACHINE},
                        {TQzRootKeys::HKeyUsers, HKEY_USERS},
                        {TQzRootKeys::HKeyPerformanceData, HKEY_PERFORMANCE_DATA},
                        {TQzRootKeys::HKeyCurrentConfig, HKEY_CURRENT_CONFIG},
                        {TQzRootKeys::HKeyDynData, HKEY_DYN_DATA}};
  for (const auto& c : cases) EXPECT_EQ(RootKeyHandle(c.root), c.handle) << static_cast<int>(c.root);
}

TEST(RegManagerDefaults, TheSetupsTwoRootsMapBothWaysAndNoOtherRootIsOne) {
  struct Case {
    RegistryRoot root;
    TQzRootKeys keys;
    HKEY handle;
  };
  const Case cases[] = {{RegistryRoot::CurrentUser, TQzRootKeys::HKeyCurrentUser, HKEY_CURRENT_USER},
                        {RegistryRoot::LocalMachine, TQzRootKeys::HKeyLocalMachine, HKEY_LOCAL_MACHINE}};
  for (const auto& c : cases) {
    EXPECT_EQ(RootKeysOf(c.root), c.keys);
    EXPECT_EQ(RegistryRootOf(c.keys), c.root);
    EXPECT_EQ(RootKeyHandle(c.root), c.handle);
  }
  // With the two mapped roots these five make up the seven of the handle test. They must give an
  // empty optional rather than fall back to one of the two.
  for (TQzRootKeys other : {TQzRootKeys::HKeyClassesRoot, TQzRootKeys::HKeyUsers, TQzRootKeys::HKeyPerformanceData,
                            TQzRootKeys::HKeyCurrentConfig, TQzRootKeys::HKeyDynData})
    EXPECT_FALSE(RegistryRootOf(other).has_value()) << static_cast<int>(other);
}

TEST(RegManagerDefaults, KeyPathJoinsWithOneSeparator) {
  struct Case {
    const wchar_t* key;
    const wchar_t* sub;
    const wchar_t* path;
  };
  // A trailing separator on the key is not doubled, an empty sub key adds none, and a lone
  // separator joined with B gives \B. A key without a leading separator stays without one.
  const Case cases[] = {{L"\\SOFTWARE\\A", L"B", L"\\SOFTWARE\\A\\B"},
                        {L"\\SOFTWARE\\A\\", L"B", L"\\SOFTWARE\\A\\B"},
                        {L"\\SOFTWARE\\A", L"", L"\\SOFTWARE\\A"},
                        {L"\\", L"B", L"\\B"},
                        {L"SOFTWARE\\Borland\\Delphi\\7.0", L"", L"SOFTWARE\\Borland\\Delphi\\7.0"},
                        {L"\\SOFTWARE\\A", L"B\\C", L"\\SOFTWARE\\A\\B\\C"}};
  TQzRegManager mgr(nullptr);
  for (const auto& c : cases) {
    mgr.SetKey(c.key);
    EXPECT_EQ(mgr.GetKeyPath(c.sub), c.path) << c.key << " + " << c.sub;
  }
}

TEST_F(RegManagerTest, TrailingSeparatorAndNoLeadingSeparatorAddressTheSameKey) {
  mgr.SetKey(base + L"\\");
  mgr.WriteString(L"B", L"Name", L"one");
  mgr.SetKey(base.substr(1));  // no leading separator: still from the root
  EXPECT_EQ(mgr.ReadString(L"B", L"Name", L"x"), L"one");
  EXPECT_TRUE(RawValue(L"B", L"Name").found);
  // Moving the sub key into the key itself and passing an empty sub key reaches the same value.
  mgr.SetKey(base + L"\\B");
  EXPECT_EQ(mgr.ReadString(L"", L"Name", L"x"), L"one");
}

// Under the machine root, SOFTWARE has separate 32-bit and 64-bit views on 64-bit Windows. The key
// must open in the first and be missing from the second, so the last open succeeds if the manager
// forgets the 32-bit flag.
TEST_F(RegManagerTest, MachineRootWritesTheIdeKeyIn32BitView) {
  std::wstring ide = L"SOFTWARE\\QrlBorlandTest" + std::to_wstring(::GetCurrentProcessId()) + L"\\Delphi\\7.0";
  TQzRegManager ide_mgr(nullptr);
  ide_mgr.SetRootKey(TQzRootKeys::HKeyLocalMachine);
  ide_mgr.SetKey(ide);
  ide_mgr.WriteString(L"", L"RootDir", L"C:\\Delphi7");
  EXPECT_EQ(ide_mgr.ReadString(L"", L"RootDir", L""), L"C:\\Delphi7");
  HKEY key;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, ide.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key), ERROR_SUCCESS);
  ::RegCloseKey(key);
  EXPECT_NE(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, ide.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key), ERROR_SUCCESS);
  // Steps up to the top key made for this test so the Delphi levels go with it. The fixture's own
  // cleanup covers only its key under the current user.
  ide_mgr.SetKey(L"\\SOFTWARE\\QrlBorlandTest" + std::to_wstring(::GetCurrentProcessId()));
  EXPECT_TRUE(ide_mgr.DeleteSubKey(L""));
}

TEST_F(RegManagerTest, AutoCreateDecidesWhetherAReadLeavesTheKey) {
  mgr.SetAutoCreate(false);
  EXPECT_EQ(mgr.ReadString(L"Made\\ByRead", L"Missing", L"def"), L"def");
  EXPECT_FALSE(mgr.SubKeyExists(L"Made"));
  // With creation off, a write to a missing key is dropped without an exception.
  mgr.WriteString(L"Made", L"x", L"y");
  EXPECT_FALSE(mgr.SubKeyExists(L"Made")) << "no key, no write";
  mgr.SetAutoCreate(true);
  // With creation on, even a read that only returns its default leaves both levels of the path
  // behind.
  EXPECT_EQ(mgr.ReadString(L"Made\\ByRead", L"Missing", L"def"), L"def");
  EXPECT_TRUE(mgr.SubKeyExists(L"Made\\ByRead"));
  EXPECT_FALSE(mgr.SubKeyExists(L"Other"));
  EXPECT_FALSE(mgr.SubKeyExists(L"Other")) << "checking never creates";
}

// A value of the wrong type is treated like a missing one and is never converted: the text 12 does
// not read as an integer, and an expandable string does not read as a plain one. For binary data
// that answer is -1.
TEST_F(RegManagerTest, ValuesOfAnotherTypeReadAsTheDefault) {
  const wchar_t expand[] = L"%SystemRoot%";
  SetRaw(L"PATH", REG_EXPAND_SZ, expand, sizeof(expand));
  DWORD dword = 5;
  SetRaw(L"Dword", REG_DWORD, &dword, sizeof(dword));
  mgr.WriteString(L"", L"Text", L"12");
  EXPECT_EQ(mgr.ReadString(L"", L"PATH", L"def"), L"def");
  EXPECT_EQ(mgr.ReadString(L"", L"Dword", L""), L"");
  EXPECT_EQ(mgr.ReadInteger(L"", L"Text", -1), -1);
  EXPECT_EQ(mgr.ReadFloat(L"", L"Dword", 1.5), 1.5);
  EXPECT_EQ(mgr.ReadBinaryData(L"", L"Text", nullptr, 0), -1);
  EXPECT_TRUE(mgr.ReadBool(L"", L"Text", true));
}

TEST_F(RegManagerTest, IntegersBooleansAndColoursAreDwords) {
  // Any nonzero integer reads as true, though the manager itself writes 1.
  DWORD two = 2;
  SetRaw(L"Two", REG_DWORD, &two, sizeof(two));
  EXPECT_TRUE(mgr.ReadBool(L"", L"Two", false));
  mgr.WriteBool(L"", L"Off", false);
  Raw off = RawValue(L"", L"Off");
  EXPECT_EQ(off.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(off.bytes, std::string(4, '\0'));
  EXPECT_FALSE(mgr.ReadBool(L"", L"Off", true));
  mgr.WriteBool(L"", L"On", true);
  // The length 4 is given because the bytes contain zeros, which would otherwise end the string
  // early.
  EXPECT_EQ(RawValue(L"", L"On").bytes, std::string("\x01\0\0\0", 4));

  mgr.WriteInteger(L"", L"Neg", -2);
  EXPECT_EQ(mgr.ReadInteger(L"", L"Neg", 0), -2);
  mgr.WriteColor(L"", L"Face", 0xFF00000F);
  // Stored low byte first, so 0xFF00000F becomes 0F 00 00 FF. The high byte survives, so the
  // colour is stored as given and not resolved to RGB.
  EXPECT_EQ(RawValue(L"", L"Face").bytes, std::string("\x0F\0\0\xFF", 4));
  EXPECT_EQ(mgr.ReadColor(L"", L"Face", 0), 0xFF00000Fu);
  // A string replaces the integer of the same name.
  mgr.WriteString(L"", L"Neg", L"text");
  EXPECT_EQ(RawValue(L"", L"Neg").type, static_cast<DWORD>(REG_SZ));
}

TEST_F(RegManagerTest, BinaryRecordsRoundTripWithTheirSizes) {
  mgr.WriteFloat(L"", L"F", 3.25);
  mgr.WriteDateTime(L"", L"DT", 45000.5);
  mgr.WritePoint(L"", L"P", POINT{-3, 7});
  mgr.WriteRect(L"", L"R", RECT{1, 2, 300, 400});
  struct Case {
    const wchar_t* name;
    size_t size;
  };
  // A floating-point number and a date are 8-byte doubles, a point is two 4-byte integers and a
  // rectangle is four.
  for (const Case& c : {Case{L"F", 8}, Case{L"DT", 8}, Case{L"P", 8}, Case{L"R", 16}}) {
    Raw raw = RawValue(L"", c.name);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_BINARY)) << c.name;
    EXPECT_EQ(raw.bytes.size(), c.size) << c.name;
  }
  // -3 is 0xFFFFFFFD, stored low byte first as FD FF FF FF, followed by 7.
  EXPECT_EQ(RawValue(L"", L"P").bytes, std::string("\xFD\xFF\xFF\xFF\x07\0\0\0", 8));
  EXPECT_EQ(mgr.ReadFloat(L"", L"F", 0), 3.25);
  // Reading as a date does not cut off the time: the .5 comes back too.
  EXPECT_EQ(mgr.ReadDate(L"", L"DT", 0), 45000.5);
  EXPECT_EQ(mgr.ReadTime(L"", L"Missing", 0.25), 0.25);
  POINT p = mgr.ReadPoint(L"", L"P", POINT{0, 0});
  EXPECT_EQ(p.x, -3);
  EXPECT_EQ(p.y, 7);
  RECT r = mgr.ReadRect(L"", L"R", RECT{});
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 400);
  POINT d = mgr.ReadPoint(L"", L"Missing", POINT{9, 9});
  EXPECT_EQ(d.x, 9);
  unsigned char buf[16];
  EXPECT_EQ(mgr.ReadBinaryData(L"", L"R", buf, 16), 16);
  EXPECT_EQ(mgr.ReadBinaryData(L"", L"Missing", buf, 16), -1);
}

TEST_F(RegManagerTest, WrongBinarySizesThrowOrZeroFill) {
  const unsigned char four[4] = {5, 0, 0, 0};
  mgr.WriteBinaryData(L"", L"Four", four, 4);
  const unsigned char twenty[20] = {};
  mgr.WriteBinaryData(L"", L"Twenty", twenty, 20);
  // A floating-point number needs exactly its 8 bytes, so 4 throw. A point accepts fewer bytes but
  // not more, so 20 throw as well.
  EXPECT_THROW(mgr.ReadFloat(L"", L"Four", 0), ui::RegistryError);
  // The key must be closed on the way out of the exception too, or it would stay open for the next
  // call.
  EXPECT_FALSE(mgr.HasOpenKey());
  EXPECT_THROW(mgr.ReadPoint(L"", L"Twenty", POINT{}), ui::RegistryError);
  EXPECT_FALSE(mgr.HasOpenKey());
  unsigned char small[8];
  EXPECT_THROW(mgr.ReadBinaryData(L"", L"Twenty", small, 8), ui::RegistryError);
  // Shorter than the record: what is stored, then zeros.
  POINT p = mgr.ReadPoint(L"", L"Four", POINT{9, 9});
  // The 4 stored bytes fill x and y becomes 0. The default of 9 is not mixed in, because the value
  // was found.
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 0);
}

TEST_F(RegManagerTest, FontRecordKeepsFiftyCharactersOfTheName) {
  // The first character lies outside ASCII, which shows how the name is encoded: it must take one
  // byte, C1.
  std::wstring long_name = std::wstring(L"\u00C1") + std::wstring(59, L'n');  // 60 characters
  ui::Font font;
  font.SetName(long_name);
  font.SetSize(12);
  font.SetStyle(ui::fsBold | ui::fsStrikeOut);
  font.SetColor(0x00123456);
  font.SetCharset(ANSI_CHARSET);
  font.SetPitch(ui::FontPitch::Fixed);
  mgr.WriteFont(L"Fonts", L"Main", font);

  Raw raw = RawValue(L"Fonts", L"Main");
  ASSERT_EQ(raw.type, static_cast<DWORD>(REG_BINARY));
  // The record has a fixed size. The checks place the character set at 0, the colour at 4, the
  // name's length at 8 with up to 50 bytes after it, the pitch at 59, the size at 60 and the style
  // at 64.
  ASSERT_EQ(raw.bytes.size(), 68u);
  EXPECT_EQ(static_cast<unsigned char>(raw.bytes[0]), ANSI_CHARSET);
  EXPECT_EQ(raw.bytes.substr(4, 4), std::string("\x56\x34\x12\0", 4));
  EXPECT_EQ(raw.bytes[8], 50);
  EXPECT_EQ(raw.bytes.substr(9, 50), "\xC1" + std::string(49, 'n'));
  EXPECT_EQ(raw.bytes[59], 2);
  EXPECT_EQ(raw.bytes.substr(60, 4), std::string("\x0C\0\0\0", 4));
  // The two styles share one byte as bits: 8 + 1 = 9.
  EXPECT_EQ(raw.bytes[64], 9);

  // The caller owns the font returned for a stored record, so it goes into a unique_ptr.
  std::unique_ptr<ui::Font> back(mgr.ReadFont(L"Fonts", L"Main", nullptr));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetName(), long_name.substr(0, 50));
  EXPECT_EQ(back->GetSize(), 12);
  EXPECT_EQ(back->GetStyle(), ui::fsBold | ui::fsStrikeOut);
  EXPECT_EQ(back->GetColor(), 0x00123456u);
  EXPECT_EQ(back->GetCharset(), ANSI_CHARSET);
  EXPECT_EQ(back->GetPitch(), ui::FontPitch::Fixed);

  ui::Font def;
  std::unique_ptr<ui::Font> found(mgr.ReadFont(L"Fonts", L"Main", &def));
  EXPECT_NE(found.get(), &def) << "a found font is always new";
}

TEST_F(RegManagerTest, MissingFontGivesTheDefaultObjectOrANewOne) {
  ui::Font def;
  // The caller's own object comes back here, so the result must not be deleted as a new font would
  // be. With a null default the caller receives a new font that it must free.
  EXPECT_EQ(mgr.ReadFont(L"", L"Missing", &def), &def);
  std::unique_ptr<ui::Font> made(mgr.ReadFont(L"", L"Missing", nullptr));
  ASSERT_TRUE(made);
  ui::Font plain;
  EXPECT_EQ(made->GetName(), plain.GetName());
  EXPECT_EQ(made->GetHeight(), plain.GetHeight());
}

TEST_F(RegManagerTest, DeleteSubKeyOfKeyItselfRemovesTheTree) {
  // Creates A, A\B and A\B\C in one write, so the delete has nested keys to remove.
  mgr.WriteString(L"A\\B\\C", L"v", L"1");
  mgr.WriteString(L"A", L"v", L"1");
  mgr.SetKey(base + L"\\A");
  EXPECT_TRUE(mgr.DeleteSubKey(L""));
  mgr.SetKey(base);
  EXPECT_FALSE(mgr.SubKeyExists(L"A"));
  // An empty sub key asks about the current key itself: the parent stays when A is deleted.
  EXPECT_TRUE(mgr.SubKeyExists(L""));
  EXPECT_FALSE(mgr.DeleteSubKey(L"A"));
}

TEST_F(RegManagerTest, NamesOfValuesAndKeys) {
  ui::StringList names;
  names.Add(L"untouched");
  // Creation is off so that listing a missing key fails instead of making it. On failure the list
  // keeps its contents.
  mgr.SetAutoCreate(false);
  mgr.SetKey(base + L"\\Missing");
  EXPECT_FALSE(mgr.GetValueNames(names));
  EXPECT_FALSE(mgr.GetKeyNames(names));
  EXPECT_EQ(names.Strings(), std::vector<std::wstring>{L"untouched"});

  mgr.SetKey(base);
  mgr.SetAutoCreate(true);
  // An empty value name is the key's default value. Writing and then deleting it leaves a key with
  // no values, whose listing succeeds and clears the list.
  mgr.WriteString(L"Empty", L"", L"default value");
  mgr.DeleteValue(L"Empty", L"");
  mgr.SetKey(base + L"\\Empty");
  EXPECT_TRUE(mgr.GetValueNames(names));
  EXPECT_EQ(names.Count(), 0);

  mgr.SetKey(base);
  mgr.WriteInteger(L"", L"Alpha", 1);
  mgr.WriteString(L"", L"Zeta", L"1");
  mgr.WriteString(L"Sub2", L"x", L"1");
  EXPECT_TRUE(mgr.GetValueNames(names));
  EXPECT_EQ(names.Strings(), (std::vector<std::wstring>{L"Alpha", L"Zeta"}));
  EXPECT_TRUE(mgr.GetKeyNames(names));
  // Only direct children are listed, and the value x inside Sub2 did not appear among the value
  // names. Empty is still there from the earlier step.
  EXPECT_EQ(names.Strings(), (std::vector<std::wstring>{L"Empty", L"Sub2"}));

  EXPECT_TRUE(mgr.ValueExists(L"", L"Zeta"));
  EXPECT_TRUE(mgr.DeleteValue(L"", L"Zeta"));
  EXPECT_FALSE(mgr.ValueExists(L"", L"Zeta"));
  // A second delete returns false instead of throwing.
  EXPECT_FALSE(mgr.DeleteValue(L"", L"Zeta"));
}

}  // namespace
}  // namespace qrl
