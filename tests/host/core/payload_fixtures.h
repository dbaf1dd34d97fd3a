// Byte-level builders for archives and payloads used by the payload tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qrl::testing {

// One record: name length, little-endian data size, name, data.
inline std::string Record(std::string_view name, std::string_view data) {
  std::string r;
  r.push_back(static_cast<char>(name.size()));
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  r.append(name);
  r.append(data);
  return r;
}

// A record header claiming `dataSize` bytes, followed only by the name.
inline std::string RecordHead(std::string_view name, std::uint32_t dataSize) {
  std::string r(1, static_cast<char>(name.size()));
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>((dataSize >> (8 * i)) & 0xFF));
  r.append(name);
  return r;
}

// Deterministic, non-repeating filler so that a shifted copy is caught.
inline std::string Filler(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  std::uint32_t x = 2463534242u ^ seed;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return s;
}

inline std::string Trailer(std::uint32_t a, std::uint32_t d) {
  std::string t;
  for (std::uint32_t v : {a, d})
    for (int i = 0; i < 4; ++i) t.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return t;
}

// A minimal PE image with no sections, 512 bytes: DOS header, PE signature,
// file header and an optional header with 16 data directories, PE32+ (64-bit)
// or PE32. Enough for the payload reader and for osslsigncode to sign it.
inline std::string MinimalImage(bool pe32Plus = true) {
  std::string image(512, '\0');
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    image[at] = static_cast<char>(v & 0xFF);
    image[at + 1] = static_cast<char>(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  image[0] = 'M';
  image[1] = 'Z';
  const std::size_t pe = 64;
  put32(0x3C, pe);
  image.replace(pe, 4, std::string("PE\0\0", 4));
  const std::size_t file = pe + 4, optional = file + 20;
  const std::uint16_t optionalSize = pe32Plus ? 240 : 224;
  put16(file, pe32Plus ? 0x8664 : 0x14C);  // machine
  put16(file + 16, optionalSize);
  put16(file + 18, pe32Plus ? 0x22 : 0x102);  // executable; large-address aware or 32-bit
  put16(optional, pe32Plus ? 0x20B : 0x10B);
  put32(optional + 32, 0x1000);  // section alignment
  put32(optional + 36, 0x200);   // file alignment
  put32(optional + 56, 0x1000);  // size of image
  put32(optional + 60, 0x200);   // size of headers
  put16(optional + 68, 2);       // subsystem: GUI
  put32(optional + (pe32Plus ? 108 : 92), 16);  // number of data directories
  return image;
}

// Where data directory 4 (the security directory) of an image lies.
inline std::size_t SecurityEntryPosition(const std::string& image) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(image[i]); };
  const std::size_t pe = at(0x3C) | at(0x3D) << 8 | at(0x3E) << 16 | static_cast<std::size_t>(at(0x3F)) << 24;
  const std::size_t optional = pe + 24;
  const bool pe32Plus = at(optional) == 0x0B && at(optional + 1) == 0x02;
  return optional + (pe32Plus ? 112 : 96) + 4 * 8;
}

// Sets the security directory of the image at the start of `file`.
inline void SetSecurityDirectory(std::string& file, std::uint32_t offset, std::uint32_t size) {
  const std::size_t entry = SecurityEntryPosition(file);
  for (int i = 0; i < 4; ++i) {
    file[entry + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    file[entry + 4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  }
}

// A certificate table of `size` bytes (a multiple of 8): one WIN_CERTIFICATE
// entry of PKCS#7 type whose content is filler.
inline std::string CertificateTable(std::uint32_t size) {
  std::string table = Trailer(size, 0x00020200u);  // dwLength; revision 2.0, type 2
  table += Filler(size - 8, 77);
  return table;
}

// `file` with a certificate table of `size` bytes appended, named by its
// security directory, as a signer lays it out on a file whose length is a
// multiple of 8.
inline std::string Signed(std::string file, std::uint32_t size = 64) {
  const auto offset = static_cast<std::uint32_t>(file.size());
  SetSecurityDirectory(file, offset, size);
  return file + CertificateTable(size);
}

// The shipped one-component build: six records, 37065 bytes.
inline std::string SampleArchive() {
  return Record("XDemoGrd.dcr", Filler(3108, 1)) + Record("XDemoGrd.dfm", Filler(13616, 2)) +
         Record("XDemoGrd.pas", Filler(17733, 3)) + Record("QRLLib140.cfg", Filler(352, 4)) +
         Record("QRLLib140.dpk", Filler(615, 5)) + Record("QRLLib140.res", Filler(1536, 6));
}

// Its descriptor: 152 bytes, CR LF line ends.
inline std::string SampleDescriptor() {
  return "[SETUP]\r\nVersion=14\r\nPackage=Personalizado\r\nPkgFile=Comps.pkg\r\n\r\n"
         "[COMPONENTS]\r\nCount=1\r\nSource=1\r\nFiles=XDemoGrd;\r\nNames=TXDemoGrdView;\r\n"
         "Palletes=Add;\r\n";
}

// "XUnit0007": the prefix and the number in four digits.
inline std::string NumberedName(int number, const char* prefix = "XUnit") {
  const std::string digits = std::to_string(number);
  return prefix + std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits;
}

// "XUnit0001;XUnit0002;...": `count` numbered names, each followed by ";" but
// the last. 320 of nine characters make a value of 3,199 characters, past a
// 2,048-character profile buffer.
inline std::string NumberedList(int count, const char* prefix = "XUnit") {
  std::string list;
  for (int i = 1; i <= count; ++i) list += (i > 1 ? ";" : "") + NumberedName(i, prefix);
  return list;
}

// Reads a file held in memory, as the payload readers read a file.
inline auto BytesOf(const std::string& file) {
  return [&file](std::uint64_t offset, unsigned char* out, std::size_t size) {
    if (offset > file.size() || size > file.size() - offset) return false;
    std::memcpy(out, file.data() + offset, size);
    return true;
  };
}

}  // namespace qrl::testing
