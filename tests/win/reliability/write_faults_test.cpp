// Faults at every place where the setup writes: the copy stage's destination
// files and folder, the archive's extraction, the payload's unpacking, the package sources and compiler configurations, and the IDE's
// registry values. Real failures where Wine produces them (files held open,
// folders that cannot exist), the write-fault hook for a full disk and a
// refused registry write. After each: the failure reported, every file whole
// (its old bytes or its new ones), no temporary file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "components/reg_manager.h"
#include "core/archive_format.h"
#include "core/ide_versions.h"
#include "core/package_source.h"
#include "core/registration.h"
#include "core/text_functions.h"
#include "engine/configuration_stage.h"
#include "engine/copy_stage.h"
#include "session/cab_files.h"
#include "session/earlier_install.h"
#include "session/payload.h"
#include "win/engine/engine_test_support.h"
#include "win/reliability/reliability_support.h"
#include "win/support/scoped_environment.h"
#include "ui/registry.h"
#include "ui/file_io.h"

namespace qrl {
namespace {

using engine_test::ArchiveBytes;
using reliability::FolderContents;
using reliability::InFolder;
using reliability::Pattern;
using reliability::ScopedWriteFault;
using reliability::WorkFolders;
using testing::FileExists;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Larger than one copy block, so that a fault can fall in the middle of a file.
constexpr std::size_t kUnitSize = 600 * 1024;
constexpr int kVersion = 6;

// Fails the n-th write (from 1) of file data into `folder` with `error`;
// counts every write it sees there.
struct NthWriteFault {
  std::wstring folder;
  int failAt = 0;
  DWORD error = ERROR_DISK_FULL;
  std::shared_ptr<int> seen = std::make_shared<int>(0);
  DWORD operator()(ui::WriteKind kind, const std::wstring& target) const {
    if (kind != ui::WriteKind::FileData || !InFolder(target, folder)) return 0;
    return ++*seen == failAt ? error : 0;
  }
};

class CopyStageFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    install_ = base_ / L"Destino";
    package_ = base_ / L"comps.pkg";
    ASSERT_TRUE(WriteBytes(package_, ArchiveBytes({{L"XA.pas", NewBytes('a')},
                                                   {L"XB.pas", NewBytes('b')},
                                                   {L"XC.pas", NewBytes('c')},
                                                   {L"QRLLib60.dpk", "package QRLLib60;"}})));
    job_.version = kVersion;
    job_.installDir = install_;
    job_.unitFiles = {L"XA", L"XB", L"XC"};
    job_.isChecked = [](int) { return true; };
    workBefore_ = WorkFolders();
  }

  // An earlier installation's units, shorter than the new ones.
  void PutOldUnits() {
    ASSERT_TRUE(ui::CreateFolderTree(install_));
    for (char tag : {'a', 'b', 'c'}) ASSERT_TRUE(WriteBytes(UnitPath(tag), OldBytes(tag)));
  }

  static std::string NewBytes(char tag) { return Pattern(tag, kUnitSize); }
  static std::string OldBytes(char tag) { return "old " + Pattern(static_cast<char>(tag - 32), 1000); }
  std::wstring UnitPath(char tag) const {
    return JoinPath(install_, std::wstring(L"X") + static_cast<wchar_t>(::towupper(tag)) + L".pas");
  }

  // Each unit is whole: its old bytes or its new ones. Returns how many are new.
  int CheckUnitsWhole() {
    int fresh = 0;
    for (char tag : {'a', 'b', 'c'}) {
      const std::string bytes = ReadBytes(UnitPath(tag));
      const bool isNew = bytes == NewBytes(tag);
      EXPECT_TRUE(isNew || bytes == OldBytes(tag)) << "X" << tag << ".pas is half written ("
                                                   << bytes.size() << " bytes)";
      fresh += isNew;
    }
    return fresh;
  }

  // Nothing but the units in the installation folder (no temporary file) and
  // the stage's own work folder gone.
  void CheckNoLeftovers() {
    for (const auto& [name, bytes] : FolderContents(install_))
      EXPECT_TRUE(name == L"XA.PAS" || name == L"XB.PAS" || name == L"XC.PAS") << TextToUtf8(name);
    EXPECT_EQ(WorkFolders(), workBefore_);
  }

  ScratchFolder base_;
  std::wstring install_, package_;
  CopyJob job_;
  std::set<std::wstring> workBefore_;
};

TEST_F(CopyStageFaults, DiskFullAtAnyBlockStopsTheStageWithEveryFileWhole) {
  // Each unit takes three blocks: the disk fills at the start, in the middle
  // or at the end of the first, second or third file.
  for (int failAt : {1, 2, 3, 4, 5, 7, 9}) {
    SCOPED_TRACE("disk full at write " + std::to_string(failAt));
    PutOldUnits();
    NthWriteFault fault{install_, failAt};
    {
      ScopedWriteFault hook(fault);
      EXPECT_EQ(RunCopyStage(job_, package_), CopyOutcome::CopyError);
    }
    EXPECT_EQ(CheckUnitsWhole(), (failAt - 1) / 3);
    CheckNoLeftovers();
  }
  // The same stage without a fault replaces every unit.
  EXPECT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  EXPECT_EQ(CheckUnitsWhole(), 3);
}

TEST_F(CopyStageFaults, FileHeldByAnotherProgramIsACopyErrorAndStaysWhole) {
  // Held the way an open IDE or editor holds it: no sharing at all, or
  // others may read but not write or delete.
  for (DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    SCOPED_TRACE("share mode " + std::to_string(share));
    PutOldUnits();
    HANDLE held = ::CreateFileW(UnitPath('b').c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const CopyOutcome outcome = RunCopyStage(job_, package_);
    ::CloseHandle(held);
    EXPECT_EQ(outcome, CopyOutcome::CopyError);
    EXPECT_EQ(ReadBytes(UnitPath('b')), OldBytes('b'));
    CheckUnitsWhole();
    CheckNoLeftovers();
  }
}

TEST_F(CopyStageFaults, DestinationFolderThatCannotBeCreated) {
  ASSERT_TRUE(WriteBytes(base_ / L"Arquivo", "a file where a folder should be"));
  std::vector<std::wstring> folders = {base_ / L"Arquivo\\QRL", base_ / L"Arquivo",
                                       base_ / L"Nome<inválido>\\QRL"};
  // A drive that is not there.
  for (wchar_t drive = L'Q'; drive <= L'Y'; ++drive) {
    const std::wstring root = std::wstring(1, drive) + L":\\";
    if (::GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) {
      folders.push_back(root + L"QRLComps\\D6");
      break;
    }
  }
  for (const std::wstring& folder : folders) {
    SCOPED_TRACE(TextToUtf8(folder));
    job_.installDir = folder;
    EXPECT_EQ(RunCopyStage(job_, package_), CopyOutcome::CopyError);
    EXPECT_EQ(ReadBytes(base_ / L"Arquivo"), "a file where a folder should be");
    EXPECT_EQ(WorkFolders(), workBefore_);
  }
  const auto left = FolderContents(base_.path());
  EXPECT_EQ(left.size(), 2u);  // the archive and the blocking file, nothing else
}

// The stage copies straight from the archive: a temporary folder that cannot
// take a work folder does not concern it.
TEST_F(CopyStageFaults, ATemporaryFolderThatCannotBeUsedDoesNotStopTheCopy) {
  ASSERT_TRUE(WriteBytes(base_ / L"TempFile", "x"));
  testing::ScopedEnvironment tmp(L"TMP", base_ / L"TempFile\\Temp");
  testing::ScopedEnvironment temp(L"TEMP", base_ / L"TempFile\\Temp");
  EXPECT_EQ(RunCopyStage(job_, package_), CopyOutcome::Ok);
  EXPECT_EQ(CheckUnitsWhole(), 3);
}

TEST(ExtractionFaults, DiskFullKeepsAndCountsTheFilesWrittenBefore) {
  ScratchFolder base;
  const std::wstring target = base / L"alvo";
  const std::wstring archive = base / L"comps.pkg";
  const std::vector<engine_test::ArchiveFile> files = {
      {L"R1.bin", Pattern('1', kUnitSize)}, {L"R2.bin", Pattern('2', kUnitSize)}, {L"R3.bin", Pattern('3', kUnitSize)}};
  ASSERT_TRUE(WriteBytes(archive, ArchiveBytes(files)));
  // (file, write within that file) at which the disk fills.
  const struct {
    int file, write;
  } cases[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("file " + std::to_string(c.file) + " write " + std::to_string(c.write));
    ASSERT_TRUE(::CreateDirectoryW(target.c_str(), nullptr));
    auto paths = std::make_shared<std::vector<std::wstring>>();
    auto writes = std::make_shared<int>(0);
    int count = -1;
    bool ok = true;
    {
      ScopedWriteFault hook([&, paths, writes](ui::WriteKind kind, const std::wstring& path) -> DWORD {
        if (kind != ui::WriteKind::FileData || !InFolder(path, target)) return 0;
        if (paths->empty() || paths->back() != path) {
          paths->push_back(path);
          *writes = 0;
        }
        ++*writes;
        return static_cast<int>(paths->size()) == c.file && *writes == c.write ? ERROR_DISK_FULL : 0;
      });
      ok = ExtractPackage(archive, target, count);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(count, c.file - 1);
    const auto written = FolderContents(target);
    EXPECT_EQ(written.size(), static_cast<std::size_t>(c.file - 1));
    for (int i = 0; i < c.file - 1; ++i) {
      const auto it = written.find(reliability::Upper(files[static_cast<std::size_t>(i)].first));
      ASSERT_NE(it, written.end());
      EXPECT_TRUE(it->second == files[static_cast<std::size_t>(i)].second);
    }
    testing::RemoveTree(target);
  }
}

TEST(UnpackingFaults, DiskFullLeavesNoPartialFileAndIsReported) {
  ScratchFolder base;
  const std::wstring work = base / L"qrl";
  const std::string archive = Pattern('p', kUnitSize);
  const std::string descriptor = "[SETUP]\r\nVersion=6\r\n";
  unsigned char trailer[8];
  EncodePayloadTrailer(static_cast<std::uint32_t>(archive.size()), static_cast<std::uint32_t>(descriptor.size()),
                       trailer);
  const std::wstring setup = base / L"setup.exe";
  ASSERT_TRUE(WriteBytes(setup, "MZ image" + archive + descriptor + std::string(reinterpret_cast<char*>(trailer), 8)));
  const struct {
    const wchar_t* name;
    int write;
  } cases[] = {{L"instalar.inf", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.name) + " write " + std::to_string(c.write));
    ASSERT_TRUE(::CreateDirectoryW(work.c_str(), nullptr));
    auto writes = std::make_shared<int>(0);
    const std::wstring failing = reliability::Upper(JoinPath(work, c.name));
    bool thrown = false;
    {
      ScopedWriteFault hook([&, writes](ui::WriteKind kind, const std::wstring& path) -> DWORD {
        if (kind != ui::WriteKind::FileData || reliability::Upper(path) != failing) return 0;
        return ++*writes == c.write ? ERROR_DISK_FULL : 0;
      });
      try {
        UnpackPayloadFrom(setup, work);
      } catch (const PayloadError& error) {
        thrown = true;
        EXPECT_NE(error.Text().find(c.name), std::wstring::npos) << TextToUtf8(error.Text());
      }
    }
    EXPECT_TRUE(thrown);
    const auto left = FolderContents(work);
    EXPECT_EQ(left.count(reliability::Upper(c.name)), 0u);
    EXPECT_TRUE(left.empty()) << "the archive stays in the setup program";
    testing::RemoveTree(work);
  }
}

// The configuration stage's files: package sources and compiler
// configurations that cannot be replaced.
class ConfigurationFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    install_ = base_ / L"Destino";
    ASSERT_TRUE(ui::CreateFolderTree(install_));
    choice_.version = kVersion;
    choice_.installDir = install_;
    choice_.ideRootDir = base_ / L"Delphi6";
    choice_.hasSources = true;
    choice_.unitFiles = {L"XA"};
    choice_.componentNames = {L"TQzA"};
    choice_.paletteNames = {L"Std"};
    choice_.isChecked = [](int) { return true; };
    dirs_.dplOutputDir = base_ / L"Bpl";
    dirs_.dcpOutputDir = install_;
    for (const auto& [name, bytes] : Originals()) ASSERT_TRUE(WriteBytes(JoinPath(install_, name), bytes));
  }

  static std::vector<std::pair<std::wstring, std::string>> Originals() {
    return {{L"QRLLib60.dpk", "package QRLLib60;\r\n\r\nrequires\r\n  rtl;\r\n\r\ncontains\r\n\r\nend.\r\n"},
            // An entry whose unit is not there, so the rewrite has something to take out.
            {L"QRLDsg60.dpk",
             "package QRLDsg60;\r\n\r\nrequires\r\n  QRLLib60;\r\n\r\ncontains\r\n  Gone in 'Gone.pas';\r\n\r\nend.\r\n"},
            {L"QRLLib60.cfg", "-LE\"%s\"\r\n-LN\"%s\"\r\n"},
            {L"QRLDsg60.cfg", "-LE\"%s\"\r\n-LN\"%s\"\r\n-U\"%s\"\r\n"}};
  }

  // Runs the step that writes `name`; true when it reported the failure
  // (false result or an error).
  bool StepFails(const std::wstring& name) {
    try {
      if (name == L"QRLLib60.dpk") return !WriteRuntimePackage(choice_);
      if (name == L"QRLDsg60.dpk") return !WriteDesignPackage(choice_);
      FillCompilerConfigs(choice_, dirs_);
      return false;
    } catch (const EngineError&) {
      return true;
    }
  }

  // Both packages in the output folder, as a compilation leaves them.
  void PutCompiledPackages() {
    ASSERT_TRUE(ui::CreateFolderTree(dirs_.dplOutputDir));
    const std::wstring runtime = RuntimePackagePath(kVersion, dirs_.dplOutputDir, install_);
    ASSERT_TRUE(WriteBytes(runtime, "bpl"));
    ASSERT_TRUE(WriteBytes(DesignPackagePath(kVersion, runtime), "bpl"));
  }

  void PutOriginals() {
    for (const auto& [name, bytes] : Originals()) ASSERT_TRUE(WriteBytes(JoinPath(install_, name), bytes));
  }

  // The file that failed holds its old bytes; every other one its old bytes
  // or the whole new text; nothing else is in the folder.
  void CheckWhole(const std::wstring& failed, const std::map<std::wstring, std::string>& rewritten) {
    const auto files = FolderContents(install_);
    EXPECT_EQ(files.size(), Originals().size()) << "a temporary file was left";
    for (const auto& [name, bytes] : Originals()) {
      const auto it = files.find(reliability::Upper(name));
      ASSERT_NE(it, files.end());
      if (name == failed)
        EXPECT_EQ(it->second, bytes) << TextToUtf8(name);
      else
        EXPECT_TRUE(it->second == bytes || it->second == rewritten.at(reliability::Upper(name))) << TextToUtf8(name);
    }
  }

  ScratchFolder base_;
  std::wstring install_;
  InstallChoice choice_;
  OutputDirs dirs_;
  // The configuration form's registry managers.
  TQzRegManager regMan_{nullptr}, env_{nullptr}, codGear_{nullptr}, cg12_{nullptr}, embarcadero_{nullptr};
};

TEST_F(ConfigurationFaults, FilesThatCannotBeReplacedAreReportedAndStayWhole) {
  // Without a fault every step rewrites its files.
  EXPECT_FALSE(StepFails(L"QRLLib60.dpk"));
  EXPECT_FALSE(StepFails(L"QRLDsg60.dpk"));
  EXPECT_FALSE(StepFails(L"QRLLib60.cfg"));
  const auto rewritten = FolderContents(install_);
  for (const auto& [name, bytes] : Originals())
    ASSERT_NE(rewritten.at(reliability::Upper(name)), bytes) << TextToUtf8(name);

  // The file, and which of its step's writes it is (both configurations are
  // filled in one step, the runtime one first).
  const struct {
    const wchar_t* name;
    int write;
  } cases[] = {{L"QRLLib60.dpk", 1}, {L"QRLDsg60.dpk", 1}, {L"QRLLib60.cfg", 1}, {L"QRLDsg60.cfg", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.name));
    const std::wstring path = JoinPath(install_, c.name);
    // Held by another program that lets others read it.
    PutOriginals();
    HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(StepFails(c.name));
    ::CloseHandle(held);
    CheckWhole(c.name, rewritten);
    // The disk fills while the new text is written.
    PutOriginals();
    {
      ScopedWriteFault hook(NthWriteFault{install_, c.write});
      EXPECT_TRUE(StepFails(c.name));
    }
    CheckWhole(c.name, rewritten);
  }
}

// The values of the IDE's keys (current user and local machine, 32-bit view)
// by "key\name", read back after a registration.
void CollectValues(HKEY root, const std::wstring& key, std::map<std::wstring, std::wstring>& out) {
  HKEY handle = nullptr;
  if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &handle) != ERROR_SUCCESS) return;
  wchar_t name[16384];
  for (DWORD i = 0;; ++i) {
    DWORD length = 16384;
    wchar_t data[8192];
    DWORD size = sizeof data, type = 0;
    if (::RegEnumValueW(handle, i, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
        ERROR_SUCCESS)
      break;
    out[key + L"\\" + name] = std::wstring(data, size / sizeof(wchar_t)).c_str();
  }
  std::vector<std::wstring> subkeys;
  for (DWORD i = 0;; ++i) {
    DWORD length = 16384;
    if (::RegEnumKeyExW(handle, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  ::RegCloseKey(handle);
  for (const auto& subkey : subkeys) CollectValues(root, key + L"\\" + subkey, out);
}

// The version's values under both roots, by "key\name".
std::map<std::wstring, std::wstring> RegisteredValues() {
  std::map<std::wstring, std::wstring> values;
  CollectValues(HKEY_CURRENT_USER, IdeKeyPath(kVersion), values);
  CollectValues(HKEY_LOCAL_MACHINE, IdeKeyPath(kVersion), values);
  return values;
}

void ClearIdeKeys(int version) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(root, IdeKeyPath(version).c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &handle) !=
        ERROR_SUCCESS)
      continue;
    ::RegDeleteTreeW(handle, nullptr);
    ::RegCloseKey(handle);
    ::RegDeleteKeyExW(root, IdeKeyPath(version).c_str(), KEY_WOW64_32KEY, 0);
  }
}

void WriteMachinePathQrl(const std::wstring& folder) {
  HKEY handle = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, IdeKeyPath(kVersion).c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExW(handle, kPathQrlValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(handle);
}

void DeleteUserPathQrl() {
  HKEY handle = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, IdeKeyPath(kVersion).c_str(), 0, KEY_SET_VALUE | KEY_WOW64_32KEY,
                            &handle),
            ERROR_SUCCESS);
  EXPECT_EQ(::RegDeleteValueW(handle, kPathQrlValue), ERROR_SUCCESS);
  ::RegCloseKey(handle);
}

TEST_F(ConfigurationFaults, RefusedRegistryWriteIsAnErrorAndKeepsTheValuesBefore) {
  ClearIdeKeys(kVersion);
  PutCompiledPackages();

  // A run without faults: the names written in order, and what they hold.
  auto names = std::make_shared<std::vector<std::wstring>>();
  {
    ScopedWriteFault hook([names](ui::WriteKind kind, const std::wstring& name) -> DWORD {
      if (kind == ui::WriteKind::RegistryValue) names->push_back(name);
      return 0;
    });
    RegisterInIde(choice_, dirs_, StageRegistry{regMan_, env_, codGear_, cg12_, embarcadero_});
  }
  const auto complete = RegisteredValues();
  // Known packages (2), search path, one palette page, PathQRL.
  ASSERT_EQ(names->size(), 5u);
  ASSERT_EQ(complete.size(), 5u);

  // The last write is PathQRL under the local machine, which has a place to
  // go when it is refused (the next test).
  ASSERT_EQ(names->back(), kPathQrlValue);
  for (std::size_t refused = 0; refused + 1 < names->size(); ++refused) {
    SCOPED_TRACE("refused write " + std::to_string(refused + 1));
    ClearIdeKeys(kVersion);
    auto seen = std::make_shared<std::size_t>(0);
    bool thrown = false;
    {
      ScopedWriteFault hook([seen, refused](ui::WriteKind kind, const std::wstring&) -> DWORD {
        if (kind != ui::WriteKind::RegistryValue) return 0;
        return (*seen)++ == refused ? ERROR_ACCESS_DENIED : 0;
      });
      try {
        RegisterInIde(choice_, dirs_, StageRegistry{regMan_, env_, codGear_, cg12_, embarcadero_});
      } catch (const ui::RegistryError&) {
        thrown = true;
      }
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(*seen, refused + 1) << "went on after the refused write";
    // The values before the refused one are there with their full data.
    const auto values = RegisteredValues();
    EXPECT_EQ(values.size(), refused);
    for (const auto& [key, data] : values) {
      ASSERT_EQ(complete.count(key), 1u) << TextToUtf8(key);
      EXPECT_EQ(complete.at(key), data);
    }
  }
  ClearIdeKeys(kVersion);
}

// A key the user may not change (a policy, another user's key) is not even
// opened for writing: the registration stops at the first such key and says
// so, as for a refused value. Only the machine's key of PathQRL has a place
// to go instead, the user's.
TEST_F(ConfigurationFaults, KeyThatCannotBeOpenedForWritingEndsTheRegistration) {
  ClearIdeKeys(kVersion);
  PutCompiledPackages();

  // The keys opened for writing in a run without faults, in their order.
  auto keys = std::make_shared<std::vector<std::wstring>>();
  {
    ScopedWriteFault hook([keys](ui::WriteKind kind, const std::wstring& key) -> DWORD {
      if (kind == ui::WriteKind::RegistryKey && std::find(keys->begin(), keys->end(), key) == keys->end())
        keys->push_back(key);
      return 0;
    });
    EXPECT_TRUE(RegisterInIde(choice_, dirs_, StageRegistry{regMan_, env_, codGear_, cg12_, embarcadero_}));
  }
  const auto complete = RegisteredValues();
  const std::wstring machineKey = L"HKEY_LOCAL_MACHINE\\" + IdeKeyPath(kVersion);
  // Known packages, search path, palette, the machine's key.
  ASSERT_EQ(keys->size(), 4u);
  ASSERT_EQ(keys->back(), machineKey);

  for (const std::wstring& refusedKey : *keys) {
    SCOPED_TRACE(TextToUtf8(refusedKey));
    ClearIdeKeys(kVersion);
    auto refused = std::make_shared<bool>(false);
    auto writtenAfter = std::make_shared<std::vector<std::wstring>>();
    bool ok = false;
    {
      ScopedWriteFault hook([&refusedKey, refused, writtenAfter](ui::WriteKind kind, const std::wstring& target) -> DWORD {
        if (kind == ui::WriteKind::RegistryKey && target == refusedKey) {
          *refused = true;
          return ERROR_ACCESS_DENIED;
        }
        if (kind == ui::WriteKind::RegistryValue && *refused) writtenAfter->push_back(target);
        return 0;
      });
      EXPECT_NO_THROW(ok = RegisterInIde(choice_, dirs_, StageRegistry{regMan_, env_, codGear_, cg12_, embarcadero_}));
    }
    ASSERT_TRUE(*refused);
    const auto values = RegisteredValues();
    for (const auto& [key, data] : values) {
      ASSERT_EQ(complete.count(key), 1u) << TextToUtf8(key);
      if (key.find(kPathQrlValue) == std::wstring::npos) {
        EXPECT_EQ(complete.at(key), data);
      }
    }
    if (refusedKey == machineKey) {
      EXPECT_TRUE(ok) << "PathQRL goes to the user's key instead";
      EXPECT_EQ(*writtenAfter, std::vector<std::wstring>{kPathQrlValue});
      EXPECT_EQ(values.size(), complete.size());
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(*writtenAfter, std::vector<std::wstring>()) << "went on after the refused key";
      EXPECT_LT(values.size(), complete.size());
    }
  }
  ClearIdeKeys(kVersion);
}

// A standard user may not write under the local machine: the folder of the
// installation is then recorded under the same key of the current user, and
// the next run finds it there and keeps it (read before the machine's).
TEST_F(ConfigurationFaults, PathQrlRefusedUnderTheMachineIsKeptForTheUserAcrossTwoInstallations) {
  ClearIdeKeys(kVersion);
  const std::wstring ideKey = IdeKeyPath(kVersion);
  // Refuses the first write of PathQRL, the one under the machine's key; the
  // user's, after it, goes through.
  const auto machineRefused = [] {
    auto writes = std::make_shared<int>(0);
    return [writes](ui::WriteKind kind, const std::wstring& name) -> DWORD {
      if (kind != ui::WriteKind::RegistryValue || name != kPathQrlValue) return 0;
      return ++*writes == 1 ? ERROR_ACCESS_DENIED : 0;
    };
  };
  const auto pathQrl = [&](HKEY root) {
    std::map<std::wstring, std::wstring> values;
    CollectValues(root, ideKey, values);
    const auto it = values.find(ideKey + L"\\" + kPathQrlValue);
    return it == values.end() ? std::wstring(L"<absent>") : it->second;
  };
  TQzRegManager wizardRegMan(nullptr);  // as the wizard's form file sets it
  wizardRegMan.SetAutoCreate(false);
  wizardRegMan.SetRootKey(TQzRootKeys::HKeyLocalMachine);
  EXPECT_EQ(ReadEarlierInstallDir(wizardRegMan, kVersion), L"") << "no earlier installation yet";

  // First installation: refused under the machine, recorded for the user.
  {
    ScopedWriteFault hook(machineRefused());
    EXPECT_NO_THROW(RegisterInIde(choice_, dirs_, StageRegistry{regMan_, env_, codGear_, cg12_, embarcadero_}));
  }
  EXPECT_EQ(pathQrl(HKEY_LOCAL_MACHINE), L"<absent>");
  EXPECT_EQ(pathQrl(HKEY_CURRENT_USER), install_);

  // Second installation: the wizard finds the folder and keeps it; the
  // machine still refuses, the user's value stays the one value.
  InstallChoice second = choice_;
  second.installDir = ReadEarlierInstallDir(wizardRegMan, kVersion);
  ASSERT_EQ(second.installDir, install_);
  EXPECT_EQ(wizardRegMan.GetRootKey(), TQzRootKeys::HKeyLocalMachine) << "left as the wizard reads RootDir";
  {
    ScopedWriteFault hook(machineRefused());
    EXPECT_NO_THROW(RegisterInIde(second, dirs_, StageRegistry{regMan_, env_, codGear_, cg12_, embarcadero_}));
  }
  EXPECT_EQ(pathQrl(HKEY_LOCAL_MACHINE), L"<absent>");
  EXPECT_EQ(pathQrl(HKEY_CURRENT_USER), install_);

  // The user's value comes first; the machine's counts where the user has none.
  WriteMachinePathQrl(L"C:\\Outra Pasta");
  EXPECT_EQ(ReadEarlierInstallDir(wizardRegMan, kVersion), install_);
  DeleteUserPathQrl();
  EXPECT_EQ(ReadEarlierInstallDir(wizardRegMan, kVersion), L"C:\\Outra Pasta");

  // Where the machine's key can be written, nothing goes to the user's.
  ClearIdeKeys(kVersion);
  RegisterInIde(choice_, dirs_, StageRegistry{regMan_, env_, codGear_, cg12_, embarcadero_});
  EXPECT_EQ(pathQrl(HKEY_LOCAL_MACHINE), install_);
  EXPECT_EQ(pathQrl(HKEY_CURRENT_USER), L"<absent>");
  ClearIdeKeys(kVersion);
}

}  // namespace
}  // namespace qrl
