// The library's archive read in place, wherever it lies: in the setup
// program itself, behind its image, or in a comps.pkg file of its own. Its
// records are indexed first, every name checked, so that nothing is written
// from an archive that is refused; then each file is copied straight from
// the archive to its destination, written once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/archive_format.h"
#include "ui/handles.h"

namespace qrl {

class Sha256;

// Where an archive lies in a file.
struct ArchiveLocation {
  std::wstring file;
  std::uint64_t offset = 0;
  std::optional<std::uint64_t> size;  // none: to the end of the file
};

class PackageReader {
 public:
  PackageReader() = default;
  PackageReader(const PackageReader&) = delete;
  PackageReader& operator=(const PackageReader&) = delete;

  // Opens and indexes the archive. False when it cannot be read, a record
  // runs past its end or a record's name is not a plain file name. Of
  // records with the same name (in any letter case) the last one counts, as
  // when they were written into one folder in turn.
  bool Open(const ArchiveLocation& location);

  // The files, in the order of the archive; offsets from its start.
  const std::vector<ArchiveEntry>& Entries() const { return entries_; }
  std::vector<std::wstring> Names() const;
  // The file of that name, in any letter case; null when there is none.
  const ArchiveEntry* Find(std::wstring_view name) const;

  // The file's bytes written over `target` through the safe writer (the old
  // target stays whole on any failure), each also given to `digest`.
  bool CopyTo(const ArchiveEntry& entry, const std::wstring& target, Sha256* digest);

 private:
  bool Index(std::uint64_t size);

  ui::UniqueFile file_;
  std::uint64_t base_ = 0;
  std::vector<ArchiveEntry> entries_;
  // Each name folded to capitals, to its entry.
  std::unordered_map<std::wstring, std::size_t> byName_;
  std::vector<char> buffer_;
};

}  // namespace qrl
