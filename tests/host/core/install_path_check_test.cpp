#include "core/install_path_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/safe_temp_name.h"
#include "core/text_functions.h"

namespace qrl {
namespace {

TEST(InstallPathCheck, FoldersUsersReallyHave) {
  const std::vector<std::wstring> names = {L"XDemoGrid.pas", L"QRLLib140.dpk"};
  const std::wstring deep = L"C:\\" + std::wstring(250, L'a');  // + "\XDemoGrid.pas" passes 259
  const struct {
    std::wstring folder;
    InstallPathCheck expected;
  } cases[] = {
      {L"C:\\Vantora\\QRLComps\\D14", InstallPathCheck::Ok},
      {L"C:\\Usuários\\José\\Área de Trabalho", InstallPathCheck::Ok},
      {L"D:\\Bibliotecas Ñandú\\Façade œuvre", InstallPathCheck::Ok},
      {L"C:\\Пользователи\\QRL", InstallPathCheck::NotAnsi},
      {L"C:\\Χρήστες\\QRL", InstallPathCheck::NotAnsi},
      {L"C:\\ユーザー\\QRL", InstallPathCheck::NotAnsi},
      {L"C:\\Compo\u0301nentes", InstallPathCheck::NotAnsi},  // a combining accent
      {deep, InstallPathCheck::TooLong},
      {L"C:\\Пользователи" + std::wstring(300, L'a'), InstallPathCheck::NotAnsi},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckInstallPath(c.folder, names), c.expected) << c.folder.size();
}

TEST(InstallPathCheck, TheLongestNameDecidesAtTheLimit) {
  const std::wstring name = L"XQzGradientPanelDsg.pas";  // longer than the writer's temporary name
  // Folder + "\" + name is exactly 259 characters: accepted; one more is not.
  const std::wstring folder = L"C:\\" + std::wstring(259 - 1 - name.size() - 3, L'd');
  EXPECT_EQ(CheckInstallPath(folder, {name, L"a.pas"}), InstallPathCheck::Ok);
  EXPECT_EQ(CheckInstallPath(folder + L"d", {name}), InstallPathCheck::TooLong);
  EXPECT_EQ(CheckInstallPath(folder + L"d", {L"a.pas"}), InstallPathCheck::Ok);
}

// Every file reaches the folder first under the safe writer's temporary
// name: at the limit, the folder joined with the longest such name is 259
// characters, however short the library's own names are.
TEST(InstallPathCheck, TheWritersTemporaryNameCountsAtTheLimit) {
  std::size_t longestTemp = 0;
  for (std::uint32_t pid : {0u, 4u, 0x1234u, 0xFFFFFFFCu})
    for (std::uint32_t counter : {1u, 99u, 0xFFFFu, 0xFFFFFFFFu})
      longestTemp = std::max(longestTemp, SafeTempName(SafeTempUnique(pid, counter)).size());
  ASSERT_EQ(longestTemp, kSafeTempNameLength);
  const std::vector<std::wstring> names = {L"a.pas", L"QRLLib140.dpk"};  // both shorter
  const std::wstring tight = L"C:\\" + std::wstring(259 - 1 - longestTemp - 3, L'd');
  ASSERT_EQ(JoinPath(tight, SafeTempName(0xFFFFFFFFu)).size(), kMaxToolPath);
  EXPECT_EQ(CheckInstallPath(tight, names), InstallPathCheck::Ok);
  EXPECT_EQ(CheckInstallPath(tight + L"\\", names), InstallPathCheck::Ok) << "a trailing backslash is not doubled";
  EXPECT_EQ(CheckInstallPath(tight + L"d", names), InstallPathCheck::TooLong);
}

TEST(SafeTempName, FixedLengthWhateverTheNumbers) {
  const struct {
    std::uint32_t unique;
    const wchar_t* name;
  } cases[] = {
      {0u, L"~qrl00000000.tmp"},
      {0x1Au, L"~qrl0000001A.tmp"},
      {0xDEADBEEFu, L"~qrlDEADBEEF.tmp"},
      {0xFFFFFFFFu, L"~qrlFFFFFFFF.tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unique);
    EXPECT_EQ(SafeTempName(c.unique), c.name);
    EXPECT_EQ(SafeTempName(c.unique).size(), kSafeTempNameLength);
  }
  // Attempts of one process get distinct names, and so do two processes'
  // first attempts.
  EXPECT_NE(SafeTempUnique(0x120, 1), SafeTempUnique(0x120, 2));
  EXPECT_NE(SafeTempUnique(0x120, 1), SafeTempUnique(0x124, 1));
}

}  // namespace
}  // namespace qrl
