/*
 * Checks qrlpack on Windows, from accented file names through build, verify and extract to the way
 * a signer program is found and called. RunTool passes UTF-8 arguments to the tool and gives back
 * its status and error text. The signing tests build a setup from a fresh folder, then read the
 * log in which a substitute osslsigncode.exe wrote its arguments. The tool and the substitute take
 * their settings from environment variables, so these must be set before Build is called.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <shellapi.h>

#include "command_line.h"
#include "core/encoding.h"
#include "host/core/payload_fixtures.h"
#include "host/tools/qrlpack/qrlpack_run.h"
#include "win/support/scoped_environment.h"

namespace fs = std::filesystem;

namespace qrl {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Goes through the wide form, because the narrow string() of a path uses the ANSI code page on
// Windows and the tool is given UTF-8.
std::string U8(const fs::path& p) { return TextToUtf8(p.wstring()); }

// The command's exit status; its messages go to `err`.
int RunTool(const std::vector<std::string>& args, std::string* err = nullptr) {
  const testing::ToolResult r = testing::RunTool(args);
  if (err) *err = r.err;
  return r.status;
}

TEST(QrlpackWindows, AccentedNamesRoundTripAndTheOutputIsReplaced) {
  // The process id keeps parallel runs apart. An id can be used again, so anything left under the
  // same name is removed first.
  const fs::path dir = fs::temp_directory_path() /
                       (L"qrlpack-ação-" + std::to_wstring(GetCurrentProcessId()));
  fs::remove_all(dir);
  fs::create_directories(dir / L"lib");
  const std::string descriptor =
      "[SETUP]\r\nVersion=14\r\n[COMPONENTS]\r\nCount=1\r\nFiles=Instalação;\r\nNames=T;\r\n";
  WriteFile(dir / L"stub.exe", "MZ");
  // The literal is converted from UTF-8 to ANSI, so the name in Files= is stored in another
  // encoding than the file name on disk, and the tool has to match the two.
  WriteFile(dir / L"Instalar.inf", TextToAnsi(Utf8ToText(descriptor)));
  WriteFile(dir / L"lib" / L"Instalação.pas", "unit");
  WriteFile(dir / L"lib" / L"QRLLib140.dpk", "package");
  WriteFile(dir / L"setup.exe", "an older setup");

  std::string err;
  ASSERT_EQ(RunTool({"build", "--stub", U8(dir / L"stub.exe"), "--descriptor",
                     U8(dir / L"Instalar.inf"), "--out", U8(dir / L"setup.exe"), U8(dir / L"lib")},
                    &err),
            0)
      << err;
  // The archive stores the name in Windows-1252.
  const std::string setup = ReadFile(dir / L"setup.exe");
  // The file already there begins with "an", so a build that left it in place would fail here.
  EXPECT_EQ(setup.rfind("MZ", 0), 0u);
  // E7 and E3 are ç and ã in Windows-1252, one byte each, where UTF-8 would take two.
  EXPECT_NE(setup.find(testing::Record("Instala\xE7\xE3o.pas", "unit")), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / L".setup.exe.qrlpack-tmp"));

  EXPECT_EQ(RunTool({"verify", U8(dir / L"setup.exe")}, &err), 0) << err;
  ASSERT_EQ(RunTool({"extract", U8(dir / L"setup.exe"), U8(dir / L"out")}, &err), 0) << err;
  EXPECT_EQ(ReadFile(dir / L"out" / L"Instalação.pas"), "unit");
  EXPECT_EQ(ReadFile(dir / L"out" / L"QRLLib140.dpk"), "package");
  fs::remove_all(dir);
}

TEST(QrlpackWindows, CommandLinesSplitBackIntoTheSameArguments) {
  // A backslash counts as an escape only in a run that ends at a quote. The one in x \"y must be
  // doubled and the quote escaped, three backslashes in all, while those in \\server\share stay as
  // they are. A trailing backslash needs the same doubling once closing quotes follow it, and the
  // empty argument exists only as a pair of quotes.
  const std::vector<std::wstring> arguments = {
      L"C:\\Program Files\\osslsigncode.exe", L"", L"plain", L"two words", L"C:\\dir with blank\\",
      L"say \"hi\"", L"x \\\"y", L"x \\\\y", L"\\\\server\\share", L"tab\there", L"ação ç",
      L"http://ts.example/a b\\\"c\\"};
  int count = 0;
  // CommandLineToArgvW reads the first item by simpler rules, as a program name without escapes,
  // so the list begins with a path.
  wchar_t** split = ::CommandLineToArgvW(qrlpack::JoinCommandLine(arguments).c_str(), &count);
  ASSERT_NE(split, nullptr);
  std::vector<std::wstring> back(split, split + count);
  ::LocalFree(split);
  EXPECT_EQ(back, arguments);
}

// A folder for one signing test, with a stub image and a library to pack.
class QrlpackSigning : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counts the tests of this process, so that each one gets a folder of its own.
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           (L"qrlpack sign ç " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / L"lib");
    // A complete image, not just the letters MZ, because signing records a certificate table in
    // the image's security directory.
    WriteFile(dir_ / L"stub.exe", testing::MinimalImage());
    WriteFile(dir_ / L"Instalar.inf",
              "[SETUP]\r\nVersion=14\r\n[COMPONENTS]\r\nCount=1\r\nFiles=XUnitA;\r\nNames=T;\r\n");
    WriteFile(dir_ / L"lib" / L"XUnitA.pas", "unit XUnitA;");
    WriteFile(dir_ / L"lib" / L"QRLLib140.dpk", "package QRLLib140;");
    wchar_t exe[MAX_PATH];
    // The signer's folder is found from the test program's own location, so the tests do not
    // depend on the current folder.
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    signerFolder_ = fs::path(std::wstring(exe, n)).parent_path() / QRL_SIGNER_FOLDER_FROM_TESTS;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Keeps empty lines, since an empty argument is logged as one.
  std::vector<std::string> Lines(const fs::path& file) const {
    std::istringstream in(ReadFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The signing options go in before the library folder, which stays the last argument.
  int Build(const std::vector<std::string>& signing, std::string* err) {
    std::vector<std::string> args = {"build", "--stub", U8(dir_ / L"stub.exe"), "--descriptor",
                                     U8(dir_ / L"Instalar.inf"), "--out", U8(dir_ / L"setup.exe")};
    args.insert(args.end(), signing.begin(), signing.end());
    args.push_back(U8(dir_ / L"lib"));
    return RunTool(args, err);
  }

  fs::path dir_, signerFolder_;
};

TEST_F(QrlpackSigning, TheSignerGetsEveryValueAsOneArgument) {
  const fs::path log = dir_ / L"signer.log";
  testing::ScopedEnvironment signer(L"QRLPACK_OSSLSIGNCODE", (signerFolder_ / L"osslsigncode.exe").wstring());
  testing::ScopedEnvironment logFile(L"FAKE_SIGNER_LOG", log.wstring());
  // Neither these files nor their folder are created; the substitute logs the paths without
  // opening them.
  const std::string cert = U8(dir_ / L"chaves de assinatura" / L"certificação.pem");
  const std::string key = U8(dir_ / L"chaves de assinatura" / L"chave privada.pem");
  const std::string pass = U8(dir_ / L"senha da chave.txt");
  // Holds a blank, a quote after a backslash and a backslash at the end, the cases that go wrong
  // if quoting is incomplete.
  const std::string url = "http://ts.example/a b\\\"c\\";
  std::string err;
  ASSERT_EQ(Build({"--sign-cert", cert, "--sign-key", key, "--sign-pass-file", pass, "--timestamp", url}, &err),
            0)
      << err;
  const std::vector<std::string> args = Lines(log);
  // Stops here on a wrong count, because elements 14 and 16 are read below. The substitute appends
  // to its log, so 17 lines also mean that it ran just once.
  ASSERT_EQ(args.size(), 17u);
  // The tool picks the names of the input and output files, so those two are taken from the log
  // itself.
  const std::vector<std::string> expected = {"sign", "-h", "sha256", "-n", "QRL Library", "-certs", cert,
                                             "-key", key, "-readpass", pass, "-ts", url,
                                             "-in", args[14], "-out", args[16]};
  EXPECT_EQ(args, expected);
  EXPECT_EQ(fs::path(Utf8ToText(args[16])).parent_path(), dir_);
  // Called directly because the local RunTool drops standard output, where ", signed" is printed.
  std::ostringstream out, errors;
  EXPECT_EQ(qrlpack::RunQrlpack({"verify", U8(dir_ / L"setup.exe")}, out, errors), 0) << errors.str();
  EXPECT_NE(out.str().find(", signed"), std::string::npos) << out.str();
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().wstring()[0], L'.') << e.path().filename().string();
}

TEST_F(QrlpackSigning, TheSignerIsLookedUpOnPathOnly) {
  testing::ScopedEnvironment logFile(L"FAKE_SIGNER_LOG", (dir_ / L"signer.log").wstring());
  // Overrides a signer named in the environment the tests were started from, which would bypass
  // the search being tested.
  testing::ScopedEnvironment noChoice(L"QRLPACK_OSSLSIGNCODE", L"");
  const std::vector<std::string> signing = {"--sign-cert", U8(dir_ / L"c.pem"), "--sign-key", U8(dir_ / L"k.pem")};
  wchar_t oldPath[32768];
  const DWORD n = ::GetEnvironmentVariableW(L"PATH", oldPath, 32768);
  const std::wstring path(oldPath, n);
  std::string err;
  {
    // Lasts for this block only, so the second half runs with the old PATH again.
    testing::ScopedEnvironment onPath(L"PATH", signerFolder_.wstring() + L";" + path);
    ASSERT_EQ(Build(signing, &err), 0) << err;
    EXPECT_FALSE(Lines(dir_ / L"signer.log").empty());
  }
  // From the current folder, where anyone could have left one, it is not taken.
  fs::remove(dir_ / L"signer.log");
  // With the log and the setup gone, finding either later would mean that the signer ran or that a
  // setup was left behind.
  fs::remove(dir_ / L"setup.exe");
  wchar_t oldCurrent[MAX_PATH];
  ::GetCurrentDirectoryW(MAX_PATH, oldCurrent);
  // The build still finds its files from here, as their paths are absolute.
  ASSERT_TRUE(::SetCurrentDirectoryW(signerFolder_.c_str()));
  const int status = Build(signing, &err);
  ::SetCurrentDirectoryW(oldCurrent);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("cannot find osslsigncode on PATH"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / L"signer.log"));
  EXPECT_FALSE(fs::exists(dir_ / L"setup.exe"));
}

}  // namespace
}  // namespace qrl
