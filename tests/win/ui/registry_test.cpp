/*
 * Runs the Registry class against the real Windows registry and checks what it stores, reads back,
 * lists and deletes. Most tests share a fixture that gives them one open-key object and a base
 * path unique to the process, and that deletes the tree afterwards. A test first opens a key,
 * which becomes the current one for the value calls that follow. Where the class's own methods
 * can't produce or prove a state, the tests call the Windows API directly. The last test works
 * under HKEY_LOCAL_MACHINE without the fixture and removes its own key.
 */
#include "ui/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qrl::ui {
namespace {

// A key of its own under HKCU\Software, removed afterwards.
struct RegistryFixture : ::testing::Test {
  // The leading backslash makes the path absolute, counted from the root key; GetCurrentPath
  // reports it without that backslash, hence base.substr(1) below. The process id keeps parallel
  // runs apart.
  std::wstring base = L"\\Software\\QrlRegistryTest" + std::to_wstring(::GetCurrentProcessId());
  Registry reg{HKEY_CURRENT_USER};
  void TearDown() override {
    // The current key may lie inside the tree about to be deleted, so it is closed first.
    reg.CloseKey();
    reg.DeleteKey(base);
  }
};

TEST_F(RegistryFixture, TypedValuesRoundTripAndWrongTypesReadAsMissing) {
  ASSERT_TRUE(reg.OpenKey(base, true));
  reg.WriteString(L"Text", L"C:\\Program Files\\Borland");
  reg.WriteExpandString(L"Expand", L"%WINDIR%");
  // A negative number checks that the sign survives storage as an unsigned 32-bit value.
  reg.WriteInteger(L"Number", -7);
  const unsigned char blob[3] = {1, 2, 3};
  reg.WriteBinaryData(L"Blob", blob, 3);

  EXPECT_EQ(reg.ReadString(L"Text"), L"C:\\Program Files\\Borland");
  EXPECT_EQ(reg.ReadInteger(L"Number"), -7);
  EXPECT_EQ(reg.ReadString(L"Expand"), std::nullopt) << "REG_EXPAND_SZ is not a string here";
  EXPECT_EQ(reg.ReadString(L"Number"), std::nullopt);
  EXPECT_EQ(reg.ReadInteger(L"Text"), std::nullopt);
  EXPECT_EQ(reg.ReadString(L"Missing"), std::nullopt);

  struct TypeCase {
    const wchar_t* name;
    RegDataType type;
  };
  const TypeCase types[] = {{L"Text", RegDataType::String},      {L"Expand", RegDataType::ExpandString},
                            {L"Number", RegDataType::Integer},   {L"Blob", RegDataType::Binary},
                            {L"Missing", RegDataType::Unknown}};
  for (const auto& t : types) EXPECT_EQ(reg.GetValueType(t.name), t.type) << t.name;
  EXPECT_EQ(reg.GetDataSize(L"Blob"), 3);
  // A missing value gives -1, which can't be confused with the size of an empty one.
  EXPECT_EQ(reg.GetDataSize(L"Missing"), -1);
}

TEST_F(RegistryFixture, StringEndsAtItsFirstNullEvenWhenStoredUnterminated) {
  ASSERT_TRUE(reg.OpenKey(base, true));
  const wchar_t raw[] = L"abc\0def";
  // Written through the API to choose the byte count. Seven characters store abc, a null and def
  // without the final null; the three below store abc with no null at all, so the reader must end
  // the string itself.
  ASSERT_EQ(::RegSetValueExW(reg.GetCurrentKey(), L"Nul", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw),
                             7 * sizeof(wchar_t)),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegSetValueExW(reg.GetCurrentKey(), L"NoTerm", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw),
                             3 * sizeof(wchar_t)),
            ERROR_SUCCESS);
  EXPECT_EQ(reg.ReadString(L"Nul"), L"abc");
  EXPECT_EQ(reg.ReadString(L"NoTerm"), L"abc");
}

TEST_F(RegistryFixture, BinaryReadsCheckTypeAndBufferSize) {
  ASSERT_TRUE(reg.OpenKey(base, true));
  const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  reg.WriteBinaryData(L"Eight", data, 8);
  reg.WriteInteger(L"Dword", 5);
  unsigned char buf[16] = {};
  EXPECT_EQ(reg.ReadBinaryData(L"Eight", buf, 16), 8);
  EXPECT_EQ(std::memcmp(buf, data, 8), 0);
  EXPECT_EQ(reg.ReadBinaryData(L"Eight", buf, 8), 8);
  // A buffer too small for the 8 bytes throws, while a wrong type or a missing value gives -1.
  // Callers must be ready for both.
  EXPECT_THROW(reg.ReadBinaryData(L"Eight", buf, 4), RegistryError);
  EXPECT_EQ(reg.ReadBinaryData(L"Dword", buf, 16), -1);
  EXPECT_EQ(reg.ReadBinaryData(L"Missing", buf, 16), -1);
}

TEST_F(RegistryFixture, OpenCreatesOnlyWhenAsked) {
  EXPECT_FALSE(reg.OpenKey(base + L"\\A\\B", false));
  // The failed open must not leave the parent key behind either.
  EXPECT_FALSE(reg.KeyExists(base + L"\\A"));
  ASSERT_TRUE(reg.OpenKey(base + L"\\A\\B", true));
  EXPECT_EQ(reg.GetCurrentPath(), base.substr(1) + L"\\A\\B");
  reg.CloseKey();
  EXPECT_TRUE(reg.KeyExists(base + L"\\A\\B"));
  // Relative to the open key, then absolute again.
  ASSERT_TRUE(reg.OpenKey(base, false));
  // With no leading backslash the name is looked up below the current key, so this opens A under
  // base.
  ASSERT_TRUE(reg.OpenKey(L"A", false));
  EXPECT_EQ(reg.GetCurrentPath(), base.substr(1) + L"\\A");
  EXPECT_EQ(reg.GetKeyNames(), std::vector<std::wstring>{L"B"});
}

TEST_F(RegistryFixture, EnumeratesNamesAndDeletesTreesDepthFirst) {
  ASSERT_TRUE(reg.OpenKey(base + L"\\Tree\\One\\Deep", true));
  reg.WriteString(L"v", L"1");
  // An absolute path replaces the current key, so Two is created beside One, not below Deep.
  ASSERT_TRUE(reg.OpenKey(base + L"\\Tree\\Two", true));
  ASSERT_TRUE(reg.OpenKey(base + L"\\Tree", false));
  reg.WriteString(L"First", L"1");
  reg.WriteInteger(L"Second", 2);
  EXPECT_EQ(reg.GetValueNames(), (std::vector<std::wstring>{L"First", L"Second"}));
  EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::wstring>{L"One", L"Two"}));
  EXPECT_TRUE(reg.DeleteValue(L"First"));
  // Deleting a value that is already gone reports false and does not throw.
  EXPECT_FALSE(reg.DeleteValue(L"First"));
  EXPECT_FALSE(reg.ValueExists(L"First"));
  EXPECT_TRUE(reg.ValueExists(L"Second"));
  reg.CloseKey();

  // Windows' plain key deletion refuses a key that has subkeys, so Deep must go before One, and
  // One before Tree.
  EXPECT_TRUE(reg.DeleteKey(base + L"\\Tree"));
  EXPECT_FALSE(reg.KeyExists(base + L"\\Tree"));
  EXPECT_TRUE(reg.KeyExists(base));
  EXPECT_FALSE(reg.DeleteKey(base + L"\\Tree"));
  // The root itself is refused, so a bare backslash can't wipe the whole hive.
  EXPECT_FALSE(reg.DeleteKey(L"\\"));
  EXPECT_TRUE(reg.GetValueNames().empty()) << "no key open";
}

TEST_F(RegistryFixture, WriteToAKeyOpenedForReadingThrows) {
  ASSERT_TRUE(reg.OpenKey(base, true));
  reg.CloseKey();
  ASSERT_TRUE(reg.OpenKeyReadOnly(base));
  EXPECT_THROW(reg.WriteString(L"x", L"y"), RegistryError);
  reg.CloseKey();
  // No key is open now, which is a different cause from the read-only key above but gives the same
  // exception.
  EXPECT_THROW(reg.WriteInteger(L"x", 1), RegistryError);
}

TEST(Registry, MachineKeysLiveInThe32BitView) {
  const std::wstring name = L"QrlViewTest" + std::to_wstring(::GetCurrentProcessId());
  Registry reg(HKEY_LOCAL_MACHINE);
  // Creating a key here normally needs administrator rights; without them the test stops at this
  // line.
  ASSERT_TRUE(reg.OpenKey(L"\\SOFTWARE\\" + name, true));
  reg.WriteString(L"RootDir", L"C:\\Delphi");
  reg.CloseKey();

  // Reads RootDir with plain API calls in the chosen view, independent of the class under test. A
  // missing key and a missing value both give an empty string.
  auto read = [&](const std::wstring& path, REGSAM view) {
    HKEY key = nullptr;
    std::wstring value;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key) == ERROR_SUCCESS) {
      wchar_t buf[64] = {};
      // The size is in bytes and holds back one character, so the zeroed buffer stays terminated
      // even if the stored text is not.
      DWORD size = sizeof(buf) - sizeof(wchar_t);
      if (::RegQueryValueExW(key, L"RootDir", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size) ==
          ERROR_SUCCESS)
        value = buf;
      ::RegCloseKey(key);
    }
    return value;
  };
  EXPECT_EQ(read(L"SOFTWARE\\" + name, KEY_WOW64_32KEY), L"C:\\Delphi");
  // The 64-bit view shows the 32-bit keys under Wow6432Node, so this finds the same key by its
  // other path.
  EXPECT_EQ(read(L"SOFTWARE\\Wow6432Node\\" + name, KEY_WOW64_64KEY), L"C:\\Delphi");
  EXPECT_EQ(read(L"SOFTWARE\\" + name, KEY_WOW64_64KEY), L"") << "must not land in the 64-bit view";

  EXPECT_TRUE(reg.DeleteKey(L"\\SOFTWARE\\" + name));
  EXPECT_EQ(read(L"SOFTWARE\\Wow6432Node\\" + name, KEY_WOW64_64KEY), L"");
}

}  // namespace
}  // namespace qrl::ui
