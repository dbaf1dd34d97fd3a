#include "core/folder_access.h"

#include <gtest/gtest.h>

#include "core/encoding.h"

namespace qrl {
namespace {

TEST(FolderAccess, TheInstallingUserTheAdministratorsAndTheSystemWriteEveryUserReads) {
  const auto list = MadeFolderAccess(L"S-1-5-21-3623811015-3361044348-30300820-1013");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->grants, (std::vector<FolderGrant>{{L"S-1-5-21-3623811015-3361044348-30300820-1013", kFullControl},
                                                    {kSidAdministrators, kFullControl},
                                                    {kSidLocalSystem, kFullControl},
                                                    {kSidUsers, kReadAndExecute}}));
  EXPECT_EQ(FolderAccessSddl(*list),
            L"D:P(A;OICI;0x1f01ff;;;S-1-5-21-3623811015-3361044348-30300820-1013)"
            L"(A;OICI;0x1f01ff;;;S-1-5-32-544)(A;OICI;0x1f01ff;;;S-1-5-18)(A;OICI;0x1200a9;;;S-1-5-32-545)");
}

// Run by a deployment tool as the system: one entry for it.
TEST(FolderAccess, TheSystemAsTheUserIsNamedOnce) {
  const auto list = MadeFolderAccess(kSidLocalSystem);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->grants, (std::vector<FolderGrant>{{kSidAdministrators, kFullControl},
                                                    {kSidLocalSystem, kFullControl},
                                                    {kSidUsers, kReadAndExecute}}));
}

// A list without its own user would lock a standard user out of the folder
// being installed into; text that is no SID could also end an entry of the
// descriptor string and add one of its own.
TEST(FolderAccess, NoListForWhatIsNotASid) {
  for (const wchar_t* sid : {L"", L"S-1-", L"S-1-5-", L"S-1-5--21", L"s-1-5-18", L"S-1-5-21-1)(A;OICI;FA;;;WD",
                             L"S-1-5-21 ", L"BA", L"S-1-5-x"}) {
    SCOPED_TRACE(TextToUtf8(sid));
    EXPECT_FALSE(MadeFolderAccess(sid));
  }
  EXPECT_TRUE(MadeFolderAccess(L"S-1-5-21-0-0-0-1000"));
}

}  // namespace
}  // namespace qrl
