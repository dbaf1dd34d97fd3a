/*
 * Unpacks an archive in one forward pass, record by record: a five-byte header, the name, then the
 * data. The walker, set up with the file's size, decides whether a header fits and a record may
 * begin, while one BlockReader supplies the bytes in order. Each record must be consumed whole
 * before the next begins. The first failure ends the pass.
 */
#include "session/cab_files.h"

#include <windows.h>

#include "core/archive_format.h"
#include "core/encoding.h"
#include "core/text_functions.h"
#include "session/file_copy_block.h"
#include "ui/handles.h"

namespace qrl {

namespace {

bool WriteRecordFile(BlockReader& archive, const std::wstring& targetFolder,
                     const std::wstring& name, std::uint32_t dataSize) {
  return WriteNewFile(archive, JoinPath(targetFolder, name), dataSize) == NewFileResult::kWritten;
}

}  // namespace

bool ExtractPackage(const std::wstring& archiveFile, const std::wstring& targetFolder,
                    int& fileCount) {
  fileCount = 0;
  ui::UniqueFile file(::CreateFileW(archiveFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return false;
  LARGE_INTEGER size;
  // A negative size would become a huge one in the cast to unsigned below.
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;

  BlockReader archive(file.get());
  ArchiveWalker walker(static_cast<std::uint64_t>(size.QuadPart));
  while (walker.HasMore()) {
    unsigned char headerBytes[5];
    if (!walker.HeaderFits() || !archive.Read(headerBytes, sizeof headerBytes)) return false;
    RecordHeader header;
    if (walker.BeginRecord(headerBytes, &header) != ArchiveWalker::Step::kOk) return false;
    std::string nameBytes(header.nameLength, '\0');
    // For a name length of zero this succeeds without reading, so the empty name goes on to
    // CheckRecordName.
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
