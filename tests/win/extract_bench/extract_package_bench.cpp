// Compares ExtractPackage with a reader that copies in 1024-byte chunks, one
// system call per chunk, on a few archive shapes. Prints MB/s for each.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/payload/payload_fixtures.h"
#include "setup/cab_files.h"
#include "win/support/scratch_folder.h"

namespace {

using qrl::testing::Filler;
using qrl::testing::Record;
using qrl::testing::ScratchFolder;

// The 1024-byte chunk copy, as a baseline.
bool ExtractInSmallChunks(const std::wstring& archive, const std::wstring& folder, int& count) {
  count = 0;
  HANDLE in = ::CreateFileW(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  unsigned char head[5];
  DWORD got = 0;
  // At the end of the archive ReadFile succeeds with 0 bytes, which ends the loop with ok still
  // true.
  while (ok && ::ReadFile(in, head, 5, &got, nullptr) && got == 5) {
    // Little-endian size: 00 00 01 00 gives 65536. The top byte is widened to unsigned first, so
    // that shifting it by 24 cannot reach the sign bit of an int.
    std::uint32_t size = head[1] | head[2] << 8 | head[3] << 16 | std::uint32_t{head[4]} << 24;
    // The length byte is at most 255, so the name fits. It has no terminator, hence the path is
    // built from a pointer range.
    char name[256];
    ok = ::ReadFile(in, name, head[0], &got, nullptr) && got == head[0];
    if (!ok) break;
    std::wstring path = folder + L"\\" + std::wstring(name, name + head[0]);
    // CREATE_ALWAYS lets later rounds overwrite the files of earlier ones; the folder itself must
    // already exist.
    HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ok = out != INVALID_HANDLE_VALUE;
    char chunk[1024];
    while (ok && size > 0) {
      // A size of 2500 is copied as 1024, 1024 and 452 bytes; a size of 0 skips the loop and
      // leaves an empty file. A short read means the archive ends inside the record and fails the
      // extraction.
      DWORD want = size < 1024 ? size : 1024, wrote = 0;
      ok = ::ReadFile(in, chunk, want, &got, nullptr) && got == want &&
           ::WriteFile(out, chunk, got, &wrote, nullptr) && wrote == got;
      size -= want;
    }
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
    if (ok) ++count;
  }
  ::CloseHandle(in);
  return ok;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

// Returns the rate of the fastest of three rounds, which dampens disturbance from caching and
// other processes, or 0 as soon as one round fails.
template <typename Extract>
double MegabytesPerSecond(Extract extract, const std::wstring& archive, const std::wstring& folder,
                          double megabytes) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    int count = 0;
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    if (!extract(archive, folder, count)) return 0;
    ::QueryPerformanceCounter(&end);
    best = std::min(best, Seconds(start, end));
  }
  return megabytes / best;
}

}  // namespace

int wmain() {
  ScratchFolder scratch;
  const std::wstring folder = scratch / L"out";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  struct Shape {
    const char* what;
    int files;
    std::size_t size;
  } shapes[] = {{"8 files of 8 MiB", 8, 8u << 20}, {"500 files of 64 KiB", 500, 64u << 10},
                {"500 files of 2 KiB", 500, 2u << 10}};
  std::printf("%-22s %14s %14s %8s\n", "archive", "blocks MB/s", "1 KiB MB/s", "ratio");
  for (const auto& shape : shapes) {
    std::string archive;
    const std::string data = Filler(shape.size, 7);
    // Numbered names keep the records of one archive from overwriting each other in the output
    // folder.
    for (int i = 0; i < shape.files; ++i) archive += Record("file" + std::to_string(i) + ".bin", data);
    const std::wstring path = scratch / L"comps.pkg";
    if (!qrl::testing::WriteBytes(path, archive)) return 1;
    const double megabytes = double(archive.size()) / (1 << 20);
    // The lambda gives ExtractPackage the same call shape as the baseline, so both go through one
    // timing template.
    const double blocks = MegabytesPerSecond(
        [](const std::wstring& a, const std::wstring& f, int& c) { return qrl::ExtractPackage(a, f, c); },
        path, folder, megabytes);
    const double small = MegabytesPerSecond(ExtractInSmallChunks, path, folder, megabytes);
    // A ratio above 1 means ExtractPackage was faster; a failed baseline prints 0 instead of
    // dividing by zero.
    std::printf("%-22s %14.1f %14.1f %8.2f\n", shape.what, blocks, small, small > 0 ? blocks / small : 0);
  }
  return 0;
}
