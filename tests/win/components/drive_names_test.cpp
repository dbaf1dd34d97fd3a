// The drive names of the drive list: a fixed disk answers on the asking
// thread; any other drive is asked on a thread of its own while the list
// draws it by its letter, and the window is told when it answers. A drive
// that has not answered is made slow here by holding its query in the
// drive-query hook.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>

#include "components/drive_names.h"
#include "ui/drive_info.h"
#include "ui/handles.h"

namespace qrl {
namespace {

class DriveNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    release_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    window_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    ui::SetDriveQueryHook([this](ui::DriveQuery query, wchar_t letter) {
      if (query != ui::DriveQuery::ShellInfo) return;
      if (::GetCurrentThreadId() != ::GetWindowThreadProcessId(window_, nullptr)) ++askedElsewhere_;
      // Drive C: answers only when the test lets it.
      if (letter == L'C') ::WaitForSingleObject(release_, 10000);
      ++asked_;
    });
  }
  void TearDown() override {
    // The hook goes only when no query is inside it.
    ::SetEvent(release_);
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (asked_ < queries_ && ::GetTickCount64() < end) ::Sleep(5);
    ::Sleep(20);
    ui::SetDriveQueryHook(nullptr);
    ::DestroyWindow(window_);
    ::CloseHandle(release_);
  }
  // Waits for the answer's message to the window.
  bool AnswerArrives(DWORD limitMs) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    MSG msg;
    while (::GetTickCount64() < end) {
      if (::PeekMessageW(&msg, window_, DriveNames::kAnsweredMessage, DriveNames::kAnsweredMessage, PM_REMOVE))
        return msg.wParam == L'c' || msg.wParam == L'C';
      ::Sleep(10);
    }
    return false;
  }

  HANDLE release_ = nullptr;
  HWND window_ = nullptr;
  std::atomic<int> asked_{0};
  std::atomic<int> askedElsewhere_{0};
  int queries_ = 0;  // the queries each test starts
};

TEST_F(DriveNamesTest, AFixedDiskAnswersAtOnceOnTheAskingThread) {
  queries_ = 1;
  ::SetEvent(release_);
  DriveNames names;
  names.SetWindow(window_);
  const ui::ShellDriveInfo* info = names.Lookup(L'c', DRIVE_FIXED);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->name.empty());
  EXPECT_EQ(askedElsewhere_.load(), 0);
  names.Lookup(L'C', DRIVE_FIXED);
  EXPECT_EQ(asked_.load(), 1) << "asked once, then remembered";
}

TEST_F(DriveNamesTest, ASlowDriveIsAskedElsewhereAndTheWindowIsToldWhenItAnswers) {
  queries_ = 2;
  DriveNames names;
  names.SetWindow(window_);
  const ULONGLONG start = ::GetTickCount64();
  EXPECT_EQ(names.Lookup(L'c', DRIVE_REMOTE), nullptr) << "drawn by its letter for now";
  EXPECT_EQ(names.Lookup(L'c', DRIVE_REMOTE), nullptr) << "still waiting";
  EXPECT_LT(::GetTickCount64() - start, 2000u) << "the asking thread was held";
  EXPECT_FALSE(AnswerArrives(200));
  ::SetEvent(release_);
  ASSERT_TRUE(AnswerArrives(5000));
  const ui::ShellDriveInfo* info = names.Lookup(L'c', DRIVE_REMOTE);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(askedElsewhere_.load(), 1);
  EXPECT_EQ(info->name, ui::ShellInfoOfDrive(L'c').name) << "the shell's own name of the drive";
}

TEST_F(DriveNamesTest, AnAnswerAfterTheListIsGoneIsDropped) {
  queries_ = 1;
  {
    DriveNames names;
    names.SetWindow(window_);
    EXPECT_EQ(names.Lookup(L'c', DRIVE_REMOVABLE), nullptr);
  }
  ::SetEvent(release_);
  EXPECT_FALSE(AnswerArrives(1000)) << "no message for a list that no longer exists";
}

}  // namespace
}  // namespace qrl
