/*
 * Reads an archive that may lie inside a larger file: it walks the records into an index, then
 * copies single entries out. Open sets the base offset before Index runs, because every read adds
 * it to a position counted from the archive's start. Find and CopyTo use that index and the handle
 * Open leaves open, so they need an Open that succeeded.
 */
#include "session/package_reader.h"

#include <windows.h>

#include <algorithm>

#include "core/encoding.h"
#include "core/ordinal_case.h"
#include "core/sha256.h"
#include "ui/file_io.h"

namespace qrl {

bool PackageReader::Open(const ArchiveLocation& location) {
  entries_.clear();
  byName_.clear();
  // Deny writers: the archive must not change while it is read.
  file_.reset(::CreateFileW(location.file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file_) return false;
  LARGE_INTEGER fileSize;
  if (!::GetFileSizeEx(file_.get(), &fileSize) || fileSize.QuadPart < 0) return false;
  const auto total = static_cast<std::uint64_t>(fileSize.QuadPart);
  if (location.offset > total) return false;
  const std::uint64_t size = location.size.value_or(total - location.offset);
  // Compared by subtraction, so offset plus size cannot wrap around: in a file of 1000 bytes with
  // offset 600, a size above 400 is refused.
  if (size > total - location.offset) return false;
  base_ = location.offset;
  if (Index(size)) return true;
  // A refusal midway has already indexed the earlier records, and they must not stay findable.
  entries_.clear();
  byName_.clear();
  return false;
}

bool PackageReader::Index(std::uint64_t size) {
  ArchiveWalker walker(size);
  // The header and the longest name, read at once.
  unsigned char head[5 + 255];
  while (walker.HasMore()) {
    if (!walker.HeaderFits()) return false;
    // Near the end fewer than 260 bytes may be left, and asking for more would run past the
    // archive.
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof head, size - walker.Position()));
    if (!ui::ReadFileAt(file_.get(), base_ + walker.Position(), head, want)) return false;
    RecordHeader header;
    if (walker.BeginRecord(head, &header) != ArchiveWalker::Step::kOk) return false;
    ArchiveEntry entry;
    entry.name = AnsiToText(std::string(reinterpret_cast<const char*>(head) + 5, header.nameLength));
    // Only plain file names: nothing may land outside the destination or on
    // a device.
    if (CheckRecordName(entry.name) != NameCheck::kOk) return false;
    entry.offset = walker.Position();
    entry.dataOffset = walker.DataOffset();
    entry.dataSize = header.dataSize;
    walker.EndRecord();
    const auto [at, added] = byName_.try_emplace(OrdinalUpperText(entry.name), entries_.size());
    if (!added) {
      // An earlier record of the name gives way to this one.
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at->second));
      for (auto& [name, index] : byName_)
        if (index > at->second) --index;
      // Set after the loop, which still needs the erased index. With A, B, C at 0, 1, 2, a second
      // A moves B and C to 0 and 1 and lands at 2 itself.
      at->second = entries_.size();
    }
    entries_.push_back(std::move(entry));
  }
  return true;
}

std::vector<std::wstring> PackageReader::Names() const {
  std::vector<std::wstring> names;
  names.reserve(entries_.size());
  for (const ArchiveEntry& e : entries_) names.push_back(e.name);
  return names;
}

const ArchiveEntry* PackageReader::Find(std::wstring_view name) const {
  const auto at = byName_.find(OrdinalUpperText(name));
  return at == byName_.end() ? nullptr : &entries_[at->second];
}

bool PackageReader::CopyTo(const ArchiveEntry& entry, const std::wstring& target, Sha256* digest) {
  ui::SafeFileWriter writer(target);
  if (!writer.ok()) return false;
  // Blocks as a file copy makes them: the buffer no larger than the file,
  // kept for the next one.
  std::uint64_t left = entry.dataSize;
  const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(left, ui::kCopyBlockSize));
  if (buffer_.size() < block) buffer_.resize(block);
  std::uint64_t at = base_ + entry.dataOffset;
  while (left > 0 && writer.ok()) {
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left, block));
    if (!ui::ReadFileAt(file_.get(), at, buffer_.data(), take)) return false;
    writer.Write(buffer_.data(), take);
    // Fed before the commit, so the digest counts only when CopyTo returns true.
    if (digest) digest->Update(buffer_.data(), take);
    at += take;
    left -= take;
  }
  return writer.Commit();
}

}  // namespace qrl
