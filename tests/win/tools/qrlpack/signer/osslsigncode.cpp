// A stand-in for osslsigncode in qrlpack's Windows tests: writes each
// argument it received, as the C runtime split its command line, as one UTF-8
// line to the file named by FAKE_SIGNER_LOG, then "signs" -in into -out the
// way a signer lays a signature out (zeros up to a multiple of 8, a 64-byte
// certificate table named by the security directory), without cryptography.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/encoding.h"
#include "host/core/payload_fixtures.h"

int wmain(int argc, wchar_t** argv) {
  wchar_t log[32768];
  const DWORD length = ::GetEnvironmentVariableW(L"FAKE_SIGNER_LOG", log, 32768);
  if (length == 0 || length >= 32768) return 10;
  std::ofstream out(std::filesystem::path(std::wstring(log, length)), std::ios::binary | std::ios::app);
  std::wstring in, to;
  for (int i = 1; i < argc; ++i) {
    out << qrl::TextToUtf8(argv[i]) << "\n";
    if (i + 1 < argc && std::wstring(argv[i]) == L"-in") in = argv[i + 1];
    if (i + 1 < argc && std::wstring(argv[i]) == L"-out") to = argv[i + 1];
  }
  std::ifstream source(std::filesystem::path(in), std::ios::binary);
  std::string file(std::istreambuf_iterator<char>(source), {});
  if (!source && !source.eof()) return 11;
  file.append((8 - file.size() % 8) % 8, '\0');
  std::ofstream target(std::filesystem::path(to), std::ios::binary | std::ios::trunc);
  target << qrl::testing::Signed(file, 64);
  return target ? 0 : 12;
}
