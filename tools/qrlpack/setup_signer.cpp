#include "setup_signer.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "core/encoding.h"
#endif

#include "file_paths.h"
#include "run_program.h"
#include "setup_payload.h"

namespace fs = std::filesystem;

namespace qrlpack {
namespace {

// Removes a temporary file when it goes out of scope.
class TempFile {
 public:
  explicit TempFile(fs::path path) : path_(std::move(path)) {}
  ~TempFile() {
    std::error_code ec;
    if (!path_.empty()) fs::remove(path_, ec);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const fs::path& path() const { return path_; }
  // After the file was moved into place.
  void Keep() { path_.clear(); }

 private:
  fs::path path_;
};

struct OpenedSetup {
  SetupPayload payload;
  std::vector<qrl::ArchiveEntry> records;
};

bool OpenSetup(const fs::path& file, OpenedSetup* setup, std::string* error) {
  std::string why;
  if (setup->payload.Open(file, &why) && setup->payload.ReadRecords(&setup->records, &why)) return true;
  *error = PathToUtf8(file) + ": " + why;
  return false;
}

// `setup`'s payload region with the padding put before its archive.
bool WriteAligned(OpenedSetup& setup, const fs::path& to, std::string* error) {
  const qrl::PayloadLayout& layout = setup.payload.Layout();
  const std::uint64_t end = setup.payload.Region().end;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) {
    *error = PathToUtf8(to) + ": cannot create it";
    return false;
  }
  const std::string zeros(AlignmentPadding(end), '\0');
  if (!setup.payload.CopyAt(0, layout.archiveOffset, out, error)) return false;
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  if (!setup.payload.CopyAt(layout.archiveOffset, end - layout.archiveOffset, out, error)) return false;
  out.close();
  if (!out) {
    *error = PathToUtf8(to) + ": write failed";
    return false;
  }
  return true;
}

std::string LastLines(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  const std::size_t keep = 2000;
  return t.size() > keep ? "..." + t.substr(t.size() - keep) : t;
}

}  // namespace

std::string SignerProgram() {
#ifdef _WIN32
  // The process's own environment, in UTF-16: the C runtime keeps a copy
  // from the start, in the ANSI code page.
  wchar_t chosen[32768];
  const DWORD length = ::GetEnvironmentVariableW(L"QRLPACK_OSSLSIGNCODE", chosen, 32768);
  if (length > 0 && length < 32768) return qrl::TextToUtf8(std::wstring(chosen, length));
#else
  const char* chosen = std::getenv("QRLPACK_OSSLSIGNCODE");
  if (chosen && *chosen) return chosen;
#endif
  return "osslsigncode";
}

bool AlignSetup(const fs::path& setup, bool* changed, std::string* error) {
  *changed = false;
  TempFile aligned(TempBeside(setup, L".qrlpack-align"));
  {
    OpenedSetup opened;
    if (!OpenSetup(setup, &opened, error)) return false;
    if (opened.payload.Region().isSigned || AlignmentPadding(opened.payload.Region().end) == 0)
      return true;
    if (!WriteAligned(opened, aligned.path(), error)) return false;
  }
  if (!MoveIntoPlace(aligned.path(), setup, error)) return false;
  aligned.Keep();
  *changed = true;
  return true;
}

bool SignSetup(const fs::path& in, const fs::path& out, const SignOptions& options,
               std::string* error) {
  TempFile aligned(TempBeside(out, L".qrlpack-align"));
  TempFile signedFile(TempBeside(out, L".qrlpack-signed"));
  qrl::PayloadLayout before;
  std::size_t records = 0;
  fs::path source = in;
  {
    OpenedSetup opened;
    if (!OpenSetup(in, &opened, error)) return false;
    before = opened.payload.Layout();
    records = opened.records.size();
    const qrl::PayloadRegion region = opened.payload.Region();
    // Where the old table starts: after the zeros another signer may have
    // padded the payload with, which stay where they are.
    if (AlignmentPadding(region.end + region.padding) != 0) {
      // A signed file's table starts at a multiple of 8 unless a tool other
      // than a signer put it there.
      if (region.isSigned) {
        *error = PathToUtf8(in) + ": its certificate table does not start at a multiple of 8 bytes";
        return false;
      }
      if (!WriteAligned(opened, aligned.path(), error)) return false;
      source = aligned.path();
    }
  }

  std::vector<std::string> args = {"sign", "-h", "sha256", "-n", "QRL Library",
                                   "-certs", PathToUtf8(options.certificate),
                                   "-key", PathToUtf8(options.key)};
  // From a file: a password on the command line is seen by every user.
  if (!options.passwordFile.empty()) args.insert(args.end(), {"-readpass", PathToUtf8(options.passwordFile)});
  if (!options.timestampUrl.empty()) args.insert(args.end(), {"-ts", options.timestampUrl});
  args.insert(args.end(), {"-in", PathToUtf8(source), "-out", PathToUtf8(signedFile.path())});
  const std::string signer = SignerProgram();
  ProgramResult run;
  if (!RunProgram(signer, args, &run, error)) return false;
  if (run.exitCode != 0) {
    *error = signer + " failed (exit code " + std::to_string(run.exitCode) + "):\n" + LastLines(run.output);
    return false;
  }

  {
    // The signed file must carry the same payload, right before its table.
    OpenedSetup result;
    std::string why;
    if (!OpenSetup(signedFile.path(), &result, &why) || !result.payload.Region().isSigned ||
        result.payload.Layout().archiveSize != before.archiveSize ||
        result.payload.Layout().descriptorSize != before.descriptorSize ||
        result.records.size() != records) {
      *error = signer + " wrote a file whose payload does not read back" + (why.empty() ? "" : ": " + why);
      return false;
    }
  }
  if (!MoveIntoPlace(signedFile.path(), out, error)) return false;
  signedFile.Keep();
  return true;
}

}  // namespace qrlpack
