// Where the payload lies in a setup file, signed or not.
//
// An Authenticode signature is appended after everything else: the image's
// security directory (data directory 4 of the optional header) names a
// certificate table whose "virtual address" is a file offset. In a signed
// setup the payload ends where that table begins; in an unsigned one, at the
// end of the file.
//
// Signers lay the table on an 8-byte boundary and pad the file with zeros up
// to it. qrlpack makes every setup a multiple of 8 long, so a signer adds
// nothing there; a setup made otherwise may carry up to 7 zeros between its
// trailer and the table. The trailer's own bytes may be zeros too, so a
// padded reading is taken only when the trailer it gives is whole and its
// archive's records fill the archive exactly.
//
// Parsing only: the bytes come through a callback, so the setup (Win32 file
// handles), qrlpack (streams) and the tests (memory) share every rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/archive_format.h"

namespace qrl {

// Reads exactly `size` bytes at `offset` into `out`; false when they are not
// all there.
using ReadBytesAt = std::function<bool(std::uint64_t offset, unsigned char* out, std::size_t size)>;

// The security directory entry as the image names it; both 0 when the image
// has none (unsigned, or too few data directories).
struct SecurityDirectory {
  std::uint32_t offset = 0;  // a file offset, although the field is called VirtualAddress
  std::uint32_t size = 0;
  // Where the entry itself lies in the file (qrlpack's tests patch it).
  std::uint64_t entryPosition = 0;
};

enum class ImageCheck {
  kNotImage,  // no "MZ" header leading to a "PE\0\0" signature: read as a plain file
  kImage,     // headers read; `directory` holds the security directory
  kDamaged,   // a PE signature whose optional header is cut short or of no known kind
};

// Reads the headers of a file of `fileSize` bytes: DOS header, e_lfanew, PE
// signature, optional header magic (PE32 or PE32+), data directory 4.
ImageCheck ReadSecurityDirectory(std::uint64_t fileSize, const ReadBytesAt& read,
                                 SecurityDirectory* directory, std::string* error = nullptr);

// Where the payload region ends and whether a certificate table follows it.
struct PayloadRegion {
  std::uint64_t end = 0;
  bool isSigned = false;
  // Zero bytes between the trailer and the certificate table; the table
  // starts at end + padding. Set by LocatePayload only.
  std::uint64_t padding = 0;
};

// A signer pads to a multiple of 8: never more than this before its table.
constexpr std::uint64_t kMaxPaddingBeforeCertificates = 7;

// A signer may leave the alignment padding of a table whose size it did not
// round up to 8 after the table; more than that is not a table at the end of
// the file. Those bytes are never read.
constexpr std::uint64_t kMaxBytesAfterCertificates = 7;

// The payload region of a file: the whole file when it is not an image or its
// image names no certificate table; otherwise everything before the table.
// Refuses (nothing, with an English message in `error`) a table of size 0, at
// offset 0, starting or reaching past the end of the file, or ending more than
// kMaxBytesAfterCertificates before it; and an image whose headers are damaged.
std::optional<PayloadRegion> FindPayloadRegion(std::uint64_t fileSize, const ReadBytesAt& read,
                                               std::string* error = nullptr);

// The payload's layout: the region, then the trailer at its end. In a signed
// file the trailer read right before the table is taken as it is, unless the
// bytes there are zeros: then a reading that skips 1 to 7 of them is taken
// when its trailer gives an archive whose records fill it exactly and the
// unskipped reading's does not, and when no other skip gives one too.
// `region` then ends at that trailer and counts the zeros as its padding.
std::optional<PayloadLayout> LocatePayload(std::uint64_t fileSize, const ReadBytesAt& read,
                                           PayloadRegion* region = nullptr,
                                           std::string* error = nullptr);

}  // namespace qrl
