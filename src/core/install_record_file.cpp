/*
 * Turns an installation record into tab-separated text lines and back. Writing escapes the text
 * fields, so that a tab or line end inside one cannot split it, and closes with a line that counts
 * the lines above it. Reading cuts the bytes into lines, checks the header, then handles each line
 * by its first field and checks the others before they enter the record. The first failure ends
 * the reading with a message and no record. A record is handed out only once the closing line and
 * the three single lines (ide, dir, entry) have been seen.
 */
#include "core/install_record_file.h"

#include <algorithm>
#include <cstring>

#include "core/encoding.h"
#include "core/ordinal_case.h"
#include "core/split_at.h"
#include "core/text_functions.h"

namespace qrl {

namespace {

constexpr const char* kMagic = "QRL-INSTALL-RECORD";

bool IsSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

const char kHexDigits[] = "0123456789ABCDEF";

// Writes exactly `digits` digits, highest first and zeros included: 9 with two digits gives "09".
// Higher bits are dropped, so the width must fit the value.
void AppendHex(std::wstring& out, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += static_cast<wchar_t>(kHexDigits[(value >> shift) & 15]);
}

// A text field: "%", tab, line ends and other control characters as "%XX",
// a surrogate that is not half of a pair as "%uXXXX"; the rest as UTF-8.
std::string EscapeField(std::wstring_view text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // "%" is escaped too, so the reader can take every "%" as the start of an escape: "100%" is
    // written as "100%25".
    if (c < 0x20 || c == L'%' || c == 0x7F) {
      out += L'%';
      AppendHex(out, c, 2);
    } else if (IsSurrogate(c)) {
      // A whole pair is copied in one step, so that its low half is not met again as a lone
      // surrogate.
      if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        out += c;
        out += text[++i];
      } else {
        // A lone surrogate has no UTF-8 form; written as plain letters and digits it survives the
        // conversion below.
        out += L"%u";
        AppendHex(out, c, 4);
      }
    } else {
      out += c;
    }
  }
  return TextToUtf8(out);
}

int HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// On failure `value` may be 0 or hold only the digits read so far; use it only after true.
bool ReadHex(std::wstring_view text, std::size_t at, int digits, unsigned& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const int v = HexValue(text[at + i]);
    if (v < 0) return false;
    value = value * 16 + static_cast<unsigned>(v);
  }
  return true;
}

std::optional<std::wstring> UnescapeField(std::string_view field) {
  const std::wstring text = Utf8ToText(field);
  // Invalid bytes cannot survive the way to UTF-16 and back unchanged, so a difference shows them.
  if (TextToUtf8(text) != field) return std::nullopt;  // not UTF-8
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // EscapeField never leaves these characters bare, so one found here did not come from it.
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (c != L'%') {
      out += c;
      continue;
    }
    unsigned value = 0;
    // "u" is not a hexadecimal digit, so "%u" cannot be mistaken for a two-digit escape.
    if (i + 1 < text.size() && text[i + 1] == L'u') {
      // The four-digit form stands for surrogates alone: "%uD800" is read, "%u0041" refused.
      if (!ReadHex(text, i + 2, 4, value) || !IsSurrogate(static_cast<wchar_t>(value))) return std::nullopt;
      // "%uD800" has six characters; five are skipped here and the loop's own step takes the
      // sixth.
      i += 5;
    } else {
      if (!ReadHex(text, i + 1, 2, value)) return std::nullopt;
      i += 2;
    }
    out += static_cast<wchar_t>(value);
  }
  return out;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  for (const char b : bytes) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    out += kHexDigits[(static_cast<unsigned char>(b) >> 4) & 15];
    out += kHexDigits[static_cast<unsigned char>(b) & 15];
  }
  return out;
}

// Accepts digits of either case. An empty text gives empty bytes, not a failure, so data of zero
// length can be read back.
std::optional<std::string> ParseHexBytes(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(static_cast<wchar_t>(hex[i]));
    const int lo = HexValue(static_cast<wchar_t>(hex[i + 1]));
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  // Nineteen digits reach at most 9999999999999999999, below the 64-bit limit of
  // 18446744073709551615, so the sum below cannot overflow. Signs and blanks are refused as
  // non-digits.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

const char* RootName(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? "HKLM" : "HKCU"; }

std::optional<RegistryRoot> ParseRoot(std::string_view text) {
  if (text == "HKCU") return RegistryRoot::CurrentUser;
  if (text == "HKLM") return RegistryRoot::LocalMachine;
  return std::nullopt;
}

// "-" (no value), "sz:text", "expand_sz:text" or "hex(type):bytes".
std::string FormatData(const std::optional<RegData>& data) {
  if (!data) return "-";
  // Data for which TextOf gives no text takes the hexadecimal form below, which keeps the type
  // number and the exact bytes.
  if (const auto text = TextOf(*data)) return (data->type == kRegSz ? "sz:" : "expand_sz:") + EscapeField(*text);
  return "hex(" + std::to_string(data->type) + "):" + HexBytes(data->bytes);
}

// Outer nullopt: not data at all; inner nullopt: "-".
std::optional<std::optional<RegData>> ParseData(std::string_view field) {
  // The inner optional is spelled out: a plain std::nullopt would become the outer one and mean a
  // failure.
  if (field == "-") return std::optional<RegData>();
  for (const auto& [prefix, type] : {std::pair<std::string_view, std::uint32_t>{"sz:", kRegSz}, {"expand_sz:", kRegExpandSz}}) {
    if (field.substr(0, prefix.size()) == prefix) {
      const auto text = UnescapeField(field.substr(prefix.size()));
      if (!text) return std::nullopt;
      return std::optional<RegData>(StringData(*text, type));
    }
  }
  if (field.substr(0, 4) != "hex(") return std::nullopt;
  // In "hex(4):01000000" the close is at 5, so the type is the one character at 4 and the bytes
  // start at 7.
  const std::size_t close = field.find("):");
  if (close == std::string_view::npos) return std::nullopt;
  const auto type = ParseNumber(field.substr(4, close - 4));
  const auto bytes = ParseHexBytes(field.substr(close + 2));
  // A registry type has 32 bits; a larger number would be cut short by the cast below.
  if (!type || *type > 0xFFFFFFFFu || !bytes) return std::nullopt;
  return std::optional<RegData>(RegData{static_cast<std::uint32_t>(*type), *bytes});
}

bool IsPlainKeyPath(std::wstring_view path) {
  if (path.empty()) return false;
  std::size_t start = 0;
  // "<=" lets a trailing backslash be seen: after "Software\" start equals the size, the part
  // there is empty and the path is refused. Without one, start ends one past the size and the loop
  // stops.
  while (start <= path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    if (end == start) return false;  // empty part: leading, trailing or doubled "\"
    start = end + 1;
  }
  return true;
}

std::vector<std::string_view> SplitFields(std::string_view line) { return SplitAt(line, '\t'); }

}  // namespace

bool IsPlainFullPath(std::wstring_view path) {
  std::size_t start = 0;
  if (path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
      path[1] == L':' && path[2] == L'\\') {
    // The checks below begin after the prefix, so the drive's own colon and the two leading
    // backslashes are not refused by them.
    start = 3;
  } else if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\') {
    start = 2;
  } else {
    return false;
  }
  // A bare "C:\" ends here; IsPlainFullFolder is the one that accepts it.
  if (start >= path.size()) return false;
  for (std::size_t i = start; i < path.size(); ++i) {
    const wchar_t c = path[i];
    if (c == L'/' || c == L'?' || c == L'*' || c == L':' || c < 0x20) return false;
  }
  // Each part between backslashes is checked: "C:\A\..\B" fails at its second part, and "C:\A\" at
  // the empty part after the last backslash.
  while (start <= path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    const std::wstring_view part = path.substr(start, end - start);
    if (part.empty() || part == L"." || part == L"..") return false;
    start = end + 1;
  }
  return true;
}

bool IsPlainFullFolder(std::wstring_view path) {
  // A drive's root is tested through a made-up child: "D:\" is checked as "D:\x", which still
  // checks the drive letter.
  if (path.size() == 3 && path[1] == L':' && path[2] == L'\\') return IsPlainFullPath(std::wstring(path) + L"x");
  // Only one backslash is taken off, so a folder ending in two still fails on an empty part.
  if (path.size() > 3 && path.back() == L'\\') path.remove_suffix(1);
  return IsPlainFullPath(path);
}

std::string FormatInstallRecord(const InstallRecord& record) {
  std::vector<std::string> lines;
  lines.push_back(std::string(kMagic) + "\t" + std::to_string(kInstallRecordFormat));
  lines.push_back("ide\t" + std::to_string(record.ideVersion));
  lines.push_back("dir\t" + EscapeField(record.installDir));
  lines.push_back("entry\t" + EscapeField(record.entryKey));
  for (const std::wstring& folder : record.folders) lines.push_back("folder\t" + EscapeField(folder));
  for (const RecordedKey& key : record.keys)
    lines.push_back(std::string("key\t") + RootName(key.root) + "\t" + EscapeField(key.path));
  for (const RecordedFile& file : record.files)
    lines.push_back("file\t" + EscapeField(file.path) + "\t" + std::to_string(file.size) + "\tsha256:" + file.sha256 +
                    (file.existedBefore ? "\texisted" : "\tnew"));
  // Seven fixed fields, then one more for each entry of a list. ReadInstallRecord relies on these
  // positions.
  for (const RecordedValue& value : record.values) {
    std::string line = std::string("value\t") + RootName(value.root) + "\t" + EscapeField(value.key) + "\t" +
                       EscapeField(value.name) + (value.kind == ValueKind::List ? "\tlist\t" : "\twhole\t") +
                       FormatData(value.before) + "\t" + FormatData(value.after);
    // Entries are written for lists only; the reader refuses a whole value with more than seven
    // fields.
    if (value.kind == ValueKind::List)
      for (const std::wstring& entry : value.entries) line += "\t" + EscapeField(entry);
    lines.push_back(std::move(line));
  }
  // The size is taken before this line is added: a record with no folders, keys, files or values
  // has four lines so far and ends with "end", 4.
  lines.push_back("end\t" + std::to_string(lines.size()));
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

InstallRecordRead ReadInstallRecord(std::string_view bytes) {
  InstallRecordRead result;
  // Filled apart from `result` and moved into it at the very end, so that a failure never returns
  // a half-read record.
  InstallRecord record;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    // The writer ends every line, the last one too, so bytes after the last line feed mean the
    // file was cut.
    if (end == std::string_view::npos) {
      result.error = L"o registro termina no meio de uma linha";
      return result;
    }
    std::string_view line = bytes.substr(start, end - start);
    // The carriage return is optional, so a file with bare line feeds reads the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  auto fail = [&result](std::size_t lineIndex, const std::wstring& why) {
    result.error = L"linha " + WideDecimal(lineIndex + 1) + L": " + why;
    return result;
  };
  if (lines.empty()) {
    result.error = L"o registro está vazio";
    return result;
  }
  const auto header = SplitFields(lines[0]);
  if (header.size() != 2 || header[0] != kMagic) return fail(0, L"não é um registro de instalação da QRL Library");
  const auto format = ParseNumber(header[1]);
  if (!format || *format != static_cast<std::uint64_t>(kInstallRecordFormat))
    return fail(0, L"formato " + Utf8ToText(header[1]) + L" desconhecido (este programa lê o formato " +
                       WideDecimal(kInstallRecordFormat) + L")");
  bool haveIde = false, haveDir = false, haveEntry = false, ended = false;
  auto text = [](std::string_view field) { return UnescapeField(field); };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Checked before the line is split, so that even an empty line after the end is refused.
    if (ended) return fail(i, L"texto depois do fim do registro");
    const auto f = SplitFields(lines[i]);
    const std::string_view kind = f[0];
    // The field count and the "not yet seen" flag are part of the condition: a second "ide" line,
    // or one with an extra field, falls through to the last branch and is refused. "dir" and
    // "entry" work the same way.
    if (kind == "ide" && f.size() == 2 && !haveIde) {
      const auto v = ParseNumber(f[1]);
      if (!v || *v < 3 || *v > 16) return fail(i, L"versão do Delphi inválida");
      record.ideVersion = static_cast<int>(*v);
      haveIde = true;
    } else if (kind == "dir" && f.size() == 2 && !haveDir) {
      const auto dir = text(f[1]);
      // The destination may be a drive's root or end in a backslash; folder and file lines must
      // pass the stricter IsPlainFullPath.
      if (!dir || !IsPlainFullFolder(*dir)) return fail(i, L"pasta de destino inválida");
      record.installDir = *dir;
      haveDir = true;
    } else if (kind == "entry" && f.size() == 2 && !haveEntry) {
      const auto entry = text(f[1]);
      // The entry is a single key name; a backslash would make it lead to a deeper key.
      if (!entry || entry->empty() || entry->find(L'\\') != std::wstring::npos)
        return fail(i, L"nome de entrada inválido");
      record.entryKey = *entry;
      haveEntry = true;
    } else if (kind == "folder" && f.size() == 2) {
      const auto folder = text(f[1]);
      if (!folder || !IsPlainFullPath(*folder)) return fail(i, L"pasta inválida");
      record.folders.push_back(*folder);
    } else if (kind == "key" && f.size() == 3) {
      const auto root = ParseRoot(f[1]);
      const auto path = text(f[2]);
      if (!root || !path || !IsPlainKeyPath(*path)) return fail(i, L"chave do registro inválida");
      record.keys.push_back({*root, *path});
    } else if (kind == "file" && f.size() == 5) {
      RecordedFile file;
      const auto path = text(f[1]);
      const auto size = ParseNumber(f[2]);
      if (!path || !IsPlainFullPath(*path)) return fail(i, L"caminho de arquivo inválido");
      if (!size) return fail(i, L"tamanho de arquivo inválido");
      const std::string_view digest = f[3];
      // The prefix has 7 characters and a SHA-256 digest 64, so the field must have exactly 71.
      // Upper-case digits are refused, since the record keeps the digest in lower case.
      if (digest.substr(0, 7) != "sha256:" || digest.size() != 7 + 64 ||
          digest.find_first_not_of("0123456789abcdef", 7) != std::string_view::npos)
        return fail(i, L"resumo de arquivo inválido");
      if (f[4] != "new" && f[4] != "existed") return fail(i, L"estado anterior do arquivo inválido");
      file.path = *path;
      file.size = *size;
      file.sha256 = std::string(digest.substr(7));
      file.existedBefore = f[4] == "existed";
      record.files.push_back(std::move(file));
    } else if (kind == "value" && f.size() >= 7) {
      RecordedValue value;
      const auto root = ParseRoot(f[1]);
      const auto key = text(f[2]);
      const auto name = text(f[3]);
      // An empty name passes, because it stands for a key's default value; an empty key path does
      // not.
      if (!root || !key || !IsPlainKeyPath(*key) || !name) return fail(i, L"valor do registro inválido");
      if (f[4] == "list")
        value.kind = ValueKind::List;
      else if (f[4] != "whole" || f.size() != 7)
        return fail(i, L"tipo de valor inválido");
      const auto before = ParseData(f[5]);
      const auto after = ParseData(f[6]);
      // "-" is accepted for the old data only: `!after` is unreadable data, `!*after` a "-" where
      // the setup's own data must stand.
      if (!before || !after || !*after) return fail(i, L"dados do valor inválidos");
      value.root = *root;
      value.key = *key;
      value.name = *name;
      value.before = *before;
      value.after = **after;
      for (std::size_t e = 7; e < f.size(); ++e) {
        const auto entry = text(f[e]);
        if (!entry || entry->empty()) return fail(i, L"entrada de lista inválida");
        value.entries.push_back(*entry);
      }
      record.values.push_back(std::move(value));
    } else if (kind == "end" && f.size() == 2) {
      const auto count = ParseNumber(f[1]);
      // The index of this line equals the number of lines before it, so a line lost or added
      // anywhere above shows here.
      if (!count || *count != i) return fail(i, L"o registro não está completo");
      ended = true;
    } else {
      return fail(i, L"linha desconhecida ou repetida");
    }
  }
  // A file cut exactly at a line's end passes the splitting above and is caught here.
  if (!ended) {
    result.error = L"o registro não está completo";
    return result;
  }
  if (!haveIde || !haveDir || !haveEntry) {
    result.error = L"faltam a versão do Delphi, a pasta de destino ou o nome da entrada";
    return result;
  }
  result.record = std::move(record);
  return result;
}

std::optional<int> OtherVersionRecorded(std::string_view recordBytes, int version) {
  if (recordBytes.empty()) return std::nullopt;
  const InstallRecordRead read = ReadInstallRecord(recordBytes);
  // An unreadable record gives the same answer as one of the same version: nothing.
  if (!read.record || read.record->ideVersion == version) return std::nullopt;
  return read.record->ideVersion;
}

}  // namespace qrl
