#include "core/installation_lock.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace qrl {
namespace {

// One name per folder whatever its letter case (Windows names the folder
// alike); another folder, even one above or below it, has another. The name
// is a kernel object's: in the global namespace, no further backslash, well
// within the 260 characters such a name may have.
TEST(InstallationLock, OneNamePerFolder) {
  const std::wstring name = InstallationLockName(L"C:\\Vantora\\QRLComps\\D14");
  EXPECT_EQ(InstallationLockName(L"c:\\VANTORA\\qrlcomps\\d14"), name);
  EXPECT_EQ(InstallationLockName(L"C:\\VANTORA\\QRLCOMPS\\D14"), name);
  for (const wchar_t* other : {L"C:\\Vantora\\QRLComps\\D7", L"C:\\Vantora\\QRLComps", L"C:\\Vantora\\QRLComps\\D14\\Sub",
                               L"D:\\Vantora\\QRLComps\\D14", L"Q:\\"}) {
    SCOPED_TRACE(TextToUtf8(other));
    EXPECT_NE(InstallationLockName(other), name);
  }
  for (const std::wstring& n : {name, InstallationLockName(L"C:\\" + std::wstring(240, L'x'))}) {
    ASSERT_TRUE(n.starts_with(L"Global\\QRLLibrary.Installation."));
    EXPECT_EQ(n.find(L'\\', 7), std::wstring::npos);
    EXPECT_LT(n.size(), 260u);
  }
}

}  // namespace
}  // namespace qrl
