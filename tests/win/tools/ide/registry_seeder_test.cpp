// qrlide.exe seeds an IDE version in the 32-bit registry view, prints back
// what is there and removes it again.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>

#include "core/encoding.h"
#include "core/text_functions.h"
#include "win/support/ide_test_support.h"
#include "ui/handles.h"

namespace qrl::test {
namespace {

// Splits a dump into its distinct non-empty lines, without the carriage return. Order and repeats
// are lost, so count() gives 0 or 1 and two dumps compare equal whatever order they were printed
// in.
std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

// The view flag picks the 32-bit or 64-bit side of the registry. Any failure to open the key, not
// just a missing one, reads as false.
bool KeyExists(HKEY root, const std::wstring& key, REGSAM view) {
  ui::UniqueRegKey k;
  const bool ok = RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, k.put()) == ERROR_SUCCESS;
  if (!ok) k.release();
  return ok;
}

std::string Utf8(const std::wstring& s) { return TextToUtf8(s); }

class RegistrySeeder : public ::testing::Test {
 protected:
  // Clears both versions used by the seeding tests, whichever test ran and however it ended. The
  // exit codes are ignored, since a test may have cleared its version already or never seeded it.
  void TearDown() override {
    for (int v : {5, 16}) RunProgram(QrlideCommand() + L" clear --version " + std::to_wstring(v), root_.path());
  }
  ScratchFolder root_{L"qrl seeded ide"};
};

TEST_F(RegistrySeeder, SeedDumpRoundTripInThe32BitView) {
  const std::wstring ideRoot = root_ / L"Delphi 5";
  // The dump also shows the values every version shares (the user's PATH,
  // the common documents folder) as the prefix has them, whatever an earlier
  // test left there: the seed adds exactly its own lines to those.
  RunResult r = RunProgram(QrlideCommand() + L" dump --version 5", root_.path());
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  // Counted before the seed, as the base for the exact total checked after it.
  const std::size_t shared = Lines(r.output).size();
  // The $(DELPHI) macros are passed as literal text and must be stored unexpanded. The search path
  // is quoted as a whole because it holds two folders in one value, separated by a semicolon.
  r = RunProgram(QrlideCommand() + L" seed --version 5 --root \"" + ideRoot +
                        L"\" --pathqrl C:\\QRL\\D5 --user-pathqrl C:\\QRL\\Usuario"
                        L" --dpl-output \"$(DELPHI)\\Projects\\Bpl\""
                        L" --dcp-output $(DELPHI)\\Dcp --search-path \"$(DELPHI)\\Lib;C:\\X\"",
                    root_.path());
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_TRUE(FileExists(JoinPath(ideRoot, L"bin\\dcc32.exe")));

  const std::wstring key = L"SOFTWARE\\Borland\\Delphi\\5.0";
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY));
  // The same path under HKLM\SOFTWARE leads to separate keys in the two views, so this shows that
  // the seed wrote to the 32-bit side alone.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY));

  r = RunProgram(QrlideCommand() + L" dump --version 5", root_.path());
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  const std::set<std::string> lines = Lines(r.output);
  const std::string hklm = "HKLM\\SOFTWARE\\Borland\\Delphi\\5.0\\";
  const std::string lib = "HKCU\\SOFTWARE\\Borland\\Delphi\\5.0\\Library\\";
  // Six lines, one for each value given to the seed: the root, the machine and user PathQRL, and
  // three values under Library.
  for (const std::string& want :
       {hklm + "RootDir=" + Utf8(ideRoot), hklm + "PathQRL=C:\\QRL\\D5",
        std::string("HKCU\\SOFTWARE\\Borland\\Delphi\\5.0\\PathQRL=C:\\QRL\\Usuario"),
        lib + "Package DPL Output=$(DELPHI)\\Projects\\Bpl", lib + "Package DCP Output=$(DELPHI)\\Dcp",
        lib + "Search Path=$(DELPHI)\\Lib;C:\\X"})
    EXPECT_EQ(lines.count(want), 1u) << want << "\n" << r.output;
  // Finding the six lines does not rule out extra ones; the total does. With 3 shared lines, for
  // example, exactly 9 are accepted.
  EXPECT_EQ(lines.size(), shared + 6u) << r.output;

  // What the setup writes shows up as well.
  ui::UniqueRegKey k;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (key + L"\\Palette").c_str(), 0, nullptr, 0,
                            KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, k.put(), nullptr),
            ERROR_SUCCESS);
  const std::wstring data = L"XFoo.TFoo;";
  // The byte count of a REG_SZ includes its terminator: the 10 characters here make 11 wchar_t, or
  // 22 bytes.
  RegSetValueExW(k.get(), L"QRL Add", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  // Closes the key so that this process holds no handle inside the tree that the clear below has
  // to delete.
  k.reset();
  r = RunProgram(QrlideCommand() + L" dump --version 5", root_.path());
  EXPECT_EQ(Lines(r.output).count("HKCU\\SOFTWARE\\Borland\\Delphi\\5.0\\Palette\\QRL Add=XFoo.TFoo;"),
            1u)
      << r.output;

  r = RunProgram(QrlideCommand() + L" clear --version 5", root_.path());
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY));
  // The seed never wrote Palette, so this also shows that clear removes what others added below
  // the version's key.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key, KEY_WOW64_32KEY));
  EXPECT_FALSE(FileExists(JoinPath(ideRoot, L"bin\\dcc32.exe")));
  r = RunProgram(QrlideCommand() + L" dump --version 5", root_.path());
  EXPECT_EQ(r.output.find("Delphi\\5.0"), std::string::npos) << r.output;
}

TEST_F(RegistrySeeder, XE2KeepsLibraryPerPlatformAndSharedValuesAreRestored) {
  const std::wstring shellFolders =
      L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Common Documents=";
  // Taken before the seed so that the dump after clear can be compared with it line by line,
  // shared values included.
  RunResult before = RunProgram(QrlideCommand() + L" dump --version 16", root_.path());
  const std::set<std::string> original = Lines(before.output);

  // Besides its own keys, this seed changes three values that do not belong to the version: the
  // common documents folder, the user's PATH and the machine's BDSCOMMONDIR.
  RunResult r = RunProgram(QrlideCommand() + L" seed --version 16 --root \"" + (root_ / L"RAD") +
                        L"\" --dpl-output $(BDSCOMMONDIR)\\Bpl --common-docs C:\\Pub"
                        L" --env-path C:\\P\\Bpl --bdscommondir C:\\Common",
                    root_.path());
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  r = RunProgram(QrlideCommand() + L" dump --version 16", root_.path());
  const std::set<std::string> lines = Lines(r.output);
  // The DPL folder given once must appear under Win32 as it is and under Win64 with \Win64
  // appended. The Win64 DCP value is expected although no --dcp-output was passed.
  for (const std::string& want :
       {std::string("HKCU\\SOFTWARE\\Embarcadero\\BDS\\9.0\\Library\\Win32\\Package DPL Output="
                    "$(BDSCOMMONDIR)\\Bpl"),
        Utf8(shellFolders) + "C:\\Pub", std::string("HKCU\\Environment\\PATH=C:\\P\\Bpl"),
        std::string("HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment\\"
                    "BDSCOMMONDIR=C:\\Common"),
        // The Win64 library key as XE2 writes it on its first start.
        std::string("HKCU\\SOFTWARE\\Embarcadero\\BDS\\9.0\\Library\\Win64\\Package DPL Output="
                    "$(BDSCOMMONDIR)\\Bpl\\Win64"),
        std::string("HKCU\\SOFTWARE\\Embarcadero\\BDS\\9.0\\Library\\Win64\\Package DCP Output="
                    "$(BDSCOMMONDIR)\\Dcp\\Win64")})
    EXPECT_EQ(lines.count(want), 1u) << want << "\n" << r.output;
  // And its 64-bit compiler beside the 32-bit one.
  EXPECT_TRUE(FileExists(root_ / L"RAD\\bin\\dcc64.exe"));
  EXPECT_TRUE(FileExists(root_ / L"RAD\\bin\\dcc32.exe"));
  // rfind with position 0 returns 0 only for a line that starts with the text. No Package value
  // may therefore sit directly under Library, where it would be outside the platform subkeys.
  for (const auto& line : lines)
    EXPECT_NE(line.rfind("HKCU\\SOFTWARE\\Embarcadero\\BDS\\9.0\\Library\\Package", 0), 0u) << line;

  r = RunProgram(QrlideCommand() + L" clear --version 16", root_.path());
  EXPECT_EQ(r.exitCode, 0u) << r.output;
  EXPECT_EQ(Lines(RunProgram(QrlideCommand() + L" dump --version 16", root_.path()).output), original);
  EXPECT_FALSE(FileExists(root_ / L"RAD\\bin\\dcc64.exe"));
}

// The setup may append to the user's PATH; clear puts back the value the
// first seed found, of its own type, or no value at all.
TEST_F(RegistrySeeder, ClearPutsTheUsersPathBackAsItWas) {
  // Gives no value, rather than an empty string, when the key or PATH is missing. The query does
  // not expand variables, so %USERPROFILE% comes back as stored and can be compared.
  const auto readPath = [](DWORD& type) -> std::optional<std::wstring> {
    ui::UniqueRegKey k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_QUERY_VALUE, k.put()) != ERROR_SUCCESS)
      return std::nullopt;
    wchar_t data[1024] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (RegQueryValueExW(k.get(), L"PATH", nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
      return std::nullopt;
    return std::wstring(data);
  };
  // No value means deleting PATH. The ASSERT is allowed here because the lambda returns void, but
  // a failure leaves only the lambda and the calling test goes on.
  const auto writePath = [](const std::optional<std::wstring>& value, DWORD type) {
    ui::UniqueRegKey k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.put(),
                              nullptr),
              ERROR_SUCCESS);
    if (!value) {
      RegDeleteValueW(k.get(), L"PATH");
      return;
    }
    RegSetValueExW(k.get(), L"PATH", 0, type, reinterpret_cast<const BYTE*>(value->c_str()),
                   static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
  };
  // The test works on the real PATH of the user who runs it, so value and type are kept for the
  // last line to write back.
  DWORD originalType = REG_NONE;
  const std::optional<std::wstring> original = readPath(originalType);

  const struct {
    const char* what;
    std::optional<std::wstring> before;
    DWORD type;
  } cases[] = {{"none", std::nullopt, REG_NONE},
               {"plain", L"C:\\Tools", REG_SZ},
               {"expand", L"%USERPROFILE%\\bin", REG_EXPAND_SZ}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before the seed, which remembers the value it finds; the loop then expects exactly
    // this value after clear.
    writePath(c.before, c.type);
    RunResult r = RunProgram(QrlideCommand() + L" seed --version 5 --root \"" + (root_ / L"D5") + L"\"", root_.path());
    ASSERT_EQ(r.exitCode, 0u) << r.output;
    // Changes the type as well as the text. In the "expand" case clear must therefore bring back
    // REG_EXPAND_SZ, not just the old string.
    writePath(L"C:\\Tools;C:\\Added", REG_SZ);  // as a setup would
    r = RunProgram(QrlideCommand() + L" clear --version 5", root_.path());
    EXPECT_EQ(r.exitCode, 0u) << r.output;
    DWORD type = REG_NONE;
    const std::optional<std::wstring> after = readPath(type);
    EXPECT_EQ(after, c.before);
    // In the "none" case PATH is gone again and there is no type to compare.
    if (after) {
      EXPECT_EQ(type, c.type);
    }
  }
  writePath(original, originalType);
}

// Three command lines that must be refused with exit code 2: version 13 even with a root, a seed
// without a root, and an unknown command.
TEST_F(RegistrySeeder, RejectsVersionsWithoutKeyAndMissingRoot) {
  EXPECT_EQ(RunProgram(QrlideCommand() + L" seed --version 13 --root C:\\X", root_.path()).exitCode, 2u);
  EXPECT_EQ(RunProgram(QrlideCommand() + L" seed --version 5", root_.path()).exitCode, 2u);
  EXPECT_EQ(RunProgram(QrlideCommand() + L" frobnicate --version 5", root_.path()).exitCode, 2u);
}

}  // namespace
}  // namespace qrl::test
