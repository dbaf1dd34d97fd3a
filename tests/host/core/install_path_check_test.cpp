#include "core/install_path_check.h"

#include <gtest/gtest.h>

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
  const std::wstring name = L"QRLLib140.dpk";  // 13 characters
  // Folder + "\" + name is exactly 259 characters: accepted; one more is not.
  const std::wstring folder = L"C:\\" + std::wstring(259 - 1 - name.size() - 3, L'd');
  EXPECT_EQ(CheckInstallPath(folder, {name, L"a.pas"}), InstallPathCheck::Ok);
  EXPECT_EQ(CheckInstallPath(folder + L"d", {name}), InstallPathCheck::TooLong);
  EXPECT_EQ(CheckInstallPath(folder + L"d", {L"a.pas"}), InstallPathCheck::Ok);
  // The temporary file of a replacement (11 characters) counts even when
  // every name is shorter; a trailing backslash is not doubled.
  const std::wstring tight = L"C:\\" + std::wstring(259 - 1 - 11 - 3, L'd');
  EXPECT_EQ(CheckInstallPath(tight, {L"a.pas"}), InstallPathCheck::Ok);
  EXPECT_EQ(CheckInstallPath(tight + L"\\", {L"a.pas"}), InstallPathCheck::Ok);
  EXPECT_EQ(CheckInstallPath(tight + L"d", {L"a.pas"}), InstallPathCheck::TooLong);
}

}  // namespace
}  // namespace qrl
