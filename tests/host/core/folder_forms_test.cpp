// The forms a destination folder is typed or stored in: a trailing
// backslash, a drive's root, short (8.3) names, letter case.
#include "core/folder_forms.h"

#include <gtest/gtest.h>

#include <map>

#include "core/encoding.h"
#include "core/ordinal_case.h"

namespace qrl {
namespace {

// A machine where C:\Program Files (PROGRA~1) and D:\ exist, the lookup
// answering as GetLongPathNameW does: in the case typed for the parts it
// keeps, the long names for the short ones.
std::optional<std::wstring> Lookup(const std::wstring& path) {
  static const std::map<std::wstring, std::wstring> kLong = {
      {L"C:\\", L"C:\\"},
      {L"C:\\PROGRAM FILES", L"C:\\Program Files"},
      {L"C:\\PROGRA~1", L"C:\\Program Files"},
      {L"C:\\PROGRAM FILES\\VANTORA LIBRARY", L"C:\\Program Files\\Vantora Library"},
      {L"C:\\PROGRA~1\\VANTOR~1", L"C:\\Program Files\\Vantora Library"},
      {L"D:\\", L"D:\\"},
  };
  const auto found = kLong.find(OrdinalUpperText(path));
  if (found == kLong.end()) return std::nullopt;
  return found->second;
}

TEST(FolderForms, OneStoredFormForEveryTypedForm) {
  const struct {
    const wchar_t* typed;
    const wchar_t* stored;
  } cases[] = {
      {L"D:\\QRL", L"D:\\QRL"},
      {L"D:\\QRL\\", L"D:\\QRL"},
      {L"D:\\QRL\\\\", L"D:\\QRL"},
      {L"D:\\", L"D:\\"},
      {L"d:\\", L"D:\\"},
      {L"D:", L"D:"},  // not a full path: left for the checks to refuse
      {L"C:\\PROGRA~1\\QRL", L"C:\\Program Files\\QRL"},
      {L"C:\\PROGRA~1\\QRL\\", L"C:\\Program Files\\QRL"},
      {L"c:\\progra~1\\VANTOR~1", L"C:\\Program Files\\Vantora Library"},
      {L"C:\\PROGRA~1\\VANTOR~1\\D7\\Novo", L"C:\\Program Files\\Vantora Library\\D7\\Novo"},
      {L"C:\\Program Files", L"C:\\Program Files"},
      {L"E:\\Nada\\QRL", L"E:\\Nada\\QRL"},  // nothing of it exists: as typed
      {L"\\\\server\\share\\QRL\\", L"\\\\server\\share\\QRL"},
      {L"\\\\server\\share\\", L"\\\\server\\share\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.typed));
    EXPECT_EQ(CanonicalFolder(c.typed, Lookup), c.stored);
    // The stored form is its own stored form.
    EXPECT_EQ(CanonicalFolder(c.stored, Lookup), c.stored);
  }
  EXPECT_EQ(CanonicalFolder(L"C:\\PROGRA~1\\QRL\\", nullptr), L"C:\\PROGRA~1\\QRL");
}

TEST(FolderForms, EquivalentFormsNameOneFolder) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  } cases[] = {
      {L"C:\\Program Files\\QRL", L"C:\\PROGRA~1\\QRL", true},
      {L"C:\\Program Files\\QRL", L"c:\\progra~1\\qrl\\", true},
      {L"D:\\", L"d:\\", true},
      {L"D:\\", L"D:", false},
      {L"D:\\QRL\\", L"D:\\QRL", true},
      {L"C:\\Program Files\\Vantora Library", L"C:\\PROGRA~1\\VANTOR~1", true},
      {L"C:\\Program Files\\QRL", L"C:\\Program Files\\QRL7", false},
      {L"C:\\PROGRA~2\\QRL", L"C:\\Program Files\\QRL", false},  // an 8.3 name of nothing
      {L"D:\\QRL", L"D:\\QRL\\D7", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.a) + " | " + TextToUtf8(c.b));
    EXPECT_EQ(SameFolderAnyForm(c.a, c.b, Lookup), c.same);
    EXPECT_EQ(SameFolderAnyForm(c.b, c.a, Lookup), c.same);
  }
}

}  // namespace
}  // namespace qrl
