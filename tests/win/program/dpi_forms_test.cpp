// Every form of the setup and the uninstaller at 120, 144 and 192 DPI (the
// test seam stands in for the display): made with its window, each is its
// 96-DPI self times the scale, client area, controls and fonts, within a
// pixel; and no caption is wider at the larger scale than its control,
// measured in the control's own font.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frm_config.h"
#include "engine/frm_copiar.h"
#include "engine/frm_desinstalar.h"
#include "engine/frm_inst_manual.h"
#include "session/setup_state.h"
#include "setup/frm_encerrar.h"
#include "setup/frm_fundo.h"
#include "setup/frm_main.h"
#include "setup/frm_sel_dir.h"
#include "setup/setup_classes.h"
#include "ui/controls/bit_btn.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/label.h"
#include "ui/dpi.h"
#include "win/support/child_test.h"
#include "win/support/form_layout.h"
#include "win/setup/setup_forms_test.h"
#include "win/ui/test_support.h"

namespace qrl {
namespace {

using testing::CaptionWidth;
using testing::ExpectScaledLayout;
using testing::TakeLayout;

struct FormCase {
  const char* name;
  std::function<std::unique_ptr<ui::Form>()> make;
};

template <class F>
FormCase Case(const char* name) {
  return {name, [] { return std::unique_ptr<ui::Form>(std::make_unique<F>(nullptr)); }};
}

const FormCase kForms[] = {
    Case<TFrmMain>("TFrmMain"),           Case<TFrmSelDir>("TFrmSelDir"),
    Case<TFrmEncerrar>("TFrmEncerrar"),   Case<TFrmFundo>("TFrmFundo"),
    Case<TFrmCopiar>("TFrmCopiar"),       Case<TFrmConfig>("TFrmConfig"),
    Case<TFrmInstManual>("TFrmInstManual"), Case<TFrmDesinstalar>("TFrmDesinstalar"),
};

// The caption as drawn: "&&" is one ampersand, a single "&" marks the key.
std::wstring Drawn(const std::wstring& caption) {
  std::wstring out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// The room a one-line caption has in its control, and the caption; zero
// room for controls whose text wraps or is not a caption.
struct CaptionRoom {
  int room = 0;
  std::wstring text;
};

CaptionRoom RoomOf(ui::Control& c, int dpi) {
  if (auto* label = dynamic_cast<ui::Label*>(&c)) {
    if (label->WordWrap()) return {};
    return {label->Width(), Drawn(label->Caption())};
  }
  if (auto* box = dynamic_cast<ui::CheckBox*>(&c)) {
    if (box->WordWrap()) return {};
    return {box->Width() - ScaleDpi(16, dpi), Drawn(box->Caption())};
  }
  if (dynamic_cast<ui::Button*>(&c)) return {c.Width() - 2 * ScaleDpi(3, dpi), Drawn(c.Caption())};
  return {};
}

class DpiFormsTest : public test::SetupFormsTest {
 protected:
  void TearDown() override {
    ui::SetDpiForTests(0);
    SetupFormsTest::TearDown();
  }

  // The form made at dpi, with its window; closed and freed after `check`.
  void WithForm(const FormCase& form, int dpi, const std::function<void(ui::Form&)>& check) {
    ui::SetDpiForTests(dpi);
    std::unique_ptr<ui::Form> f = form.make();
    f->HandleNeeded();
    check(*f);
    // The wizard removes its work folder when closed without its question.
    GetSetupState().SkipQuitConfirm = true;
    f.reset();
    ui::SetDpiForTests(0);
  }
};

TEST_F(DpiFormsTest, EveryFormIsItsNinetySixDpiLayoutTimesTheScale) {
  for (const FormCase& form : kForms) {
    SCOPED_TRACE(form.name);
    testing::FormLayout at96;
    WithForm(form, 96, [&](ui::Form& f) {
      EXPECT_EQ(f.PixelsPerInch(), 96);
      at96 = TakeLayout(f);
    });
    for (int dpi : {120, 144, 192}) {
      SCOPED_TRACE(dpi);
      WithForm(form, dpi, [&](ui::Form& f) {
        EXPECT_EQ(f.PixelsPerInch(), dpi);
        ExpectScaledLayout(at96, TakeLayout(f), dpi);
      });
    }
  }
}

TEST_F(DpiFormsTest, NoCaptionOutgrowsItsControlAtALargerScale) {
  size_t checked = 0;
  for (const FormCase& form : kForms) {
    SCOPED_TRACE(form.name);
    // The captions that fit at 96 DPI (by name): they must fit at every scale.
    std::vector<std::wstring> fitting;
    WithForm(form, 96, [&](ui::Form& f) {
      for (const auto& c : TakeLayout(f).controls) {
        const CaptionRoom r = RoomOf(*c.control, 96);
        if (r.room > 0 && !r.text.empty() && CaptionWidth(*c.control, r.text) <= r.room) fitting.push_back(c.name);
      }
    });
    checked += fitting.size();
    for (int dpi : {120, 144, 192}) {
      SCOPED_TRACE(dpi);
      WithForm(form, dpi, [&](ui::Form& f) {
        for (const auto& c : TakeLayout(f).controls) {
          if (std::find(fitting.begin(), fitting.end(), c.name) == fitting.end()) continue;
          const CaptionRoom r = RoomOf(*c.control, dpi);
          EXPECT_LE(CaptionWidth(*c.control, r.text), r.room) << testing::Narrow(c.name);
        }
      });
    }
  }
  EXPECT_GT(checked, 20u) << "the captions of buttons, labels and check boxes of the forms";
}

// A DWORD registry value set for a test, and put back as it was (or deleted)
// when the test ends, however it ends: the prefix is shared by later tests.
class ScopedRegistryDword {
 public:
  ScopedRegistryDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value) : name_(name) {
    if (::RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) !=
        ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = sizeof(old_), type = 0;
    had_ = ::RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS &&
           type == REG_DWORD;
    set_ = ::RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
  }
  ~ScopedRegistryDword() {
    if (!key_) return;
    if (had_)
      ::RegSetValueExW(key_, name_.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof(old_));
    else
      ::RegDeleteValueW(key_, name_.c_str());
    ::RegCloseKey(key_);
  }
  ScopedRegistryDword(const ScopedRegistryDword&) = delete;
  ScopedRegistryDword& operator=(const ScopedRegistryDword&) = delete;
  bool Set() const { return set_; }

 private:
  HKEY key_ = nullptr;
  std::wstring name_;
  DWORD old_ = 0;
  bool had_ = false;
  bool set_ = false;
};

// The display's DPI as Windows keeps it (and Wine reads it when a process
// starts): the user's value, and the machine's that older Wine reads.
TEST(RealLogPixels, AFormIsMadeForTheDpiOfTheRegistry) {
  ScopedRegistryDword user(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", 144);
  ScopedRegistryDword machine(HKEY_LOCAL_MACHINE,
                              L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts",
                              L"LogPixels", 144);
  ASSERT_TRUE(user.Set());
  ASSERT_TRUE(machine.Set());
  const testing::ChildTestEnd end = testing::RunTestInChild(L"RealLogPixels.DISABLED_InAProcessStartedAt144Dpi");
  ASSERT_TRUE(end.started);
  EXPECT_EQ(end.wait, WAIT_OBJECT_0);
  EXPECT_EQ(end.exitCode, 0u) << "the child's own assertions failed";
}

TEST(RealLogPixels, DISABLED_InAProcessStartedAt144Dpi) {
  // DPI-aware as the program's manifest makes it; an unaware process is
  // told 96 DPI and stretched by the system instead.
  using SetProcessDpiAwareFn = BOOL(WINAPI*)();
  const auto setAware = reinterpret_cast<SetProcessDpiAwareFn>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware")));
  ASSERT_NE(setAware, nullptr);
  setAware();
  ASSERT_EQ(ui::ScreenDpi(), 144);
  RegisterSetupClasses();
  TFrmEncerrar form(nullptr);
  form.HandleNeeded();
  EXPECT_EQ(form.PixelsPerInch(), 144);
  RECT client;
  ::GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, 720);   // 480 at 96 DPI
  EXPECT_EQ(client.bottom, 264);  // 176
  EXPECT_EQ(form.GetFont().GetHeight(), -17);
}

}  // namespace
}  // namespace qrl
