// Program entry of the setup. For now it only unpacks its own payload into a
// work folder, reads the descriptor and removes the folder again; the exit
// status tells how far it got.
#include <windows.h>

#include "components/lib_functions.h"
#include "core/descriptor.h"
#include "setup/payload.h"
#include "setup/work_dir.h"
#include "ui/handles.h"

namespace {

enum ExitStatus { kOk = 0, kNoWorkDir = 1, kUnpackFailed = 2, kBadDescriptor = 3 };

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  qrl::ui::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size;
  // The descriptor is an INI text; a large one is no descriptor.
  if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart > (1 << 24)) return false;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD got = 0;
  return bytes.empty() ||
         (::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
          got == bytes.size());
}

int Run(const std::wstring& workDir) {
  try {
    qrl::UnpackPayload(workDir);
  } catch (const qrl::PayloadError&) {
    return kUnpackFailed;
  }
  std::string bytes;
  if (!ReadWholeFile(qrl::JoinPath(workDir, L"Instalar.inf"), bytes)) return kBadDescriptor;
  const qrl::SetupDescriptor descriptor = qrl::ReadSetupDescriptor(bytes);
  return qrl::IsDescriptorDamaged(descriptor) ? kBadDescriptor : kOk;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // DLLs only from the system folder, never from the download folder the
  // setup was started from.
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  qrl::UseLocaleTextFunctions();
  const std::wstring workDir = qrl::CreateWorkDir();
  if (workDir.empty()) return kNoWorkDir;
  const int status = Run(workDir);
  qrl::DeleteFiles(workDir, L"*.*");
  ::RemoveDirectoryW(workDir.c_str());
  return status;
}
