// The registry manager and the file finder read from form-file text, as the
// setup's forms carry them.
#include "components/find_file.h"
#include "components/reg_manager.h"
#include "ui/form.h"
#include "ui/form_reader.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// Both classes are registered before the text is read, because the text names the component types
// only by their class names.
TEST(ComponentFormFile, StoredSettingsOverrideTheDefaults) {
  ui::ClassRegistry& registry = ui::ClassRegistry::Instance();
  RegisterRegManagerClass(registry);
  RegisterFindFileClass(registry);
  ui::Form form(nullptr);
  ui::ReadFormText(form, LR"(object F: TForm
  object RegIde: TQzRegManager
    AutoCreate = False
    RootKey = HKeyLocalMachine
    Key = 'SOFTWARE\Borland\Delphi\7.0'
  end
  object RegUser: TQzRegManager
  end
  object FindFile1: TQzFindFile
    Options = [foIncludePath, foReadOnlyFiles, foHiddenFiles, foSysFiles]
    FileToSearch = '*.pas'
    InitialDir = 'C:\'
    MaxFiles = 5
  end
end
)");
  auto* ide = dynamic_cast<TQzRegManager*>(form.FindComponent(L"RegIde"));
  ASSERT_NE(ide, nullptr);
  EXPECT_FALSE(ide->GetAutoCreate());
  EXPECT_EQ(ide->GetRootKey(), TQzRootKeys::HKeyLocalMachine);
  EXPECT_EQ(ide->GetKey(), L"SOFTWARE\\Borland\\Delphi\\7.0");
  // RegUser stores no properties, so these two checks show the values a fresh component keeps:
  // AutoCreate on and the current user's root.
  auto* user = dynamic_cast<TQzRegManager*>(form.FindComponent(L"RegUser"));
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->GetAutoCreate());
  EXPECT_EQ(user->GetRootKey(), TQzRootKeys::HKeyCurrentUser);

  auto* finder = dynamic_cast<TQzFindFile*>(form.FindComponent(L"FindFile1"));
  ASSERT_NE(finder, nullptr);
  // The stored set replaces the default rather than adding to it: the default includes
  // foRecursiveDir, which is missing from the text and must be missing here.
  EXPECT_EQ(finder->GetOptions(), foIncludePath | foReadOnlyFiles | foHiddenFiles | foSysFiles);
  EXPECT_EQ(finder->GetFileToSearch(), L"*.pas");
  EXPECT_EQ(finder->GetInitialDir(), L"C:");
  EXPECT_EQ(finder->GetMaxFiles(), 5);
}

}  // namespace
}  // namespace qrl
