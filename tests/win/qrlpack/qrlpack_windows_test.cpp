/*
 * Runs the qrlpack tool in-process through build, verify and extract, in a temporary folder whose
 * own name has accents. Helpers write the input files as raw bytes, pass paths to the tool as
 * UTF-8 and read the results back for comparison. The steps depend on each other: verify and
 * extract work on the setup.exe that build has just put in place of an older one.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/encoding.h"
#include "payload/payload_fixtures.h"
#include "qrlpack.h"

namespace fs = std::filesystem;

namespace qrl {
namespace {

// A file that cannot be opened reads as an empty string, so a missing output fails the comparison
// with its expected bytes.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Goes through the wide string because path::string() would give the system's code page, while the
// tool's arguments are passed here as UTF-8.
std::string U8(const fs::path& p) { return TextToUtf8(p.wstring()); }

int RunTool(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::ostringstream out, errors;
  const int status = qrlpack::RunQrlpack(args, out, errors);
  if (err) *err = errors.str();
  return status;
}

TEST(QrlpackWindows, AccentedNamesRoundTripAndTheOutputIsReplaced) {
  const fs::path dir = fs::temp_directory_path() /
                       (L"qrlpack-ação-" + std::to_wstring(GetCurrentProcessId()));
  // Clears what a stopped run with the same process id may have left; a failed ASSERT below skips
  // the removal at the end.
  fs::remove_all(dir);
  fs::create_directories(dir / L"lib");
  const std::string descriptor =
      "[SETUP]\r\nVersion=14\r\n[COMPONENTS]\r\nCount=1\r\nFiles=Instalação;\r\nNames=T;\r\n";
  WriteFile(dir / L"stub.exe", "MZ");
  // The literal is UTF-8, so it is decoded and encoded again: on disk each accented letter of the
  // descriptor takes one byte.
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
  // rfind with position 0 can match only at the very start, so this checks that the stub comes
  // first in the output.
  EXPECT_EQ(setup.rfind("MZ", 0), 0u);
  EXPECT_NE(setup.find(testing::Record("Instala\xE7\xE3o.pas", "unit")), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / L".setup.exe.qrlpack-tmp"));

  EXPECT_EQ(RunTool({"verify", U8(dir / L"setup.exe")}, &err), 0) << err;
  ASSERT_EQ(RunTool({"extract", U8(dir / L"setup.exe"), U8(dir / L"out")}, &err), 0) << err;
  EXPECT_EQ(ReadFile(dir / L"out" / L"Instalação.pas"), "unit");
  EXPECT_EQ(ReadFile(dir / L"out" / L"QRLLib140.dpk"), "package");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qrl
