// One setup or uninstaller at a time per installation folder, whatever form
// each was given the folder in.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/encoding.h"
#include "core/ordinal_case.h"
#include "session/installation_lock.h"
#include "win/support/scratch_folder.h"
#include "win/support/system_names.h"

namespace qrl {
namespace {

using State = InstallationLock::State;
using testing::ScratchFolder;

TEST(InstallationLock, OneHolderPerFolderInEveryFormUntilItLetsGo) {
  const ScratchFolder base;
  const std::wstring folder = base / L"Biblioteca de Componentes QRL";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  const std::wstring shortForm = testing::SystemShortName(folder);
  ASSERT_FALSE(shortForm.empty());
  ASSERT_NE(shortForm, folder) << "no 8.3 form to test with";

  {
    const InstallationLock first = InstallationLock::Take(folder);
    ASSERT_EQ(first.state(), State::Taken);
    EXPECT_TRUE(first.handle());
    for (const std::wstring& form : {folder, folder + L"\\", shortForm, OrdinalUpperText(folder)}) {
      SCOPED_TRACE(TextToUtf8(form));
      const InstallationLock second = InstallationLock::Take(form);
      EXPECT_EQ(second.state(), State::Busy);
      EXPECT_FALSE(second.handle());
    }
    // Another folder, the one above or one not made yet, is another installation.
    for (const std::wstring& other : {base.path(), base / L"Outra"}) {
      SCOPED_TRACE(TextToUtf8(other));
      EXPECT_EQ(InstallationLock::Take(other).state(), State::Taken);
    }
  }
  EXPECT_EQ(InstallationLock::Take(folder).state(), State::Taken) << "not let go with its holder";
}

// The uninstaller hands its lock to its second step: a program started with
// handle inheritance holds it on after the first has let go.
TEST(InstallationLock, AnInheritableLockGoesOnInTheProgramThatInheritsIt) {
  const ScratchFolder base;
  const std::wstring folder = base / L"QRL";
  DWORD flags = 0;
  {
    const InstallationLock plain = InstallationLock::Take(folder);
    ASSERT_EQ(plain.state(), State::Taken);
    ASSERT_TRUE(::GetHandleInformation(plain.handle(), &flags));
    EXPECT_FALSE(flags & HANDLE_FLAG_INHERIT) << "a compiler the setup starts would hold it";
  }
  const InstallationLock handed = InstallationLock::Take(folder, true);
  ASSERT_EQ(handed.state(), State::Taken);
  ASSERT_TRUE(::GetHandleInformation(handed.handle(), &flags));
  EXPECT_TRUE(flags & HANDLE_FLAG_INHERIT);
}

}  // namespace
}  // namespace qrl
