// Fuzz target for the package-source rewrite: any file must read and rewrite
// without fault, and a rewritten runtime package, read back and rewritten with
// the same choice, keeps its clauses and gains no resource line (reinstalling
// adds nothing). Preamble lines may still lose a trailing "," or ";" each time,
// as every section entry does when read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ide_versions.h"
#include "core/package_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const qrl::TextLines lines = qrl::ReadTextLines(bytes);
  const int version = size > 0 && (data[0] & 1) ? 3 : 7;
  const std::vector<std::wstring> units{L"XA", L"XB", L"xa"};
  const std::vector<bool> checked{true, false, true};

  const qrl::TextLines first = qrl::ComposeRuntimePackage(lines, version, units, checked, true);
  std::wstring text;
  for (const auto& line : first) text += line + L"\r\n";
  const qrl::TextLines again =
      qrl::ComposeRuntimePackage(qrl::SplitLines(text), version, units, checked, true);
  for (const wchar_t* clause : {L"requires", L"contains"}) {
    if (qrl::ReadPackageSection(again, clause) != qrl::ReadPackageSection(first, clause))
      std::abort();
  }
  const auto count = [](const qrl::TextLines& t, const std::wstring& line) {
    std::size_t n = 0;
    for (const auto& l : t) n += l == line;
    return n;
  };
  for (const std::wstring line : {L"{$R *.RES}", L"{$R 'XA.dcr'}", L"{$R 'xa.dcr'}"}) {
    if (count(again, line) != count(first, line)) std::abort();
  }
  if (first.front() != L"package " + qrl::RuntimePackageName(version) + L";" ||
      first.back() != L"end.")
    std::abort();

  const qrl::TextLines design = qrl::ComposeDesignPackage(
      lines, version, [&](const std::wstring& name) { return name.size() % 2 == size % 2; });
  if (design.size() < 4 || design.back() != L"end.") std::abort();
  return 0;
}
