// Authenticode signing of a setup through osslsigncode.
//
// A signer appends the certificate table at an 8-byte boundary and pads the
// file with zeros up to it. The setup skips up to 7 zeros after its trailer,
// but reads them only when nothing else fits; so a setup's length is made a
// multiple of 8 first, with the zeros put between the image and the archive,
// where the setup never reads. qrlpack build does so for every setup.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qrlpack {

struct SignOptions {
  std::filesystem::path certificate;   // the certificate chain (PEM or DER)
  std::filesystem::path key;           // its private key
  std::filesystem::path passwordFile;  // the key's password, when it has one
  std::string timestampUrl;            // an RFC 3161 time-stamp server, optional
};

// The program that signs: QRLPACK_OSSLSIGNCODE when set, else osslsigncode
// from PATH.
std::string SignerProgram();

// Zero bytes that make `size` a multiple of 8.
inline std::uint64_t AlignmentPadding(std::uint64_t size) { return (8 - size % 8) % 8; }

// Makes the unsigned setup `setup` a multiple of 8 bytes long, in place, so
// that any signing tool adds nothing between its payload and the signature.
// A setup that is already aligned or signed is left as it is; `changed` says
// which.
bool AlignSetup(const std::filesystem::path& setup, bool* changed, std::string* error);

// Signs the setup `in` (unsigned, or signed before: the old signature is
// replaced) into `out`, which may be `in` itself. `out` is replaced only when
// the signed file was written and its payload reads back the same.
bool SignSetup(const std::filesystem::path& in, const std::filesystem::path& out,
               const SignOptions& options, std::string* error);

}  // namespace qrlpack
