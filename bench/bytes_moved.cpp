// Times each step that moves the payload's bytes, next to a plain CopyFileW
// loop over the same files, in one process so that every round sees the same
// page cache. Prints one "name median min max" line per figure, in seconds.
//
//   bench_bytes_moved.exe ROUNDS SETUP.exe FILES_FOLDER SCRATCH_FOLDER
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "session/cab_files.h"
#include "session/payload.h"

#include "components/lib_functions.h"
#include "core/copy_rules.h"
#include "engine/copy_stage.h"
#include "ui/file_io.h"
#include "ui/handles.h"

namespace {

std::vector<std::wstring> ListFiles(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

// Empties a folder of files (creating it when missing): outputs of one step
// never pile up across rounds.
void FreshFolder(const std::wstring& folder) {
  ::CreateDirectoryW(folder.c_str(), nullptr);
  for (const auto& name : ListFiles(folder)) ::DeleteFileW((folder + L"\\" + name).c_str());
}

double Now() { return qrl::bench::NowMs() / 1000.0; }

// The archive reader of old: one read and one write per KiB. A reference for
// what the block size buys.
bool ExtractInSmallChunks(const std::wstring& archive, const std::wstring& folder) {
  HANDLE in = ::CreateFileW(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  unsigned char head[5];
  DWORD got = 0;
  while (ok && ::ReadFile(in, head, 5, &got, nullptr) && got == 5) {
    std::uint32_t size = head[1] | head[2] << 8 | head[3] << 16 | std::uint32_t{head[4]} << 24;
    char name[256];
    ok = ::ReadFile(in, name, head[0], &got, nullptr) && got == head[0];
    if (!ok) break;
    const std::wstring path = folder + L"\\" + std::wstring(name, name + head[0]);
    HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ok = out != INVALID_HANDLE_VALUE;
    char chunk[1024];
    while (ok && size > 0) {
      DWORD want = size < 1024 ? size : 1024, wrote = 0;
      ok = ::ReadFile(in, chunk, want, &got, nullptr) && got == want &&
           ::WriteFile(out, chunk, got, &wrote, nullptr) && wrote == got;
      size -= want;
    }
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
  }
  ::CloseHandle(in);
  return ok;
}

struct Figure {
  const char* name;
  std::vector<double> seconds;
};

// The archive copied out of the setup into a file of its own, for the steps
// that read it as one (the setup itself reads it in place).
bool WriteArchiveFile(const qrl::ArchiveLocation& at, const std::wstring& target) {
  qrl::ui::UniqueFile in(::CreateFileW(at.file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in || !at.size) return false;
  qrl::ui::SafeFileWriter out(target);
  std::vector<char> buffer(qrl::ui::kCopyBlockSize);
  for (std::uint64_t done = 0; done < *at.size && out.ok();) {
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), *at.size - done));
    if (!qrl::ui::ReadFileAt(in.get(), at.offset + done, buffer.data(), take)) return false;
    out.Write(buffer.data(), take);
    done += take;
  }
  return out.Commit();
}

void Print(const Figure& figure) { qrl::bench::PrintSeries(figure.name, figure.seconds, 4); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_bytes_moved ROUNDS SETUP.exe FILES_FOLDER SCRATCH_FOLDER\n");
    return 2;
  }
  // Names compared as the setup compares them.
  qrl::UseLocaleTextFunctions();
  const int rounds = qrl::bench::CountArgument(argv[1]);
  const std::wstring setup = argv[2], files = argv[3], scratch = argv[4];
  const std::wstring work = scratch + L"\\work", out = scratch + L"\\out";
  const auto names = ListFiles(files);
  if (names.empty()) {
    std::fprintf(stderr, "no files in the files folder\n");
    return 1;
  }
  ::CreateDirectoryW(scratch.c_str(), nullptr);
  qrl::CopyJob stageJob;
  stageJob.version = 14;
  stageJob.installDir = out;
  for (const auto& name : names) stageJob.unitFiles.push_back(name.substr(0, name.rfind(L'.')));
  stageJob.isChecked = [](int) { return true; };
  // The form's callbacks, minus the window: progress counted, never cancelled.
  int advanced = 0;
  stageJob.callbacks.advanceProgress = [&] { ++advanced; };
  stageJob.callbacks.cancelRequested = [] { return false; };

  Figure copyLoop{"copyfilew_loop", {}}, copyOne{"copyfilew_archive", {}}, unpack{"unpack", {}},
      extract{"extract", {}}, stage{"copy_stage", {}}, chunks{"extract_1k_chunks", {}},
      safeLoop{"safe_copy_loop", {}}, rules{"copy_stage_rules", {}};
  // Each step runs, its time is kept, and its output is removed before the
  // next one so the page cache holds about the same amount for all.
  auto timed = [](Figure& figure, const std::function<bool()>& step) {
    const double start = Now();
    const bool ok = step();
    const double end = Now();
    if (!ok) {
      std::fprintf(stderr, "%s failed\n", figure.name);
      std::exit(1);
    }
    figure.seconds.push_back(end - start);
  };
  for (int round = 0; round < rounds; ++round) {
    FreshFolder(out);
    timed(copyLoop, [&] {
      for (const auto& name : names) {
        if (!::CopyFileW((files + L"\\" + name).c_str(), (out + L"\\" + name).c_str(), FALSE))
          return false;
      }
      return true;
    });
    FreshFolder(out);
    FreshFolder(work);
    qrl::ArchiveLocation at;
    timed(unpack, [&] {
      try {
        at = qrl::UnpackPayloadFrom(setup, work);
        return true;
      } catch (const qrl::PayloadError&) {
        return false;
      }
    });
    const std::wstring archive = work + L"\\comps.pkg";
    if (!WriteArchiveFile(at, archive)) {
      std::fprintf(stderr, "the archive could not be copied out of the setup\n");
      return 1;
    }
    timed(copyOne, [&] { return ::CopyFileW(archive.c_str(), (out + L"\\one.pkg").c_str(), FALSE) != 0; });
    FreshFolder(out);
    // The payload holds the files and the demo's library beside them.
    timed(extract, [&] {
      int count = 0;
      const bool ok = qrl::ExtractPackage(archive, out, count);
      const std::size_t written = ListFiles(out).size();
      if (ok && (written != std::size_t(count) || written < names.size()))
        std::fprintf(stderr, "extract counted %d files and wrote %zu; the files folder has %zu\n", count, written,
                     names.size());
      return ok && written == std::size_t(count) && written >= names.size();
    });
    FreshFolder(out);
    // A reference only: once is enough, and it is the slowest step.
    if (round == 0) {
      timed(chunks, [&] { return ExtractInSmallChunks(archive, out); });
      FreshFolder(out);
    }
    // The copy stage's passes copy through CopyFilesByMask, file by file:
    // every file is a checked component's here, as in a full installation.
    advanced = 0;
    timed(stage, [&] { return qrl::CopyFilesByMask(stageJob, files, out, L"*.*"); });
    if (advanced != int(names.size()) || ListFiles(out).size() != names.size()) {
      std::fprintf(stderr, "copy_stage copied %zu of %zu files\n", ListFiles(out).size(), names.size());
      return 1;
    }
    FreshFolder(out);
    // Where the copy stage's time goes: its file copy alone, and its
    // per-file decisions alone (no file touched).
    if (round == 0) {
      timed(safeLoop, [&] {
        for (const auto& name : names)
          if (!qrl::ui::CopyFileSafely(files + L"\\" + name, out + L"\\" + name)) return false;
        return true;
      });
      FreshFolder(out);
      timed(rules, [&] {
        // As the stage decides: the names indexed once, one question per file.
        int wanted = 0;
        const qrl::UnitNameIndex units(stageJob.unitFiles);
        const auto isChecked = [&](std::size_t i) { return stageJob.isChecked(int(i)); };
        for (const auto& name : names) wanted += qrl::IsFileWanted(name, stageJob.version, units, isChecked);
        return wanted == int(names.size());
      });
    }
  }
  FreshFolder(out);
  FreshFolder(work);
  ::RemoveDirectoryW(out.c_str());
  ::RemoveDirectoryW(work.c_str());
  std::printf("files %zu\n", names.size());
  for (const Figure* figure : {&copyLoop, &copyOne, &unpack, &extract, &chunks, &stage, &safeLoop, &rules}) Print(*figure);
  return 0;
}
