// The hostile archives of the end-to-end suite through the whole copy stage:
// each is refused as an archive error, nothing reaches the destination or
// anywhere around it, and the stage's work folder is gone afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "core/encoding.h"
#include "core/text_functions.h"
#include "engine/copy_stage.h"
#include "win/engine/engine_test_support.h"
#include "win/reliability/reliability_support.h"

namespace qrl {
namespace {

using testing::ScratchFolder;
using testing::WriteBytes;

// Builds one archive record: a length byte, the data size in four bytes with the lowest first, the
// name, the data. "XA.pas" with "unit XA;" starts 06, 08 00 00 00. A negative nameLength or
// dataSize means the true size; another value lets the header lie about what follows.
std::string Record(const std::string& name, const std::string& data, int nameLength = -1,
                   std::int64_t dataSize = -1) {
  std::string out;
  out.push_back(static_cast<char>(nameLength < 0 ? name.size() : static_cast<std::size_t>(nameLength)));
  const auto size = static_cast<std::uint32_t>(dataSize < 0 ? data.size() : static_cast<std::uint64_t>(dataSize));
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((size >> shift) & 0xFF));
  return out + name + data;
}

// Every path below `folder`, folders included.
void ListTree(const std::wstring& folder, std::set<std::wstring>& out) {
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    // Without this skip the recursion would enter the same folder again through "." and climb out
    // of it through "..".
    if (name == L"." || name == L"..") continue;
    out.insert(reliability::Upper(folder + L"\\" + name));
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListTree(folder + L"\\" + name, out);
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

TEST(HostileArchives, AreRefusedAndWriteNothingAnywhere) {
  // Two good records stand before each bad one, so a stage that wrote files while still reading
  // would leave XA.pas behind and be caught.
  const std::string sound = Record("XA.pas", "unit XA;") + Record("QRLLib70.dpk", "package QRLLib70;");
  const char* names[] = {"..\\evil.pas", "../evil.pas", "..", ".", "sub\\evil.pas", "sub/evil.pas",
                         "C:evil.pas", "C:\\evil.pas", "\\\\server\\share\\evil.pas", "XA.pas:evil",
                         "evil.pas.", "evil.pas ", "CON", "nul.pas", "COM1.txt", "lpt9", "CONIN$",
                         "ev\x01il.pas", "evil\t.pas", "evil\x7f.pas", "*.pas", "evil|.pas", "evil\".pas"};
  std::vector<std::pair<std::string, std::string>> archives;
  for (const char* name : names) archives.emplace_back(name, sound + Record(name, "escaped"));
  archives.emplace_back("name length 0", sound + Record("", "x", 0));
  // The explicit length 3 keeps the final zero byte; a header needs five bytes, so the archive
  // ends inside the size.
  archives.emplace_back("header cut", sound + std::string("\x05\x01\x00", 3));
  // Announces 40 bytes of name where only the 5 of "short" follow.
  archives.emplace_back("name cut", sound + Record("short", "", 40, 0));
  archives.emplace_back("data past the end", sound + Record("evil.pas", "abc", -1, 1000));
  // 0x80000000 turns negative in a signed 32-bit number and 0xFFFFFFFF, one byte short of 4 GiB,
  // turns into -1; neither may slip under a size check.
  archives.emplace_back("data of 2 GiB", sound + Record("evil.pas", "abc", -1, 0x80000000LL));
  archives.emplace_back("data of 4 GiB", sound + Record("evil.pas", "abc", -1, 0xFFFFFFFFLL));

  ScratchFolder base;
  const std::wstring package = base / L"comps.pkg";
  CopyJob job;
  job.version = 7;
  job.installDir = base / L"Destino\\QRL";
  job.unitFiles = {L"XA"};
  job.isChecked = [](int) { return true; };
  // TempDir ends with a backslash; it is cut because ListTree adds its own.
  const std::wstring temp = TempDir().substr(0, TempDir().size() - 1);
  const std::wstring driveRoot = temp.substr(0, 2);
  for (const auto& [label, bytes] : archives) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(WriteBytes(package, bytes));
    // The first list is taken after the package is written, so the package itself never counts as
    // a change.
    std::set<std::wstring> before, after;
    ListTree(temp, before);
    // The root of the drive is outside the listed tree, so the place an absolute name aims at is
    // checked separately. An evil.pas that was there before the run does not fail the test.
    const bool rootHadEvil = testing::FileExists(driveRoot + L"\\evil.pas");
    EXPECT_EQ(RunCopyStage(job, package), CopyOutcome::ArchiveError);
    ListTree(temp, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(testing::FileExists(driveRoot + L"\\evil.pas"), rootHadEvil);
    EXPECT_FALSE(testing::FolderExists(base / L"Destino"));
  }
}

}  // namespace
}  // namespace qrl
