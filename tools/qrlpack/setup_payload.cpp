/*
 * Gives access to the parts of a setup file through one open stream. Open must succeed first: it
 * stores the layout from which the other methods take their offsets and sizes. ReadRecords then
 * walks the archive and yields entries whose data CopyArchiveBytes can stream out, while the
 * descriptor is either read whole or copied. All reading goes through ReadAt, which seeks each
 * time, so the calls after Open may come in any order.
 */
#include "setup_payload.h"

#include "core/descriptor.h"
#include "core/encoding.h"

namespace qrlpack {
namespace {
constexpr std::size_t kBlockSize = 1u << 20;
}

bool SetupPayload::Open(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    *error = "not a file";
    return false;
  }
  const std::uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    *error = "cannot read its size: " + ec.message();
    return false;
  }
  in_.open(file, std::ios::binary);
  if (!in_) {
    *error = "cannot open it for reading";
    return false;
  }
  // LocatePayload works from the file size and this callback, so the stream itself stays in this
  // class.
  auto layout = qrl::LocatePayload(
      size,
      [this](std::uint64_t offset, unsigned char* out, std::size_t count) {
        return ReadAt(offset, reinterpret_cast<char*>(out), count);
      },
      &region_, error);
  if (!layout) return false;
  layout_ = *layout;
  return true;
}

bool SetupPayload::ReadAt(std::uint64_t position, char* buffer, std::size_t size) {
  // An earlier short read leaves the stream in a failed state, in which seeking and reading would
  // do nothing; clearing it makes each call independent of the last.
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(position));
  in_.read(buffer, static_cast<std::streamsize>(size));
  return in_.gcount() == static_cast<std::streamsize>(size);
}

bool SetupPayload::ReadRecords(std::vector<qrl::ArchiveEntry>* records, std::string* error) {
  records->clear();
  // The walker keeps the position and judges the headers, while this method does the reading. Its
  // offsets count from the start of the archive, so archiveOffset is added for each read.
  qrl::ArchiveWalker walker(layout_.archiveSize);
  while (walker.HasMore()) {
    const std::uint64_t at = walker.Position();
    const std::string where = "record at archive offset " + std::to_string(at) + ": ";
    unsigned char header[5];
    qrl::RecordHeader h;
    // Starting as truncated sends a header that does not fit into the error path below without
    // reading it.
    auto step = qrl::ArchiveWalker::Step::kTruncated;
    if (walker.HeaderFits()) {
      if (!ReadAt(layout_.archiveOffset + at, reinterpret_cast<char*>(header), 5)) {
        *error = where + "read failed";
        return false;
      }
      step = walker.BeginRecord(header, &h);
    }
    if (step != qrl::ArchiveWalker::Step::kOk) {
      *error = where + qrl::DescribeStep(step);
      return false;
    }
    std::string name(h.nameLength, '\0');
    if (!ReadAt(layout_.archiveOffset + walker.NameOffset(), name.data(), name.size())) {
      *error = where + "read failed";
      return false;
    }
    qrl::ArchiveEntry entry;
    entry.name = qrl::AnsiToText(name);
    const qrl::NameCheck check = qrl::CheckRecordName(entry.name);
    if (check != qrl::NameCheck::kOk) {
      *error = where + "\"" + qrl::TextToUtf8(entry.name) + "\": " + qrl::DescribeNameCheck(check);
      return false;
    }
    entry.offset = at;
    // Relative to the archive, as CopyArchiveBytes expects. For a first record with a 5-byte name,
    // the data begins at 5 + 5 = 10.
    entry.dataOffset = walker.DataOffset();
    entry.dataSize = h.dataSize;
    records->push_back(std::move(entry));
    walker.EndRecord();
  }
  return true;
}

bool SetupPayload::ReadDescriptor(std::string* bytes, std::string* error) {
  // Tested before the string is allocated, so a damaged size cannot demand a huge amount of
  // memory.
  if (layout_.descriptorSize > qrl::kMaxDescriptorBytes) {
    *error = "descriptor of " + std::to_string(layout_.descriptorSize) +
             " bytes is too large for a setup descriptor";
    return false;
  }
  bytes->assign(layout_.descriptorSize, '\0');
  if (!ReadAt(layout_.descriptorOffset, bytes->data(), bytes->size())) {
    *error = "cannot read the descriptor";
    return false;
  }
  return true;
}

bool SetupPayload::CopyAt(std::uint64_t position, std::uint64_t size, std::ostream& out,
                          std::string* error) {
  // Sized to the smaller of the data and one block, so small files need little memory. For a size
  // of 0 the loop is skipped and the copy succeeds.
  std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, kBlockSize)), '\0');
  while (size > 0) {
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(size, kBlockSize));
    if (!ReadAt(position, buffer.data(), chunk)) {
      *error = "read failed";
      return false;
    }
    out.write(buffer.data(), static_cast<std::streamsize>(chunk));
    if (!out) {
      *error = "write failed";
      return false;
    }
    position += chunk;
    size -= chunk;
  }
  return true;
}

bool SetupPayload::CopyArchiveBytes(std::uint64_t offset, std::uint64_t size, std::ostream& out,
                                    std::string* error) {
  // Written as a subtraction because offset + size could wrap around. In an archive of 100 bytes,
  // offset 90 with size 20 is refused, since 20 exceeds the 10 that remain.
  if (offset > layout_.archiveSize || size > layout_.archiveSize - offset) {
    *error = "range outside the archive";
    return false;
  }
  return CopyAt(layout_.archiveOffset + offset, size, out, error);
}

bool SetupPayload::CopyDescriptor(std::ostream& out, std::string* error) {
  // Streams in blocks, so the size limit of ReadDescriptor does not apply here.
  return CopyAt(layout_.descriptorOffset, layout_.descriptorSize, out, error);
}

}  // namespace qrlpack
