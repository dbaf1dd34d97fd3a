/*
 * Builds a setup in stages. CollectInputs turns the requested files and folders into a checked,
 * ordered list; WriteSetup streams the stub, zeros, records, descriptor and trailer into a
 * temporary file; CheckSetup reads that file back before it is signed or renamed to the output.
 * Sizes are measured before writing, and the same numbers go into the record headers, the padding
 * and the trailer, so CopyFile insists that each file still has its measured length. A failing
 * step fills the caller's error string and returns false.
 */
#include "pack_builder.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "core/archive_format.h"
#include "core/encoding.h"
#include "core/text_functions.h"
#include "file_paths.h"
#include "setup_check.h"

namespace fs = std::filesystem;

namespace qrlpack {
namespace {

constexpr std::size_t kBlockSize = 1u << 20;

// One archive record to be written. The bytes of ansiName are what lands in the archive, so its
// length, not that of name, counts towards the archive size.
struct InputFile {
  fs::path path;
  std::wstring name;
  std::string ansiName;
  std::uint32_t size = 0;
};

// The result is false in every case, so a caller can set the message and fail in a single return
// statement.
bool Refuse(std::string* error, const fs::path& path, const std::string& why) {
  *error = PathToUtf8(path) + ": " + why;
  return false;
}

// Only the last path component becomes the record name. Files from different folders can therefore
// collide, which CollectInputs checks once the whole list is known.
bool AddFile(const fs::path& path, std::vector<InputFile>* files, std::string* error) {
  InputFile f;
  f.path = path;
  f.name = PathToText(path.filename());
  const qrl::NameCheck check = qrl::CheckRecordName(f.name);
  if (check != qrl::NameCheck::kOk) return Refuse(error, path, qrl::DescribeNameCheck(check));
  // WriteSetup stores the length of this converted name in a single byte, so it must not exceed
  // 255 bytes.
  f.ansiName = qrl::TextToAnsi(f.name);
  std::error_code ec;
  const std::uint64_t size = fs::file_size(path, ec);
  if (ec) return Refuse(error, path, "cannot read its size: " + ec.message());
  // This limit must be tested on the 64-bit size, before the cast below narrows it to the 32 bits
  // a record header holds.
  if (size > qrl::kMaxPayloadPartSize)
    return Refuse(error, path, "files of 2 GiB (2^31 bytes) or more cannot be packed");
  f.size = static_cast<std::uint32_t>(size);
  files->push_back(std::move(f));
  return true;
}

bool CollectInputs(const std::vector<fs::path>& inputs, std::vector<InputFile>* files,
                   std::string* error) {
  for (const auto& input : inputs) {
    std::error_code ec;
    // A missing path does not throw here: it yields a status that is neither file nor folder and
    // ends in the last branch. Links are followed, so a link to a file counts as that file.
    const auto status = fs::status(input, ec);
    if (fs::is_regular_file(status)) {
      if (!AddFile(input, files, error)) return false;
    } else if (fs::is_directory(status)) {
      std::vector<fs::path> entries;
      // If the folder cannot be opened, the iterator starts at its end, the body does not run, and
      // the test of ec after the loop reports the failure.
      for (const auto& entry : fs::directory_iterator(input, ec)) {
        if (entry.is_directory())
          return Refuse(error, entry.path(), "a folder inside a folder to pack; the archive holds plain files only");
        if (!entry.is_regular_file()) return Refuse(error, entry.path(), "not a regular file");
        entries.push_back(entry.path());
      }
      if (ec) return Refuse(error, input, "cannot list the folder: " + ec.message());
      // Directory order is unspecified, so sorting makes the record order repeatable. The
      // comparison is by character code: B.pas comes before a.pas. The inputs themselves keep
      // their command line order.
      std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
        return PathToText(a.filename()) < PathToText(b.filename());
      });
      for (const auto& p : entries)
        if (!AddFile(p, files, error)) return false;
    } else {
      return Refuse(error, input, "no such file or folder");
    }
  }
  // A later record would silently replace an earlier one on extraction.
  for (size_t i = 0; i < files->size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (qrl::TextEqualsLatin((*files)[i].name, (*files)[j].name))
        return Refuse(error, (*files)[i].path,
                      "a file of the same name is already packed from " + PathToUtf8((*files)[j].path));
  return true;
}

// Copies exactly `size` bytes of `from` to `out`; a file that changed size
// since it was measured fails the build.
bool CopyFile(const fs::path& from, std::uint64_t size, std::ostream& out, std::string& buffer,
              std::string* error) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return Refuse(error, from, "cannot open it for reading");
  std::uint64_t left = size;
  while (left > 0) {
    // A file of 2.5 MiB is copied as 1 MiB, 1 MiB and 512 KiB. The buffer passed in must hold at
    // least kBlockSize bytes.
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockSize));
    in.read(buffer.data(), static_cast<std::streamsize>(chunk));
    if (in.gcount() != static_cast<std::streamsize>(chunk))
      return Refuse(error, from, "the file became shorter while it was packed");
    out.write(buffer.data(), static_cast<std::streamsize>(chunk));
    if (!out) {
      *error = "cannot write the output file";
      return false;
    }
    left -= chunk;
  }
  // Peeking one byte past the measured size reveals growth. This also runs for a file measured as
  // empty, for which the loop above does nothing.
  if (in.peek() != std::char_traits<char>::eof())
    return Refuse(error, from, "the file grew while it was packed");
  return true;
}

bool WriteSetup(const BuildRequest& request, const std::vector<InputFile>& files,
                std::uint64_t stubSize, std::uint32_t archiveSize, std::uint32_t descriptorSize,
                const fs::path& temp, std::string* error) {
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) return Refuse(error, temp, "cannot create the temporary output file");
  // One buffer serves all the copies, so memory use does not grow with the size of the files.
  std::string buffer(kBlockSize, '\0');
  if (!CopyFile(request.stub, stubSize, out, buffer, error)) return false;
  // The padding depends on the total length, trailer included. With a stub of 1000 bytes, an
  // archive of 25, a descriptor of 10 and a trailer of 8, the sum is 1043, so 5 zeros bring it to
  // 1048. Placing them before the archive keeps archive, descriptor and trailer adjacent.
  const std::string zeros(AlignmentPadding(stubSize + archiveSize + descriptorSize + qrl::kPayloadTrailerSize),
                          '\0');
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  for (const auto& f : files) {
    // A record is this 5-byte header, the name bytes, then the data. BuildSetup adds up the
    // archive size by the same layout, so the two must change together.
    unsigned char header[5];
    qrl::EncodeRecordHeader({static_cast<std::uint8_t>(f.ansiName.size()), f.size}, header);
    out.write(reinterpret_cast<const char*>(header), 5);
    out.write(f.ansiName.data(), static_cast<std::streamsize>(f.ansiName.size()));
    if (!CopyFile(f.path, f.size, out, buffer, error)) return false;
  }
  if (!CopyFile(request.descriptor, descriptorSize, out, buffer, error)) return false;
  unsigned char trailer[8];
  qrl::EncodePayloadTrailer(archiveSize, descriptorSize, trailer);
  out.write(reinterpret_cast<const char*>(trailer), 8);
  // Closing flushes what is still buffered, so the stream is tested afterwards; a disk that fills
  // up at the last moment is noticed here.
  out.close();
  if (!out) return Refuse(error, temp, "cannot write the output file");
  return true;
}

}  // namespace

bool BuildSetup(const BuildRequest& request, std::string* error) {
  std::vector<InputFile> files;
  if (!CollectInputs(request.inputs, &files, error)) return false;
  if (files.empty()) {
    *error = "no files to pack: the setup refuses an empty archive";
    return false;
  }
  std::uint64_t archiveSize = 0;
  // The sum is kept in 64 bits so that many large files cannot wrap it before the limit is tested.
  // A 10-byte file named a.pas adds 5 + 5 + 10 = 20.
  for (const auto& f : files) archiveSize += 5 + f.ansiName.size() + f.size;
  if (archiveSize > qrl::kMaxPayloadPartSize) {
    *error = "the archive would take " + std::to_string(archiveSize) +
             " bytes; it must stay below 2 GiB (2^31 bytes)";
    return false;
  }

  std::error_code ec;
  if (!fs::is_regular_file(request.stub, ec)) return Refuse(error, request.stub, "stub is not a file");
  const std::uint64_t stubSize = fs::file_size(request.stub, ec);
  if (ec) return Refuse(error, request.stub, "cannot read its size: " + ec.message());
  if (!fs::is_regular_file(request.descriptor, ec))
    return Refuse(error, request.descriptor, "descriptor is not a file");
  const std::uint64_t descriptorSize = fs::file_size(request.descriptor, ec);
  if (ec) return Refuse(error, request.descriptor, "cannot read its size: " + ec.message());
  if (descriptorSize == 0 || descriptorSize > qrl::kMaxPayloadPartSize)
    return Refuse(error, request.descriptor, "the descriptor must hold 1 byte to 2 GiB - 1");

  // Temporary file next to the output so that the final rename stays on one
  // file system.
  const fs::path out = request.out;
  const fs::path temp = TempBeside(out, L".qrlpack-tmp");
  // Both casts to 32 bits rely on the size limits tested above.
  bool done = WriteSetup(request, files, stubSize, static_cast<std::uint32_t>(archiveSize),
                         static_cast<std::uint32_t>(descriptorSize), temp, error);
  // Read back as the setup will read it: a build that ends well is a setup
  // that verifies.
  SetupSummary summary;
  std::string problem;
  // The check has its own message string, and runs only after a complete write, so an error from
  // WriteSetup is kept as it is.
  if (done && !CheckSetup(temp, &summary, &problem)) {
    *error = "the setup would not install as meant: " + problem;
    done = false;
  }
  if (done) done = request.sign ? SignSetup(temp, out, *request.sign, error) : MoveIntoPlace(temp, out, error);
  // Runs on success and failure alike. After a rename there is nothing left to remove, and the
  // outcome of the removal does not change the result.
  fs::remove(temp, ec);
  return done;
}

}  // namespace qrlpack
