// The setup program's version information, as the file's properties and the
// system's prompts read it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "components/lib_functions.h"
#include "host/core/payload_fixtures.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// The +1 keeps the backslash, so the build's relative path QRL_SETUP_FROM_TESTS is joined directly
// to the folder of the running test program.
std::wstring SetupExe() {
  const std::wstring exe = ExeLongName();
  return exe.substr(0, exe.rfind(L'\\') + 1) + QRL_SETUP_FROM_TESTS;
}

// The file's whole version resource.
std::vector<char> VersionResource(const std::wstring& file) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  std::vector<char> data(size);
  // A missing resource (size 0) and a failed read both end as an empty vector, the one failure
  // sign that ExpectSetupVersionInfo tests before it looks up anything.
  if (size == 0 || !::GetFileVersionInfoW(file.c_str(), 0, size, data.data())) data.clear();
  return data;
}

std::wstring StringValue(const std::vector<char>& data, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  // The block name is the language and the code page in hexadecimal: 0416, then 04B0, which is
  // 1200. It must stay the same pair as the translation checked at the end of
  // ExpectSetupVersionInfo.
  const std::wstring path = L"\\StringFileInfo\\041604B0\\" + name;
  // A missing or empty string becomes a text that none of the expected values equals, so the
  // failure message shows which name was absent.
  if (!::VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0) return L"<none>";
  // The pointer leads into `data` and the text there ends with a zero; the returned string is a
  // copy and may outlive the resource.
  return std::wstring(static_cast<const wchar_t*>(value));
}

// An ASSERT here leaves only this function, not the test that called it, so both tests call it as
// their last step.
void ExpectSetupVersionInfo(const std::wstring& file) {
  const std::vector<char> data = VersionResource(file);
  ASSERT_FALSE(data.empty()) << "no version resource";
  EXPECT_EQ(StringValue(data, L"ProductName"), L"QRL Library");
  EXPECT_EQ(StringValue(data, L"CompanyName"), L"Vantora");
  EXPECT_EQ(StringValue(data, L"FileDescription"), L"Instala\u00E7\u00E3o da QRL Library");
  EXPECT_EQ(StringValue(data, L"LegalCopyright"), L"\u00A9 Vantora. Todos os direitos reservados.");
  EXPECT_EQ(StringValue(data, L"OriginalFilename"), L"setup.exe");
  EXPECT_EQ(StringValue(data, L"FileVersion"), QRL_VERSION_TEXT);
  EXPECT_EQ(StringValue(data, L"ProductVersion"), QRL_VERSION_TEXT);

  // The numbers agree with the text, "a.b.c.d".
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                               std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
                               std::to_wstring(LOWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, QRL_VERSION_TEXT);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  // One translation: Portuguese (Brazil), Unicode.
  WORD* translation = nullptr;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
  // One translation is two WORDs, language then code page, hence 4 bytes; a second pair would make
  // it 8.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0416);
  EXPECT_EQ(translation[1], 1200);
}

TEST(VersionInfo, SetupProgramNamesProductMakerAndBuildVersion) { ExpectSetupVersionInfo(SetupExe()); }

TEST(VersionInfo, APackedAndSignedSetupKeepsIt) {
  // Payload and certificate table lie behind the image, where the resource
  // reader never looks.
  ScratchFolder scratch;
  bool ok = false;
  std::string file = ReadBytes(SetupExe(), &ok) + testing::SampleArchive() + testing::SampleDescriptor() +
                     testing::Trailer(37065, 152);
  // Checked after the joining: without it a failed read would leave a file of payload alone, and
  // the error would show up later as a missing resource.
  ASSERT_TRUE(ok);
  const std::wstring path = scratch / L"signed setup.exe";
  ASSERT_TRUE(WriteBytes(path, testing::Signed(file, 1512)));
  ExpectSetupVersionInfo(path);
}

}  // namespace
}  // namespace qrl
