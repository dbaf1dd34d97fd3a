/*
 * Turns a command line into one action and an exit status. RunQrlpack chooses the command by the
 * first word and hands the remaining words to its function, which checks their number and form
 * before it does any work. Usage answers a wrong command line with the help text, while Fail
 * answers a command that was understood but could not be carried out. Listing and extracting read
 * the setup through OpenSetup; building, signing, aligning and verifying pass their parsed
 * arguments to BuildSetup, SignSetup, AlignSetup and CheckSetup. Build and Sign share the parsing
 * of signing options.
 */
#include "qrlpack.h"

#include <cstdio>
#include <fstream>

#include "core/descriptor.h"
#include "core/encoding.h"
#include "file_paths.h"
#include "pack_builder.h"
#include "setup_check.h"
#include "setup_payload.h"
#include "setup_signer.h"

namespace fs = std::filesystem;

namespace qrlpack {
namespace {

// Printed to the normal output when help is asked for, and to the error output after a usage
// mistake. The options named here are matched by hand in TakeSignOption and Build, so a change
// there needs one here.
constexpr const char* kUsage =
    "usage:\n"
    "  qrlpack build --stub STUB.exe --descriptor Instalar.inf --out SETUP.exe [SIGNING] FILE_OR_FOLDER...\n"
    "      append an archive of the files (a folder's files in name order), the\n"
    "      descriptor and the trailer to a copy of STUB.exe, check it as verify does\n"
    "      and sign it when asked; a setup that would not verify is not written\n"
    "  qrlpack sign SETUP.exe SIGNING   sign a setup built before (replacing its signature)\n"
    "  qrlpack align SETUP.exe          make an unsigned setup made otherwise a multiple of 8\n"
    "                                   bytes long (build always does), for another signer\n"
    "  qrlpack list SETUP.exe           each archive record's name and size, then the descriptor\n"
    "  qrlpack verify SETUP.exe         check trailer, records and descriptor\n"
    "  qrlpack extract SETUP.exe DIR    write the archive's files and Instalar.inf into DIR\n"
    "  qrlpack --help\n"
    "SIGNING (Authenticode, through osslsigncode; QRLPACK_OSSLSIGNCODE names another copy):\n"
    "  --sign-cert CERT.pem --sign-key KEY.pem [--sign-pass-file FILE] [--timestamp URL]\n"
    "      certificate chain, private key, a file holding the key's password, and an\n"
    "      RFC 3161 time-stamp server\n"
    "exit status: 0 ok, 1 bad payload or failure, 2 usage\n";

// Returns the exit status so that a command can report the mistake and end in one return
// statement; Fail works the same way.
int Usage(std::ostream& err, const std::string& why) {
  err << "qrlpack: " << why << "\n" << kUsage;
  return kExitUsage;
}

int Fail(std::ostream& err, const std::string& what) {
  err << "qrlpack: " << what << "\n";
  return kExitFailure;
}

std::string U8(const std::wstring& text) { return qrl::TextToUtf8(text); }

// The order matters: Open finds the layout that both reads depend on, and the short-circuit stops
// at the first failure, so error holds that message. A null descriptor skips reading it into
// memory, which suits Extract, as that streams it to a file instead.
bool OpenSetup(const std::string& file, SetupPayload* payload, std::vector<qrl::ArchiveEntry>* records,
               std::string* descriptor, std::ostream& err) {
  std::string error;
  if (!payload->Open(PathFromUtf8(file), &error) || !payload->ReadRecords(records, &error) ||
      (descriptor && !payload->ReadDescriptor(descriptor, &error))) {
    Fail(err, file + ": " + error);
    return false;
  }
  return true;
}

// The quotes keep entries with spaces apart. An empty list prints just the label and its colon.
void PrintList(const std::wstring& label, const std::vector<std::wstring>& list, std::ostream& out) {
  out << U8(label) << ":";
  for (const auto& e : list) out << " \"" << U8(e) << "\"";
  out << "\n";
}

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, "list takes one setup file");
  SetupPayload payload;
  std::vector<qrl::ArchiveEntry> records;
  std::string bytes;
  if (!OpenSetup(args[0], &payload, &records, &bytes, err)) return kExitFailure;
  const qrl::PayloadRegion& region = payload.Region();
  if (region.isSigned) {
    // The table starts after the signer's padding: with a region end of 1045 and 3 bytes of
    // padding, this prints 1048.
    out << "signature: certificate table from byte " << region.end + region.padding << " to the end";
    if (region.padding > 0) out << ", after " << region.padding << " zero bytes of the signer's padding";
    out << "\n";
  } else
    out << "signature: none\n";
  out << "archive: " << payload.Layout().archiveSize << " bytes, " << records.size()
      << " records\n";
  for (const auto& r : records) out << "  " << r.dataSize << "\t" << U8(r.name) << "\n";
  // The descriptor is printed as parsed, without the tests of CheckSetup, so list can show the
  // contents of a setup that verify refuses.
  const qrl::SetupDescriptor d = qrl::ReadSetupDescriptor(bytes);
  out << "descriptor: " << payload.Layout().descriptorSize << " bytes\n"
      << "  Version: " << int{d.ideVersion} << "\n"
      << "  Package: " << U8(d.packageName) << "\n"
      << "  Count: " << d.count << "\n"
      << "  Source: " << (d.hasSources ? 1 : 0) << "\n";
  out << "  ";
  PrintList(L"Files", d.unitFiles, out);
  out << "  ";
  PrintList(L"Names", d.componentNames, out);
  out << "  ";
  PrintList(L"Palletes", d.paletteNames, out);
  return kExitOk;
}

int Verify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, "verify takes one setup file");
  const std::string& file = args[0];
  SetupSummary summary;
  std::string problem;
  // CheckSetup fills the summary only when it succeeds, so nothing from it may be printed on this
  // path.
  if (!CheckSetup(PathFromUtf8(file), &summary, &problem)) return Fail(err, file + ": " + problem);
  out << file << ": ok: " << summary.records << " records, IDE version " << summary.ideVersion << ", "
      << summary.components << " components" << (summary.isSigned ? ", signed" : "") << "\n";
  return kExitOk;
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return Usage(err, "extract takes a setup file and a folder");
  SetupPayload payload;
  std::vector<qrl::ArchiveEntry> records;
  // Every record is checked before the first file is written.
  if (!OpenSetup(args[0], &payload, &records, nullptr, err)) return kExitFailure;
  const fs::path dir = PathFromUtf8(args[1]);
  std::error_code ec;
  // The result is not tested here, because false also means that the folder already existed. The
  // is_directory test on the next line decides.
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return Fail(err, args[1] + ": cannot create the folder");
  // Creates one file in the folder, replacing any of that name, and lets the given copy function
  // fill it. The function receives the stream and an error string, so records and descriptor share
  // the same opening and closing steps.
  auto writeFile = [&](const std::wstring& name, auto&& copy) {
    // Record names have passed CheckRecordName in ReadRecords by the time they are joined to the
    // folder here.
    const fs::path target = dir / PathFromText(name);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    std::string error;
    if (!file || !copy(file, &error)) {
      err << "qrlpack: " << PathToUtf8(target) << ": " << (file ? error : "cannot create it") << "\n";
      return false;
    }
    // Buffered bytes may reach the disk only on closing, so the stream has to be tested once more
    // after it.
    file.close();
    if (!file) {
      err << "qrlpack: " << PathToUtf8(target) << ": write failed\n";
      return false;
    }
    return true;
  };
  // The first failure ends the command; files written before it stay in the folder.
  for (const auto& r : records) {
    if (!writeFile(r.name, [&](std::ostream& o, std::string* e) {
          return payload.CopyArchiveBytes(r.dataOffset, r.dataSize, o, e);
        }))
      return kExitFailure;
  }
  if (!writeFile(L"Instalar.inf", [&](std::ostream& o, std::string* e) {
        return payload.CopyDescriptor(o, e);
      }))
    return kExitFailure;
  out << "extracted " << records.size() << " files and Instalar.inf into " << args[1] << "\n";
  return kExitOk;
}

// Takes the signing option at args[i] (and its value) when it is one.
// Returns false when args[i] is no signing option; sets `why` when it is one
// without its value.
bool TakeSignOption(const std::vector<std::string>& args, size_t& i, SignOptions* options,
                    std::string* why) {
  const std::string& a = args[i];
  if (a != "--sign-cert" && a != "--sign-key" && a != "--sign-pass-file" && a != "--timestamp")
    return false;
  // A missing value still returns true, because the option was recognised. The caller has to look
  // at why before it goes on.
  if (i + 1 >= args.size()) {
    *why = a + " needs a value";
    return true;
  }
  // Advances the caller's index onto the value, so that the caller's own loop step lands on the
  // next option. With --sign-key at index 0 and its value at 1, i returns as 1 and the loop
  // continues at 2. The value is taken as it stands, even when it begins with a dash, and a
  // repeated option replaces the earlier value.
  const std::string& value = args[++i];
  if (a == "--sign-cert") options->certificate = PathFromUtf8(value);
  if (a == "--sign-key") options->key = PathFromUtf8(value);
  if (a == "--sign-pass-file") options->passwordFile = PathFromUtf8(value);
  if (a == "--timestamp") options->timestampUrl = value;
  return true;
}

// Signing is asked for by its certificate and key together; the other
// signing options mean nothing without them.
std::string CheckSignOptions(const SignOptions& o) {
  // A timestamp URL alone makes this true and leads to the message below. With no signing option
  // at all it is false, and the empty text returned means there is nothing to object to.
  const bool any = !o.certificate.empty() || !o.key.empty() || !o.passwordFile.empty() ||
                   !o.timestampUrl.empty();
  if (any && (o.certificate.empty() || o.key.empty()))
    return "signing needs both --sign-cert and --sign-key";
  return {};
}

// Looking at the certificate alone is enough only after CheckSignOptions has passed, since
// certificate and key are then either both present or both absent.
bool WantsSigning(const SignOptions& o) { return !o.certificate.empty(); }

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  BuildRequest request;
  SignOptions sign;
  // These record that each required option was present, apart from what its value was.
  bool stub = false, descriptor = false, output = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string why;
    // Signing options must be tried first; otherwise they would reach the unknown option branch
    // below.
    if (TakeSignOption(args, i, &sign, &why)) {
      if (!why.empty()) return Usage(err, why);
    } else if (a == "--stub" || a == "--descriptor" || a == "--out") {
      if (i + 1 >= args.size()) return Usage(err, a + " needs a value");
      const fs::path value = PathFromUtf8(args[++i]);
      // The comma joins both assignments into one statement, so the if governs the flag as well as
      // the path.
      if (a == "--stub") request.stub = value, stub = true;
      if (a == "--descriptor") request.descriptor = value, descriptor = true;
      if (a == "--out") request.out = value, output = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "--") {
      return Usage(err, "unknown option " + a);
    } else {
      // A double dash takes the next word as a path even if it begins with a dash: -- -x.pas packs
      // the file -x.pas. It covers just that one word, so a second such name needs its own double
      // dash. As the very last word it is itself taken as a path.
      request.inputs.push_back(PathFromUtf8(a == "--" && i + 1 < args.size() ? args[++i] : a));
    }
  }
  if (!stub || !descriptor || !output) return Usage(err, "build needs --stub, --descriptor and --out");
  if (request.inputs.empty()) return Usage(err, "build needs at least one file or folder to pack");
  if (const std::string why = CheckSignOptions(sign); !why.empty()) return Usage(err, why);
  // Left unset, request.sign makes BuildSetup move the finished file into place without signing
  // it.
  if (WantsSigning(sign)) request.sign = sign;
  std::string error;
  if (!BuildSetup(request, &error)) return Fail(err, "build refused: " + error);
  out << "wrote " << PathToUtf8(request.out) << (request.sign ? ", signed" : "") << "\n";
  return kExitOk;
}

int Sign(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SignOptions sign;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string why;
    if (TakeSignOption(args, i, &sign, &why)) {
      if (!why.empty()) return Usage(err, why);
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      // Unlike Build, this has no double dash escape: a setup whose name begins with a dash has to
      // be given with a folder, such as ./-x.exe.
      return Usage(err, "unknown option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 1) return Usage(err, "sign takes one setup file");
  if (const std::string why = CheckSignOptions(sign); !why.empty()) return Usage(err, why);
  // CheckSignOptions accepts the absence of all signing options, which is right for build but
  // leaves sign with nothing to do, hence this further test.
  if (!WantsSigning(sign)) return Usage(err, "sign needs --sign-cert and --sign-key");
  const fs::path setup = PathFromUtf8(files[0]);
  std::string error;
  // Source and target are the same path, so the setup is signed in place.
  if (!SignSetup(setup, setup, sign, &error)) return Fail(err, "not signed: " + error);
  out << "signed " << files[0] << "\n";
  return kExitOk;
}

int Align(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, "align takes one setup file");
  // AlignSetup succeeds whether or not it had to alter the file; this flag tells the two outcomes
  // apart for the message.
  bool changed = false;
  std::string error;
  if (!AlignSetup(PathFromUtf8(args[0]), &changed, &error)) return Fail(err, error);
  out << args[0] << (changed ? ": aligned to a multiple of 8 bytes\n" : ": already aligned or signed; unchanged\n");
  return kExitOk;
}

}  // namespace

int RunQrlpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Must come before args[0] and args.begin() + 1 are used, as neither is valid for an empty list.
  if (args.empty()) return Usage(err, "no command given");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "build") return Build(rest, out, err);
  if (command == "sign") return Sign(rest, out, err);
  if (command == "align") return Align(rest, out, err);
  if (command == "list") return List(rest, out, err);
  if (command == "verify") return Verify(rest, out, err);
  if (command == "extract") return Extract(rest, out, err);
  return Usage(err, "unknown command " + command);
}

}  // namespace qrlpack
