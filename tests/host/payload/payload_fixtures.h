// Byte-level builders for archives and payloads used by the payload tests.
#pragma once

#include <cstdint>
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

}  // namespace qrl::testing
