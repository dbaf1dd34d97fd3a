/*
 * Parses Key=Text lines into a map, once, on the first ResString call, and answers later calls
 * from that map; keys match exactly, case included.
 */
#include "ui/string_table.h"

#include <stdexcept>

#include "core/encoding.h"
#include "ui/form_reader.h"

namespace qrl::ui {

std::map<std::wstring, std::wstring, std::less<>> ParseStringTable(std::wstring_view text) {
  std::map<std::wstring, std::wstring, std::less<>> table;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(L'\n', pos);
    if (end == std::wstring_view::npos) end = text.size();
    std::wstring_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    if (line.empty() || line.front() == L';') continue;
    size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos || eq == 0) continue;
    // emplace keeps the first line of a repeated key, and only the first '=' splits: A=b=c gives
    // the key A with the text b=c.
    table.emplace(std::wstring(line.substr(0, eq)), std::wstring(line.substr(eq + 1)));
  }
  return table;
}

std::wstring ResString(std::wstring_view key) {
  static const auto table = ParseStringTable(LoadTextResource(L"MENSAGENS"));
  auto it = table.find(key);
  if (it == table.end()) throw std::out_of_range("no message " + TextToUtf8(key));
  return it->second;
}

}  // namespace qrl::ui
