#include "setup/cab_files.h"

#include <windows.h>

#include "core/archive_format.h"
#include "core/encoding.h"
#include "core/text_functions.h"
#include "setup/file_copy_block.h"
#include "ui/handles.h"

namespace qrl {

namespace {

// A file of a fresh name in a folder, open for writing, that no record can
// take over while it is in use; closed and deleted unless moved into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& folder) {
    static LONG counter = 0;
    const std::wstring prefix =
        JoinPath(folder, L"~qrl" + std::to_wstring(::GetCurrentProcessId()) + L"-");
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = prefix + std::to_wstring(::InterlockedIncrement(&counter)) + L".tmp";
      file_.reset(::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
      if (file_ || ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!file_) path_.clear();
  }
  ~TemporaryFile() {
    file_.reset();
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  HANDLE handle() const { return file_.get(); }
  bool valid() const { return file_.valid(); }
  // Closes the file and moves it over `target`; false when either fails.
  bool MoveTo(const std::wstring& target) {
    if (!::CloseHandle(file_.release())) return false;
    if (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
    path_.clear();
    return true;
  }

 private:
  ui::UniqueFile file_;
  std::wstring path_;
};

bool WriteRecordFile(BlockReader& archive, const std::wstring& targetFolder,
                     const std::wstring& name, std::uint32_t dataSize) {
  TemporaryFile temporary(targetFolder);
  return temporary.valid() && archive.CopyTo(temporary.handle(), dataSize) &&
         temporary.MoveTo(JoinPath(targetFolder, name));
}

}  // namespace

bool ExtractPackage(const std::wstring& archiveFile, const std::wstring& targetFolder,
                    int& fileCount) {
  fileCount = 0;
  ui::UniqueFile file(::CreateFileW(archiveFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return false;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;

  BlockReader archive(file.get());
  ArchiveWalker walker(static_cast<std::uint64_t>(size.QuadPart));
  while (walker.HasMore()) {
    unsigned char headerBytes[5];
    if (!walker.HeaderFits() || !archive.Read(headerBytes, sizeof headerBytes)) return false;
    RecordHeader header;
    if (walker.BeginRecord(headerBytes, &header) != ArchiveWalker::Step::kOk) return false;
    std::string nameBytes(header.nameLength, '\0');
    if (!archive.Read(nameBytes.data(), nameBytes.size())) return false;
    const std::wstring name = AnsiToText(nameBytes);
    // Only plain file names: nothing may land outside the target folder or
    // on a device.
    if (CheckRecordName(name) != NameCheck::kOk) return false;
    if (!WriteRecordFile(archive, targetFolder, name, header.dataSize)) return false;
    walker.EndRecord();
    ++fileCount;
  }
  return true;
}

}  // namespace qrl
