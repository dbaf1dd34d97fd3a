/*
 * Walks a program image from its MZ header through the PE headers and section table to the import
 * table, and collects each imported function with its DLL. Reads go through Reader, which checks
 * bounds, and addresses of the loaded image are turned into file offsets by means of the sections.
 * Malformed input ends the walk with a reason in the error text and no image, even if some imports
 * were already collected.
 */
#include "host/program/pe_imports.h"

#include <cstring>

namespace qrl::test {

namespace {

class Reader {
 public:
  // Keeps a reference, so the bytes must outlive the reader.
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool Has(std::uint64_t offset, std::uint64_t size) const {
    // Subtracting after the first test avoids the overflow that adding offset and size could
    // cause.
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }
  template <class T>
  T At(std::uint64_t offset) const {
    T value{};
    // Out of range gives zero, so callers use Has where zero would be mistaken for a real value.
    // Copying also allows unaligned offsets.
    if (Has(offset, sizeof value)) std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return value;
  }
  // A zero-ended string; nothing when it runs past the end.
  std::optional<std::string> Text(std::uint64_t offset) const {
    if (offset >= bytes_.size()) return std::nullopt;
    const auto end = bytes_.find('\0', offset);
    if (end == std::string::npos) return std::nullopt;
    return bytes_.substr(offset, end - offset);
  }

 private:
  const std::string& bytes_;
};

struct Section {
  std::uint32_t address, virtualSize, rawOffset, rawSize;
};

}  // namespace

std::optional<PeImage> ReadPeImage(const std::string& bytes, std::string& error) {
  const Reader r(bytes);
  // The comma stores the reason first and then returns nothing; the later failures do the same.
  if (!r.Has(0, 64) || r.At<std::uint16_t>(0) != 0x5A4D) return error = "no MZ header", std::nullopt;
  const std::uint32_t pe = r.At<std::uint32_t>(0x3C);
  if (!r.Has(pe, 24) || r.At<std::uint32_t>(pe) != 0x00004550) return error = "no PE signature", std::nullopt;
  PeImage image;
  image.machine = r.At<std::uint16_t>(pe + 4);
  const std::uint16_t sectionCount = r.At<std::uint16_t>(pe + 6);
  const std::uint16_t optionalSize = r.At<std::uint16_t>(pe + 20);
  const std::uint64_t optional = pe + 24;
  const std::uint16_t magic = r.At<std::uint16_t>(optional);
  if (magic != 0x10B && magic != 0x20B) return error = "unknown optional header", std::nullopt;
  image.pe32plus = magic == 0x20B;
  image.subsystemMajor = r.At<std::uint16_t>(optional + 48);
  image.subsystemMinor = r.At<std::uint16_t>(optional + 50);
  // The directories start later in PE32+ because some fields before them are wider. Their count is
  // in the four bytes just before.
  const std::uint64_t directories = optional + (image.pe32plus ? 112 : 96);
  const std::uint32_t directoryCount = r.At<std::uint32_t>(directories - 4);
  // The import entry is the second, so two entries of eight bytes must fit within the declared
  // header size.
  if (!r.Has(optional, optionalSize) || directoryCount < 2 || directories + 16 > optional + optionalSize)
    return error = "no import directory", std::nullopt;

  std::vector<Section> sections;
  const std::uint64_t table = optional + optionalSize;
  if (!r.Has(table, std::uint64_t{sectionCount} * 40)) return error = "section table cut short", std::nullopt;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t s = table + std::uint64_t{i} * 40;
    // Read in the order of Section's fields, which is not their order in the file.
    sections.push_back({r.At<std::uint32_t>(s + 12), r.At<std::uint32_t>(s + 8), r.At<std::uint32_t>(s + 20),
                        r.At<std::uint32_t>(s + 16)});
  }
  // The file offset of an address of the loaded image.
  auto offsetOf = [&](std::uint64_t rva) -> std::optional<std::uint64_t> {
    for (const Section& s : sections) {
      const std::uint32_t size = s.virtualSize ? s.virtualSize : s.rawSize;
      // Memory beyond the raw data has no bytes in the file. With address 0x1000, virtual size
      // 0x300, raw offset 0x400 and raw size 0x200, 0x1010 maps to 0x410 and 0x1250 to nothing.
      if (rva >= s.address && rva < std::uint64_t{s.address} + size && rva - s.address < s.rawSize)
        return std::uint64_t{s.rawOffset} + (rva - s.address);
    }
    return std::nullopt;
  };

  // Delay-load is entry 13, so fourteen entries must be present before it is read.
  if (directoryCount > 13 && directories + 14 * 8 <= optional + optionalSize)
    image.delayImports = r.At<std::uint32_t>(directories + 13 * 8) != 0;
  const std::uint32_t importRva = r.At<std::uint32_t>(directories + 8);
  // A program without imports is still well formed and returns an empty list.
  if (importRva == 0) return image;
  auto descriptor = offsetOf(importRva);
  if (!descriptor) return error = "import table outside every section", std::nullopt;
  const unsigned thunkSize = image.pe32plus ? 8 : 4;
  for (;; *descriptor += 20) {
    if (!r.Has(*descriptor, 20)) return error = "import table cut short", std::nullopt;
    const std::uint32_t lookup = r.At<std::uint32_t>(*descriptor);
    const std::uint32_t name = r.At<std::uint32_t>(*descriptor + 12);
    const std::uint32_t bound = r.At<std::uint32_t>(*descriptor + 16);
    // A descriptor with these three fields zero ends the table.
    if (lookup == 0 && name == 0 && bound == 0) break;
    const auto nameAt = offsetOf(name);
    const auto dll = nameAt ? r.Text(*nameAt) : std::nullopt;
    // Some images have no lookup table; the address table then lists the functions.
    auto thunk = offsetOf(lookup ? lookup : bound);
    if (!dll || !thunk) return error = "an import names no DLL or no functions", std::nullopt;
    for (;; *thunk += thunkSize) {
      if (!r.Has(*thunk, thunkSize)) return error = "import list cut short", std::nullopt;
      const std::uint64_t entry =
          image.pe32plus ? r.At<std::uint64_t>(*thunk) : std::uint64_t{r.At<std::uint32_t>(*thunk)};
      if (entry == 0) break;
      const std::uint64_t ordinalFlag = image.pe32plus ? std::uint64_t{1} << 63 : std::uint64_t{1} << 31;
      // The top bit marks an import by number, held in the low 16 bits: 0x80000011 in PE32 becomes
      // "#17".
      if (entry & ordinalFlag) {
        image.imports.push_back({*dll, "#" + std::to_string(entry & 0xFFFF)});
        continue;
      }
      const auto hint = offsetOf(entry & 0x7FFFFFFF);
      // Two bytes of hint come before the name and are skipped.
      const auto function = hint ? r.Text(*hint + 2) : std::nullopt;
      if (!function) return error = "an imported function has no name", std::nullopt;
      image.imports.push_back({*dll, *function});
    }
  }
  return image;
}

}  // namespace qrl::test
