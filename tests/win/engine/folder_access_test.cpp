// Who may write the folders the copy stage makes: only the installing user,
// the administrators and the system; every user may read them. Wine neither
// enforces an access list nor keeps one (it maps it onto the Unix mode bits
// and makes one up from those when asked), so the test reads what the
// folders were made with from the descriptor the system built for them: the
// entries, their inheritance and the protection from the parent's. What is
// read back from the disk still shows that a folder that existed is left as
// it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/text_functions.h"
#include "engine/copy_stage.h"
#include "ui/folder_security.h"
#include "win/engine/engine_test_support.h"

namespace qrl {
namespace {

using engine_test::ArchiveBytes;
using testing::FileExists;
using testing::ScratchFolder;
using testing::WriteBytes;

struct Ace {
  std::wstring sid;
  DWORD mask = 0;
  BYTE flags = 0;
  bool operator==(const Ace&) const = default;
};

void PrintTo(const Ace& ace, std::ostream* out) {
  *out << TextToUtf8(ace.sid) << " mask 0x" << std::hex << ace.mask << " flags 0x" << static_cast<int>(ace.flags);
}

struct FolderDacl {
  bool readable = false;
  bool isProtected = false;
  std::vector<Ace> allowed;  // in their order; an entry of another type fails the test
  std::wstring sddl;         // the whole list, to compare a folder with itself
};

std::wstring SidText(PSID sid) {
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(sid, &text)) return L"?";
  std::wstring out(text);
  ::LocalFree(text);
  return out;
}

// The access list of a descriptor, as the system reads it.
FolderDacl DaclOf(PSECURITY_DESCRIPTOR sd) {
  FolderDacl result;
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  if (!::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present) return result;
  result.readable = true;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (::GetSecurityDescriptorControl(sd, &control, &revision)) result.isProtected = (control & SE_DACL_PROTECTED) != 0;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
      ADD_FAILURE() << "an entry of type " << static_cast<int>(header->AceType);
      continue;
    }
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    result.allowed.push_back({SidText(&allowed->SidStart), allowed->Mask, header->AceFlags});
  }
  wchar_t* text = nullptr;
  if (::ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                             nullptr)) {
    result.sddl = text;
    ::LocalFree(text);
  }
  return result;
}

// The access list of a folder on the disk.
FolderDacl ReadDacl(const std::wstring& folder) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &sd) != ERROR_SUCCESS)
    return {};
  const std::unique_ptr<void, decltype(&::LocalFree)> owner(sd, &::LocalFree);
  return DaclOf(sd);
}

std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  std::wstring sid;
  if (size && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
    sid = SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
  ::CloseHandle(token);
  return sid;
}

class FolderAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ui::SetFolderMadeHook([this](const std::wstring& folder, PSECURITY_DESCRIPTOR descriptor) {
      made_.push_back({folder, DaclOf(descriptor)});
    });
  }
  void TearDown() override { ui::SetFolderMadeHook(std::move(previous_)); }

  CopyOutcome Copy(const std::wstring& installDir) {
    const std::wstring package = root_ / L"comps.pkg";
    EXPECT_TRUE(WriteBytes(package, ArchiveBytes({{L"XGrid.pas", "grid unit"}, {L"QRLLib70.dpk", "package"}})));
    CopyJob job;
    job.version = 7;
    job.installDir = installDir;
    job.unitFiles = {L"XGrid"};
    job.isChecked = [](int) { return true; };
    return RunCopyStage(job, package);
  }

  ScratchFolder root_;
  ui::FolderMadeHook previous_;
  std::vector<std::pair<std::wstring, FolderDacl>> made_;  // each folder with what it was made with
};

constexpr BYTE kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

TEST_F(FolderAccess, FoldersTheStageMakesAreWrittenOnlyByTheUserTheAdministratorsAndTheSystem) {
  const std::wstring user = CurrentUserSid();
  ASSERT_FALSE(user.empty());
  const FolderDacl rootBefore = ReadDacl(root_.path());
  ASSERT_TRUE(rootBefore.readable);
  // The destination and the folder above it, both made by the stage.
  const std::wstring parent = root_ / L"Vantora", install = JoinPath(parent, L"QRL D7");
  ASSERT_EQ(Copy(install), CopyOutcome::Ok);
  ASSERT_TRUE(FileExists(JoinPath(install, L"XGrid.pas")));

  const std::vector<Ace> expected = {
      {user, FILE_ALL_ACCESS, kInherited},
      {L"S-1-5-32-544", FILE_ALL_ACCESS, kInherited},
      {L"S-1-5-18", FILE_ALL_ACCESS, kInherited},
      {L"S-1-5-32-545", FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, kInherited},
  };
  ASSERT_EQ(made_.size(), 2u) << "the two folders, each once";
  EXPECT_EQ(made_[0].first, parent);
  EXPECT_EQ(made_[1].first, install);
  for (const auto& [folder, dacl] : made_) {
    SCOPED_TRACE(TextToUtf8(folder));
    ASSERT_TRUE(dacl.readable);
    EXPECT_TRUE(dacl.isProtected) << "the parent's entries would let every user write";
    EXPECT_EQ(dacl.allowed, expected);
  }
  // A second run finds them and makes none; the folder they were made in
  // is not the setup's.
  made_.clear();
  ASSERT_EQ(Copy(install), CopyOutcome::Ok);
  EXPECT_TRUE(made_.empty());
  EXPECT_EQ(ReadDacl(root_.path()).sddl, rootBefore.sddl);
}

// A folder the user chose that already existed keeps its access list, also
// when the setup installs into it a second time.
TEST_F(FolderAccess, AFolderThatExistedKeepsItsAccessList) {
  const std::wstring chosen = root_ / L"Minha Pasta";
  ASSERT_TRUE(::CreateDirectoryW(chosen.c_str(), nullptr));
  // An access list of the user's own: everyone may change it.
  PSECURITY_DESCRIPTOR own = nullptr;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;WD)", SDDL_REVISION_1, &own,
                                                                     nullptr));
  BOOL present = FALSE, defaulted = FALSE;
  PACL ownDacl = nullptr;
  ASSERT_TRUE(::GetSecurityDescriptorDacl(own, &present, &ownDacl, &defaulted));
  ASSERT_EQ(::SetNamedSecurityInfoW(const_cast<wchar_t*>(chosen.c_str()), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    ownDacl, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  ::LocalFree(own);
  const FolderDacl before = ReadDacl(chosen);
  ASSERT_TRUE(before.readable);

  ASSERT_EQ(Copy(chosen), CopyOutcome::Ok);
  EXPECT_TRUE(made_.empty());
  EXPECT_EQ(ReadDacl(chosen).sddl, before.sddl);
  ASSERT_EQ(Copy(chosen), CopyOutcome::Ok);
  EXPECT_TRUE(made_.empty());
  EXPECT_EQ(ReadDacl(chosen).sddl, before.sddl);
}

}  // namespace
}  // namespace qrl
