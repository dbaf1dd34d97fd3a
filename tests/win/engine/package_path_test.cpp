// After a registration the package folder is put on the user's PATH when
// neither PATH holds it: the user's value keeps its type, the system's is
// never changed, and the running programs are told of the change.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "components/reg_manager.h"
#include "core/ordinal_case.h"
#include "core/text_functions.h"
#include "core/user_path.h"
#include "core/install_record.h"
#include "engine/configuration_stage.h"
#include "engine/undo_installation.h"
#include "ui/handles.h"
#include "ui/write_faults.h"
#include "win/support/scratch_folder.h"

namespace qrl {
namespace {

// Holds a value exactly as the registry does, type and bytes apart, so a test can plant a
// REG_EXPAND_SZ or a malformed type, compare the type afterwards and put back what was there
// before.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

constexpr const wchar_t* kSystemKey = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// A missing key, a missing value and a failing query all give nothing. The first query asks for
// the size alone, the second fills a buffer of that size.
std::optional<RawValue> ReadRaw(HKEY root, const wchar_t* key) {
  ui::UniqueRegKey k;
  if (::RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE, k.put()) != ERROR_SUCCESS) return std::nullopt;
  RawValue v;
  DWORD size = 0;
  if (::RegQueryValueExW(k.get(), L"PATH", nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  v.data.resize(size);
  if (::RegQueryValueExW(k.get(), L"PATH", nullptr, &v.type, v.data.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second query writes back the bytes it really copied, so a value that shrank between the
  // two calls leaves no stale tail.
  v.data.resize(size);
  return v;
}

// The counterpart of ReadRaw: nothing deletes the value, so a PATH that was absent can be made
// absent again. ASSERT_EQ needs a void function, and its failure leaves only this helper, not the
// test that called it.
void WriteRaw(HKEY root, const wchar_t* key, const std::optional<RawValue>& value) {
  ui::UniqueRegKey k;
  ASSERT_EQ(::RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.put(), nullptr), ERROR_SUCCESS);
  if (!value) {
    ::RegDeleteValueW(k.get(), L"PATH");
    return;
  }
  ASSERT_EQ(::RegSetValueExW(k.get(), L"PATH", 0, value->type, value->data.data(),
                             static_cast<DWORD>(value->data.size())),
            ERROR_SUCCESS);
}

// The terminating null is stored too, as the registry expects of string types: "C:\Tools" has 8
// characters and becomes 9 * 2 = 18 bytes.
RawValue Text(DWORD type, const std::wstring& text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return {type, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

// Trailing nulls are dropped, so texts compare equal whether or not the writer stored a
// terminator. The type is not looked at: the multi-string bytes 'C',0,0,0,0,0 read as "C".
std::wstring TextOf(const RawValue& v) {
  std::wstring text(reinterpret_cast<const wchar_t*>(v.data.data()), v.data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

std::wstring Expanded(const wchar_t* text) {
  wchar_t out[32768];
  const DWORD n = ::ExpandEnvironmentStringsW(text, out, 32768);
  // The count returned includes the terminating null, hence n - 1; zero means failure and becomes
  // an empty text.
  return n ? std::wstring(out, n - 1) : std::wstring();
}

// A top-level window that counts the environment-change broadcasts.
class BroadcastListener {
 public:
  // The window has no parent because broadcasts reach top-level windows only; without WS_VISIBLE
  // it is not shown. Later listeners find the class already registered, so that result is ignored
  // and they use the existing class. Messages that arrive during creation find no object yet.
  BroadcastListener() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QrlEnvironmentListener";
    ::RegisterClassW(&wc);
    wnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~BroadcastListener() { ::DestroyWindow(wnd_); }
  int count = 0;

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<BroadcastListener*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
    // The text parameter of this message may be null, and other settings announce themselves by
    // the same message, so only the exact text "Environment" counts. The tests run no message
    // loop: a broadcast is counted because it is sent, not posted.
    if (self && msg == WM_SETTINGCHANGE && lp && std::wstring(reinterpret_cast<const wchar_t*>(lp)) == L"Environment")
      ++self->count;
    return ::DefWindowProcW(wnd, msg, wp, lp);
  }
  HWND wnd_ = nullptr;
};

// The tests work on the real PATH values of the user and the system, so they need write access to
// HKEY_LOCAL_MACHINE and must not run beside anything else that changes those values.
class PackagePath : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both values are read before a test touches them; an empty user_ records that the user had no
    // PATH.
    user_ = ReadRaw(HKEY_CURRENT_USER, L"Environment");
    system_ = ReadRaw(HKEY_LOCAL_MACHINE, kSystemKey);
    ASSERT_TRUE(system_) << "the prefix has a system PATH";
    choice_.version = 14;
    choice_.installDir = L"C:\\Vantora\\QRLComps\\D14";
  }
  // Runs after a failed assertion in a test as well, so the next test starts from the original
  // values.
  void TearDown() override {
    WriteRaw(HKEY_CURRENT_USER, L"Environment", user_);
    WriteRaw(HKEY_LOCAL_MACHINE, kSystemKey, system_);
  }
  PathAddition Addition(const std::wstring& dplOutputDir) {
    // Being static, the managers are made at the first call and shared by every later one in the
    // process.
    static TQzRegManager regMan(nullptr), env(nullptr), codGear(nullptr), cg12(nullptr), embarcadero(nullptr);
    return AddPackageFolderToPath(choice_, {dplOutputDir, dplOutputDir}, {regMan, env, codGear, cg12, embarcadero});
  }
  // The folder added, else an empty text.
  std::wstring Add(const std::wstring& dplOutputDir) {
    // A refusal to add is not a failure: both "already there" and "too long" come back as an empty
    // text with failed unset. Tests that expect a failure call Addition directly.
    const PathAddition addition = Addition(dplOutputDir);
    EXPECT_FALSE(addition.failed);
    return addition.added ? addition.folder : L"";
  }

  std::optional<RawValue> user_, system_;
  InstallChoice choice_;
};

TEST_F(PackagePath, TheUsersPathGetsTheFolderOnlyWhenNeitherPathHasIt) {
  const std::wstring bpl = L"C:\\RAD Studio\\7.0\\Bpl";
  // The expanded form is what the folder is given as, while the case below stores
  // %USERPROFILE%\Bpl; they match only if the stored value is expanded before the comparison.
  const std::wstring profileBpl = Expanded(L"%USERPROFILE%\\Bpl");
  ASSERT_FALSE(profileBpl.empty());
  const struct {
    const char* what;
    std::optional<RawValue> user;
    std::wstring systemExtra;
    std::wstring folder;
    std::optional<RawValue> after;  // nothing: the user's PATH stays as it was
  } cases[] = {
      {"absent", std::nullopt, L"", bpl, Text(REG_SZ, bpl)},
      {"other folders", Text(REG_SZ, L"C:\\Tools"), L"", bpl, Text(REG_SZ, L"C:\\Tools;" + bpl)},
      {"in the user's", Text(REG_SZ, L"C:\\Tools;" + bpl), L"", bpl, std::nullopt},
      {"in the system's", Text(REG_SZ, L"C:\\Tools"), L";" + bpl, bpl, std::nullopt},
      {"another case and a trailing backslash", Text(REG_SZ, L"c:\\rad studio\\7.0\\BPL\\"), L"", bpl,
       std::nullopt},
      {"expand value holding it", Text(REG_EXPAND_SZ, L"%USERPROFILE%\\Bpl"), L"", profileBpl, std::nullopt},
      {"expand value without it", Text(REG_EXPAND_SZ, L"%USERPROFILE%\\bin"), L"", bpl,
       Text(REG_EXPAND_SZ, L"%USERPROFILE%\\bin;" + bpl)},
      {"a multi-string value", RawValue{REG_MULTI_SZ, {'C', 0, 0, 0, 0, 0}}, L"", bpl, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(HKEY_CURRENT_USER, L"Environment", c.user);
    // Built from the saved value and not from the current one, so the extra folder of one case
    // does not pile up in the next.
    RawValue system = Text(system_->type, TextOf(*system_) + c.systemExtra);
    WriteRaw(HKEY_LOCAL_MACHINE, kSystemKey, system);
    BroadcastListener listener;

    const std::wstring added = Add(c.folder);

    // The after column decides everything: with a value, the folder is returned and one broadcast
    // is counted; without one, the result is empty, nobody is told and the seeded value must still
    // be there.
    EXPECT_EQ(added, c.after ? c.folder : L"");
    EXPECT_EQ(listener.count, c.after ? 1 : 0) << "told once when, and only when, PATH changed";
    const std::optional<RawValue> now = ReadRaw(HKEY_CURRENT_USER, L"Environment");
    const std::optional<RawValue>& expected = c.after ? c.after : c.user;
    ASSERT_EQ(now.has_value(), expected.has_value());
    if (now) {
      // An expand value must stay one, or the %USERPROFILE% in it would no longer be resolved.
      EXPECT_EQ(now->type, expected->type);
      EXPECT_EQ(TextOf(*now), TextOf(*expected));
    }
    const std::optional<RawValue> systemNow = ReadRaw(HKEY_LOCAL_MACHINE, kSystemKey);
    ASSERT_TRUE(systemNow);
    EXPECT_EQ(systemNow->type, system.type);
    EXPECT_EQ(TextOf(*systemNow), TextOf(system)) << "the system's PATH is never changed";
  }
}

TEST_F(PackagePath, AFreshUserGetsTheFolderOnceAndNeverTwice) {
  WriteRaw(HKEY_CURRENT_USER, L"Environment", std::nullopt);
  EXPECT_EQ(Add(L"C:\\RAD Studio\\7.0\\Bpl"), L"C:\\RAD Studio\\7.0\\Bpl");
  // The second call finds the folder in the value that the first one wrote.
  EXPECT_EQ(Add(L"C:\\RAD Studio\\7.0\\Bpl"), L"");
  const std::optional<RawValue> now = ReadRaw(HKEY_CURRENT_USER, L"Environment");
  ASSERT_TRUE(now);
  EXPECT_EQ(now->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(TextOf(*now), L"C:\\RAD Studio\\7.0\\Bpl");
}

TEST_F(PackagePath, VersionsWithoutAnOutputFolderAddTheInstallationFolder) {
  // The seeded value ends in a semicolon, and the expected result shows that no second one is put
  // before the new folder.
  WriteRaw(HKEY_CURRENT_USER, L"Environment", Text(REG_SZ, L"C:\\Tools;"));
  choice_.version = 3;
  choice_.installDir = L"C:\\Vantora\\QRLComps\\D3";
  EXPECT_EQ(Add(L""), L"C:\\Vantora\\QRLComps\\D3");
  const std::optional<RawValue> now = ReadRaw(HKEY_CURRENT_USER, L"Environment");
  ASSERT_TRUE(now);
  EXPECT_EQ(TextOf(*now), L"C:\\Tools;C:\\Vantora\\QRLComps\\D3");
}

TEST_F(PackagePath, APathThatWouldPassWindowsLimitsIsLeftAlone) {
  const std::wstring bpl = L"C:\\RAD Studio\\7.0\\Bpl";
  // The folder has 21 characters, so the first case would reach 2026 + 1 + 21 = 2048, one past the
  // limit. In the second the user's PATH is short, and the system's length alone causes the
  // refusal.
  const struct {
    const char* what;
    std::wstring user;
    std::wstring systemExtra;
  } cases[] = {
      // The user's PATH at 2,047 characters with the folder's ";" and name.
      {"the user's limit", std::wstring(2047 - bpl.size(), L'u'), L""},
      // The programs' environment block past 32,767 characters.
      {"the environment block", L"C:\\Tools", L";" + std::wstring(32767, L's')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(HKEY_CURRENT_USER, L"Environment", Text(REG_SZ, c.user));
    WriteRaw(HKEY_LOCAL_MACHINE, kSystemKey, Text(system_->type, TextOf(*system_) + c.systemExtra));
    BroadcastListener listener;
    EXPECT_EQ(Add(bpl), L"");
    EXPECT_EQ(listener.count, 0);
    const std::optional<RawValue> now = ReadRaw(HKEY_CURRENT_USER, L"Environment");
    ASSERT_TRUE(now);
    EXPECT_EQ(TextOf(*now), c.user);
  }
  // One character less: the user's PATH just holds it.
  WriteRaw(HKEY_LOCAL_MACHINE, kSystemKey, system_);
  // The system's PATH is put back first, as the last case left it oversized. Now 2025 + 1 + 21 =
  // 2047, which is still accepted.
  WriteRaw(HKEY_CURRENT_USER, L"Environment", Text(REG_SZ, std::wstring(2047 - bpl.size() - 1, L'u')));
  EXPECT_EQ(Add(bpl), bpl);
  EXPECT_EQ(TextOf(*ReadRaw(HKEY_CURRENT_USER, L"Environment")).size(), 2047u);
}

TEST_F(PackagePath, AUsersPathThatCannotBeWrittenIsAFailureAndNobodyIsTold) {
  const std::wstring bpl = L"C:\\RAD Studio\\7.0\\Bpl";
  // The value refused, or its key not opened for writing at all (a policy
  // that locks the user's environment).
  const struct {
    const char* what;
    ui::WriteKind kind;
    std::wstring target;
  } cases[] = {
      {"value refused", ui::WriteKind::RegistryValue, kPathValueName},
      {"key refused", ui::WriteKind::RegistryKey, std::wstring(L"HKEY_CURRENT_USER\\") + kUserEnvironmentKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(HKEY_CURRENT_USER, L"Environment", Text(REG_SZ, L"C:\\Tools"));
    BroadcastListener listener;
    // The hook makes the matching write fail with the code it returns, and zero lets a write
    // through. It holds a reference to the loop's case, so the previous hook must be back before
    // the iteration ends.
    const ui::WriteFaultHook previous =
        ui::SetWriteFaultHook([&c](ui::WriteKind kind, const std::wstring& target) -> DWORD {
          return kind == c.kind && EqualsOrdinalNoCase(target, c.target) ? ERROR_ACCESS_DENIED : 0;
        });
    const PathAddition addition = Addition(bpl);
    ui::SetWriteFaultHook(previous);
    EXPECT_TRUE(addition.failed);
    EXPECT_FALSE(addition.added);
    // The folder is named even on failure, so the caller can still say which one is missing from
    // PATH.
    EXPECT_EQ(addition.folder, bpl);
    EXPECT_EQ(listener.count, 0);
    EXPECT_EQ(TextOf(*ReadRaw(HKEY_CURRENT_USER, L"Environment")), L"C:\\Tools");
  }
}

TEST_F(PackagePath, TheUsersPathPutBackByTheUninstallerIsToldToTheRunningPrograms) {
  const std::wstring before = L"C:\\Tools", after = L"C:\\Tools;C:\\RAD Studio\\7.0\\Bpl";
  WriteRaw(HKEY_CURRENT_USER, L"Environment", Text(REG_SZ, after));
  InstallRecord record;
  record.ideVersion = 14;
  // The record points at a scratch folder and a test entry key, which keeps the undo away from a
  // real installation.
  const testing::ScratchFolder folder;
  record.installDir = folder.path();
  record.entryKey = L"QRLLibrary_Test";
  RecordedValue path;
  path.key = L"Environment";
  path.name = L"PATH";
  // For a list, entries names what the installation added, here the one folder by which after
  // differs from before.
  path.kind = ValueKind::List;
  path.before = StringData(before);
  path.after = StringData(after);
  path.entries = {L"C:\\RAD Studio\\7.0\\Bpl"};
  record.values = {path};
  BroadcastListener listener;
  const UndoReport report = UndoInstallation(record);
  EXPECT_EQ(report.failed, std::vector<std::wstring>());
  EXPECT_EQ(TextOf(*ReadRaw(HKEY_CURRENT_USER, L"Environment")), before);
  EXPECT_EQ(listener.count, 1);
  // Nothing of the environment undone: nobody is told.
  record.values.front().key = L"Software\\QRL Test";
  // Only the key in the record has changed. A fresh listener starts from zero, so the broadcast of
  // the first undo cannot be mistaken for one of the second.
  BroadcastListener quiet;
  UndoInstallation(record);
  EXPECT_EQ(quiet.count, 0);
}

}  // namespace
}  // namespace qrl
