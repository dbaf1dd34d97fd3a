/*
 * Turns the bytes of the descriptor into a SetupDescriptor: the encoding is chosen by the
 * byte-order mark, the INI values are read, and the three list values are split to a common
 * length. Oversized lists leave the entries empty, which IsDescriptorDamaged then reports, so
 * callers need that check before using the result.
 */
#include "core/descriptor.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/profile_reader.h"
#include "core/text_functions.h"

namespace qrl {

std::vector<std::wstring> ReadDescriptorList(std::wstring_view value, int count) {
  std::vector<std::wstring> list;
  if (count <= 0) return list;
  list.reserve(static_cast<size_t>(count));
  // One pass over the value gives the same tokens as GetToken(value, ';', i)
  // for i = 1..count, and empty entries past the last token.
  const int tokens = TokenCount(value, L';');
  size_t begin = 0;
  for (int i = 1; i <= count; ++i) {
    // Stopping at the token count also keeps `begin` in range: after the last token it is one past
    // the end of the value, where substr would throw.
    if (i > tokens) {
      list.emplace_back();
      continue;
    }
    size_t end = value.find(L';', begin);
    if (end == std::wstring_view::npos) end = value.size();
    list.emplace_back(value.substr(begin, end - begin));
    begin = end + 1;
  }
  return list;
}

int DescriptorListEntries(std::wstring_view value) {
  const int tokens = TokenCount(value, L';');
  return value.ends_with(L';') ? tokens - 1 : tokens;
}

SetupDescriptor ReadSetupDescriptorText(std::wstring_view text) {
  const ProfileReader ini(text);
  SetupDescriptor d;
  // Version 263 is kept as 7, since the mask drops the higher bits before the range check sees
  // them.
  d.ideVersion = static_cast<std::uint8_t>(ini.ReadInteger(L"SETUP", L"Version") & 0xFF);
  d.packageName = ini.ReadString(L"SETUP", L"Package");
  d.count = ini.ReadInteger(L"COMPONENTS", L"Count");
  const std::wstring files = ini.ReadString(L"COMPONENTS", L"Files");
  const std::wstring names = ini.ReadString(L"COMPONENTS", L"Names");
  const std::wstring palettes = ini.ReadString(L"COMPONENTS", L"Palletes");
  d.written = {DescriptorListEntries(files), DescriptorListEntries(names), DescriptorListEntries(palettes)};
  d.hasSources = ini.ReadBool(L"COMPONENTS", L"Source");
  // `written` is already filled here, so a caller can still see the sizes that led to the empty
  // lists.
  if (std::max({d.written.files, d.written.names, d.written.palettes}) > kMaxDescriptorListEntries) return d;
  const int cap = std::max({kMinDescriptorListCap, TokenCount(files, L';'), TokenCount(names, L';'),
                            TokenCount(palettes, L';')});
  // With Count 5000 and three tokens per value the lists get 2048 entries; a zero or negative
  // Count passes through min unchanged and gives empty lists.
  const int entries = std::min(d.count, cap);
  d.unitFiles = ReadDescriptorList(files, entries);
  d.componentNames = ReadDescriptorList(names, entries);
  d.paletteNames = ReadDescriptorList(palettes, entries);
  return d;
}

SetupDescriptor ReadSetupDescriptor(std::string_view bytes) {
  // The profile functions honour a byte-order mark; without one the text is
  // in the ANSI code page.
  if (bytes.starts_with("\xFF\xFE")) return ReadSetupDescriptorText(Utf16LeToText(bytes.substr(2)));
  if (bytes.starts_with("\xEF\xBB\xBF")) return ReadSetupDescriptorText(Utf8ToText(bytes.substr(3)));
  return ReadSetupDescriptorText(AnsiToText(bytes));
}

bool IsDescriptorDamaged(const SetupDescriptor& descriptor) {
  // Palette names are not tested, so a descriptor without them is still accepted.
  return descriptor.ideVersion < 3 || descriptor.ideVersion > 16 || descriptor.unitFiles.empty() ||
         descriptor.componentNames.empty();
}

}  // namespace qrl
