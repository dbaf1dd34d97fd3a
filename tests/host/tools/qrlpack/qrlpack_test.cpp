/*
 * Runs the qrlpack commands through RunTool on files in a temporary folder and checks exit status,
 * messages and written bytes. Setups come either from build, which packs a lib folder, or from
 * strings of stub, archive, descriptor and trailer joined by hand, which can hold contents that
 * build refuses. Status 0 is success, 1 a refused input or setup, and 2 a wrong command line.
 * Message checks look for a fragment only, so the words around it may change freely.
 */
#include "qrlpack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>

#include "host/core/payload_fixtures.h"
#include "host/tools/qrlpack/qrlpack_run.h"

namespace fs = std::filesystem;

namespace qrl {
namespace {

using testing::Filler;
using testing::Record;
using testing::Trailer;
using testing::ReadFile;
using testing::RunTool;
using testing::WriteFile;
using Result = testing::ToolResult;


const std::string kStub = "MZ\x90\0stub image bytes";
// Several tests edit a copy by searching for pieces such as "Version=14", "Count=2" or "XUnitB;",
// so these must stay spelled this way: replace throws when find returns npos. A library that suits
// this text has a file for XUnitA, one for XUnitB, and QRLLib140.dpk.
const std::string kDescriptor =
    "[SETUP]\r\nVersion=14\r\nPackage=Personalizado\r\n\r\n[COMPONENTS]\r\nCount=2\r\nSource=1\r\n"
    "Files=XUnitA;XUnitB;\r\nNames=TXUnitA;TXUnitB;\r\nPalletes=Std;Add;\r\n";

// Gives each test its own folder with a stub, a descriptor and an empty lib folder. Tests add
// library files first, then build, then look at what is in the folder.
class Qrlpack : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps parallel test processes apart, and the counter keeps tests within one
    // process apart.
    dir_ = fs::temp_directory_path() /
           ("qrlpack-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by a killed run is cleared before use;
    // otherwise its files would show up in Leftovers.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "lib");
    WriteFile(Path("stub.exe"), kStub);
    WriteFile(Path("Instalar.inf"), kDescriptor);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Overwrites a file of the same name. The lib folder must exist, since a test may have removed
  // and recreated it.
  void AddLib(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / "lib" / name, bytes);
  }
  // Always uses the stub and descriptor at their fixed paths, so a test changes the descriptor by
  // rewriting Instalar.inf before the call. Inputs may be folders or single files.
  Result Build(const std::vector<std::string>& inputs, const std::string& out = "setup.exe") {
    std::vector<std::string> args = {"build", "--stub", Path("stub.exe"), "--descriptor",
                                     Path("Instalar.inf"), "--out", Path(out)};
    args.insert(args.end(), inputs.begin(), inputs.end());
    return RunTool(args);
  }
  // Files left in the test folder other than the inputs.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    // Looks at the top level only and in no fixed order, so a result with several names must be
    // sorted before it is compared. A temporary file forgotten by build would appear here.
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n != "lib" && n != "stub.exe" && n != "Instalar.inf") names.push_back(n);
    }
    return names;
  }

  fs::path dir_;
};

// Pins the whole file layout byte by byte. The library files are added out of order so that the
// expected archive also proves the sorting.
TEST_F(Qrlpack, BuildWritesStubArchiveDescriptorAndTrailerExactly) {
  AddLib("XUnitB.pas", "unit B");
  AddLib("XUnitA.pas", "unit A");
  AddLib("QRLLib140.dpk", "package QRLLib140;");
  AddLib("Empty.txt", "");
  const Result r = Build({Path("lib")});
  ASSERT_EQ(r.status, 0) << r.err;
  // A folder's files go in name order.
  const std::string archive = Record("Empty.txt", "") + Record("QRLLib140.dpk", "package QRLLib140;") +
                              Record("XUnitA.pas", "unit A") + Record("XUnitB.pas", "unit B");
  const std::string payload =
      archive + kDescriptor +
      Trailer(static_cast<std::uint32_t>(archive.size()), static_cast<std::uint32_t>(kDescriptor.size()));
  // Zeros between the stub and the archive make the setup a multiple of 8
  // long, so that a signer appends its table right after the trailer.
  const std::size_t zeros = (8 - (kStub.size() + payload.size()) % 8) % 8;
  // For 61 bytes, 61 % 8 is 5 and 3 zeros are added; for 64 the outer % 8 turns 8 into 0. If new
  // contents above make the sum a multiple of 8, the padding would go untested, so this stops the
  // test.
  ASSERT_NE(zeros, 0u) << "the case needs a setup that is not aligned by itself";
  // The sizes in the trailer leave the zeros out: they count towards neither the archive nor the
  // descriptor.
  EXPECT_EQ(ReadFile(Path("setup.exe")), kStub + std::string(zeros, '\0') + payload);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{"setup.exe"});
}

TEST_F(Qrlpack, BuildVerifyExtractRoundTripsByteForByte) {
  // A file larger than one copy block, an empty one and a Portuguese name.
  const std::map<std::string, std::string> files = {
      {"XUnitA.pas", Filler(3 * 1024 * 1024 + 17, 1)},
      {"XUnitA.dcr", Filler(3108, 2)},
      {"XUnitB.dfm", ""},
      {"Instala\xC3\xA7\xC3\xA3o.txt", "acentos"},
      {"QRLLib140.dpk", "package QRLLib140;\r\n"},
  };
  for (const auto& [name, bytes] : files) AddLib(name, bytes);
  ASSERT_EQ(Build({Path("lib")}).status, 0);

  const Result verify = RunTool({"verify", Path("setup.exe")});
  EXPECT_EQ(verify.status, 0) << verify.err;
  // One record per library file; the descriptor is stored apart from the records and is not
  // counted.
  EXPECT_NE(verify.out.find("5 records"), std::string::npos) << verify.out;

  const Result list = RunTool({"list", Path("setup.exe")});
  ASSERT_EQ(list.status, 0) << list.err;
  // 3 * 1024 * 1024 + 17 = 3145745, the size of the large file above.
  EXPECT_NE(list.out.find("3145745\tXUnitA.pas"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("0\tXUnitB.dfm"), std::string::npos) << list.out;
  // The name must come back as the same UTF-8 bytes it had on disk.
  EXPECT_NE(list.out.find("Instala\xC3\xA7\xC3\xA3o.txt"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Version: 14"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Palletes: \"Std\" \"Add\""), std::string::npos) << list.out;

  // Neither out nor out/sub exists yet, so extract has to create the parent folder too.
  const Result extract = RunTool({"extract", Path("setup.exe"), Path("out/sub")});
  ASSERT_EQ(extract.status, 0) << extract.err;
  size_t count = 0;
  for (const auto& e : fs::directory_iterator(dir_ / "out/sub")) {
    const std::string name = e.path().filename().string();
    ++count;
    if (name == "Instalar.inf") {
      EXPECT_EQ(ReadFile(e.path()), kDescriptor);
    } else {
      // Stops before files.at, which would throw on an unknown name.
      ASSERT_TRUE(files.count(name)) << name;
      EXPECT_EQ(ReadFile(e.path()), files.at(name)) << name;
    }
  }
  // The extra one is Instalar.inf. Names in a folder are unique and each was found in the map, so
  // an equal count means that no file is missing.
  EXPECT_EQ(count, files.size() + 1);
}

// The setup is joined by hand because build refuses two names that differ only in case. The three
// empty records supply the files that the descriptor asks for.
TEST_F(Qrlpack, ExtractOverwritesAndTakesTheLaterOfTwoRecords) {
  const std::string archive = Record("a.txt", "first") + Record("A.TXT", "second") +
                              Record("XUnitA.pas", "") + Record("XUnitB.pas", "") +
                              Record("QRLLib140.dpk", "");
  WriteFile(Path("setup.exe"), kStub + archive + kDescriptor +
                                   Trailer(archive.size(), kDescriptor.size()));
  fs::create_directories(dir_ / "out");
  // The new content is empty, so any byte left over from this text would show that the file was
  // not truncated.
  WriteFile(dir_ / "out" / "XUnitA.pas", "an older, longer file that must go");
  ASSERT_EQ(RunTool({"extract", Path("setup.exe"), Path("out")}).status, 0);
  EXPECT_EQ(ReadFile(dir_ / "out" / "XUnitA.pas"), "");
  EXPECT_EQ(ReadFile(dir_ / "out" / "A.TXT"), "second");
}

// Each case breaks one rule about names or folders, and the message must say which. The host file
// system has to accept these names, since the test creates them as real files.
TEST_F(Qrlpack, BuildRefusalsLeaveNoOutput) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> libFiles;
    bool subfolder;
    const char* message;
  } cases[] = {
      {"device name", {{"CON.pas", "x"}}, false, "device"},
      {"trailing dot", {{"unit.pas.", "x"}}, false, "dot"},
      {"trailing space", {{"unit.pas ", "x"}}, false, "space"},
      {"colon", {{"a:b.pas", "x"}}, false, "colon"},
      {"reserved character", {{"a?.pas", "x"}}, false, "< >"},
      {"control character", {{"a\tb.pas", "x"}}, false, "control"},
      {"outside Windows-1252", {{"\xD0\x96.pas", "x"}}, false, "Windows-1252"},
      {"empty folder", {}, false, "no files"},
      {"folder inside", {{"a.pas", "x"}}, true, "folder inside"},
  };
  for (const auto& c : cases) {
    // Starts over with an empty lib, or the bad name of one case would make the next one fail for
    // the wrong reason.
    fs::remove_all(dir_ / "lib");
    fs::create_directories(dir_ / "lib");
    for (const auto& [name, bytes] : c.libFiles) AddLib(name, bytes);
    if (c.subfolder) fs::create_directories(dir_ / "lib" / "sub");
    const Result r = Build({Path("lib")});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // Checks for temporary files as well as setup.exe, since both would be listed.
    EXPECT_TRUE(Leftovers().empty()) << c.what;
  }
}

// Five builds fail in turn with setup.exe as their output: three through the table, one for a
// missing stub and one for an empty descriptor. The old file must outlive them all.
TEST_F(Qrlpack, BuildRefusesBadInputsAndKeepsAnOlderOutput) {
  AddLib("a.pas", "x");
  WriteFile(dir_ / "other.pas", "y");
  WriteFile(dir_ / "A.PAS", "z");
  fs::create_directories(dir_ / "dup");
  WriteFile(dir_ / "dup" / "a.pas", "w");
  WriteFile(Path("setup.exe"), "previous setup");
  WriteFile(Path("empty.inf"), "");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"same name from two folders", {Path("lib"), Path("dup")}, "same name"},
      {"same name in another case", {Path("lib"), Path("A.PAS")}, "same name"},
      {"missing input", {Path("lib"), Path("nothing.pas")}, "no such file"},
  };
  for (const auto& c : cases) {
    const Result r = Build(c.args);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
  // Calls RunTool directly because Build always passes the stub and descriptor that exist.
  Result r = RunTool({"build", "--stub", Path("missing.exe"), "--descriptor", Path("Instalar.inf"),
                  "--out", Path("setup.exe"), Path("lib")});
  EXPECT_EQ(r.status, 1);
  r = RunTool({"build", "--stub", Path("stub.exe"), "--descriptor", Path("empty.inf"), "--out",
           Path("setup.exe"), Path("lib")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("descriptor"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(Path("setup.exe")), "previous setup");
  std::vector<std::string> left = Leftovers();
  // Byte order puts the capitals of A.PAS before the lower-case names. Every entry was made by the
  // test itself, so a longer list means that a failed build left something behind.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"A.PAS", "dup", "empty.inf", "other.pas", "setup.exe"}));
}

TEST_F(Qrlpack, BuildRefusesAFileOf2GiB) {
  AddLib("a.pas", "x");
  // Sparse: takes no disk space.
  const fs::path big = dir_ / "lib" / "big.dat";
  WriteFile(big, "");
  // 0x80000000 is 2147483648, one more than a signed 32-bit integer can hold, so this is the
  // smallest size past that range.
  fs::resize_file(big, 0x80000000ull);
  const Result r = Build({Path("lib")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("2 GiB"), std::string::npos) << r.err;
  EXPECT_TRUE(Leftovers().empty());
}

// Covers no command, an unknown one, a missing required option, no inputs, an option without its
// value, an unknown option, and too few or too many arguments. Status 2 sets these apart from a
// refused input, which gives 1.
TEST_F(Qrlpack, UsageErrorsExitWith2) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"pack"},
      {"build", "--stub", Path("stub.exe"), "--out", Path("x.exe"), Path("lib")},
      {"build", "--stub", Path("stub.exe"), "--descriptor", Path("Instalar.inf"), "--out", Path("x.exe")},
      {"build", "--stub"},
      {"build", "--zip", "x"},
      {"list"},
      {"verify", "a", "b"},
      {"extract", Path("setup.exe")},
  };
  for (const auto& args : cases) {
    const Result r = RunTool(args);
    // The first case has no arguments, so args[0] must not be read for it.
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
  }
  EXPECT_TRUE(Leftovers().empty());
  // Help that was asked for is no error: it goes to the normal output with status 0, while the
  // usage text above goes to the error output.
  const Result help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("qrlpack verify SETUP.exe"), std::string::npos);
}

// Joins a setup without padding and takes the trailer sizes from the strings themselves. Cases
// that need sizes which do not fit the contents call Trailer directly.
std::string Payload(const std::string& archive, const std::string& descriptor) {
  return kStub + archive + descriptor + Trailer(archive.size(), descriptor.size());
}

TEST_F(Qrlpack, VerifyStopsAtTheFirstProblem) {
  // Satisfies kDescriptor as it stands, so a case built on it fails only for the one thing it
  // changes.
  const std::string good = Record("XUnitA.pas", "a") + Record("XUnitB.dcr", "b") +
                           Record("QRLLib140.dpk", "p");
  // The 10 is the length of "Version=14".
  auto withVersion = [](const std::string& v) {
    std::string d = kDescriptor;
    d.replace(d.find("Version=14"), 10, "Version=" + v);
    return d;
  };
  // Cases run from the file frame through the records to the descriptor and its match with the
  // library. In "record cut short" the trailer counts the shortened archive, so the sizes agree
  // and only the last record lacks a byte. XUnitBB.pas does not serve XUnitB, because the name
  // must match up to the dot. QRLLib70.dpk does not serve version 14, which needs QRLLib140.dpk.
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  } cases[] = {
      {"too short", "abc", "too short"},
      {"sizes beyond the file", kStub + Trailer(1000, 10), "beyond"},
      {"zero archive size", kStub + kDescriptor + Trailer(0, kDescriptor.size()), "empty archive"},
      {"record cut short", Payload(good.substr(0, good.size() - 1), kDescriptor), "past the end"},
      {"empty record name", Payload(Record("", "x") + good, kDescriptor), "empty name"},
      {"hostile name", Payload(Record("..\\..\\evil.dll", "x") + good, kDescriptor), "separator"},
      {"device name", Payload(good + Record("LPT1", "x"), kDescriptor), "device"},
      {"version out of range", Payload(good, withVersion("17")), "outside 3..16"},
      {"version 2", Payload(good, withVersion("2")), "outside 3..16"},
      {"no components", Payload(good, "[SETUP]\r\nVersion=14\r\n"), "no components"},
      {"unit without a file", Payload(Record("XUnitA.pas", "a") + Record("QRLLib140.dpk", "p"), kDescriptor),
       "\"XUnitB.*\""},
      {"unit name only as a prefix", Payload(Record("XUnitA.pas", "a") + Record("XUnitBB.pas", "") +
                                                 Record("QRLLib140.dpk", "p"), kDescriptor),
       "\"XUnitB.*\""},
      {"runtime package missing", Payload(Record("XUnitA.pas", "a") + Record("XUnitB.pas", "b") +
                                              Record("QRLLib70.dpk", "p"), kDescriptor),
       "QRLLib140.dpk"},
  };
  for (const auto& c : cases) {
    WriteFile(Path("bad.exe"), c.file);
    const Result r = RunTool({"verify", Path("bad.exe")});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
  // Version=270 is 14; names are matched without regard to case.
  WriteFile(Path("ok.exe"), Payload(Record("xunita.PAS", "a") + Record("XUNITB.dcu", "b") +
                                        Record("qrllib140.DPK", "p"), withVersion("270")));
  // 270 is 256 + 14, and verify takes it as 14, so the package it looks for is still
  // QRLLib140.dpk.
  const Result r = RunTool({"verify", Path("ok.exe")});
  EXPECT_EQ(r.status, 0) << r.err;
}

// A build that ends with 0 is a setup that verifies: whatever verify refuses,
// build refuses too, writes nothing and keeps an older output.
TEST_F(Qrlpack, BuildChecksTheSetupItWroteAsVerifyDoes) {
  AddLib("XUnitA.pas", "a");
  AddLib("XUnitB.dcr", "b");
  AddLib("QRLLib140.dpk", "p");
  // Replaces the first match only: changing "XUnitB;" edits the Files line and leaves TXUnitB in
  // Names alone.
  auto with = [](const std::string& from, const std::string& to) {
    std::string d = kDescriptor;
    d.replace(d.find(from), from.size(), to);
    return d;
  };
  // Versions 13 and 8 lie within 3..16 but are refused all the same. The semicolon at the end of a
  // list adds no entry, so "XUnitA;XUnitB;" counts as 2. The last case appends 16u << 20, or
  // 16777216, spaces to a sound descriptor, so only its length is at fault.
  const struct {
    const char* what;
    std::string descriptor;
    const char* message;
  } cases[] = {
      {"version out of range", with("Version=14", "Version=17"), "outside 3..16"},
      {"version without a Delphi", with("Version=14", "Version=13"), "IDE version 13"},
      {"version 8", with("Version=14", "Version=8"), "IDE version 8"},
      {"no components", "[SETUP]\r\nVersion=14\r\n", "no components"},
      {"unit without a file", with("XUnitB;", "XUnitC;"), "\"XUnitC.*\""},
      {"runtime package of another version", with("Version=14", "Version=15"), "QRLLib150.dpk"},
      {"more files than Count", with("Count=2", "Count=1"), "Files holds 2 entries"},
      {"more palettes than Count", with("Std;Add;", "Std;Add;Std;"), "Palletes holds 3 entries"},
      {"more names than the setup reads", with("TXUnitA;TXUnitB;", [] {
         std::string names;
         for (int i = 0; i < 70000; ++i) names += "T;";
         return names;
       }()),
       "Names holds 70000 entries, more than the 65536"},
      {"descriptor larger than the setup reads", kDescriptor + std::string(16u << 20, ' '), "too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so that a build which replaced it cannot affect the next one.
    WriteFile(Path("setup.exe"), "previous setup");
    WriteFile(Path("Instalar.inf"), c.descriptor);
    const Result r = Build({Path("lib")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("build refused"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(Path("setup.exe")), "previous setup");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"setup.exe"});
    // verify says the same of such a setup made by hand.
    const std::string archive = Record("QRLLib140.dpk", "p") + Record("XUnitA.pas", "a") + Record("XUnitB.dcr", "b");
    // Holds the same library that build was given, so the descriptor alone explains the refusal.
    WriteFile(Path("by-hand.exe"), Payload(archive, c.descriptor));
    const Result v = RunTool({"verify", Path("by-hand.exe")});
    EXPECT_EQ(v.status, 1);
    EXPECT_NE(v.err.find(c.message), std::string::npos) << v.err;
    // Must go before the next case, whose Leftovers check expects setup.exe and nothing else.
    fs::remove(Path("by-hand.exe"));
  }
}

// Guards against lists being cut at some length on their way through build, verify and list. Files
// has no semicolon at its end while Names and Palletes have one, and both forms must give 320
// entries.
TEST_F(Qrlpack, ALibraryOf320ComponentsBuildsVerifiesAndListsWhole) {
  const std::string files = testing::NumberedList(320), names = testing::NumberedList(320, "TXUnit") + ";";
  std::string palettes;
  for (int i = 1; i <= 320; ++i) {
    const std::string unit = testing::NumberedName(i);
    palettes += i % 2 ? "Std;" : "Add;";
    AddLib(unit + ".pas", "unit " + unit + ";");
  }
  // 320 names of 9 characters and 319 semicolons between them: 2880 + 319 = 3199. A change in the
  // helper's naming would show here first.
  ASSERT_EQ(files.size(), 3199u);
  AddLib("QRLLib140.dpk", "package QRLLib140;");
  WriteFile(Path("Instalar.inf"), "[SETUP]\r\nVersion=14\r\n[COMPONENTS]\r\nCount=320\r\nSource=1\r\nFiles=" +
                                      files + "\r\nNames=" + names + "\r\nPalletes=" + palettes + "\r\n");
  const Result built = Build({Path("lib")});
  ASSERT_EQ(built.status, 0) << built.err;
  // A build can succeed and still print a warning, so the error output is checked as well.
  EXPECT_EQ(built.err, "");
  const Result verify = RunTool({"verify", Path("setup.exe")});
  EXPECT_EQ(verify.status, 0) << verify.err;
  // 320 units and the package file make 321 records.
  EXPECT_NE(verify.out.find("321 records, IDE version 14, 320 components"), std::string::npos) << verify.out;
  const Result list = RunTool({"list", Path("setup.exe")});
  EXPECT_NE(list.out.find("\"XUnit0205\""), std::string::npos);
  // The line break after the closing quote proves that the last entry ends the line whole.
  EXPECT_NE(list.out.find("\"XUnit0320\"\n"), std::string::npos);
  EXPECT_NE(list.out.find("\"TXUnit0320\"\n"), std::string::npos);
}

// The sound record comes first on purpose: an extract that checked and wrote record by record
// would have created first.pas before it reached the bad name.
TEST_F(Qrlpack, ExtractChecksEveryRecordBeforeWritingAnything) {
  const std::string archive = Record("first.pas", "ok") + Record("sub\\evil.pas", "x");
  WriteFile(Path("bad.exe"), Payload(archive, kDescriptor));
  const Result r = RunTool({"extract", Path("bad.exe"), Path("out")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("separator"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "first.pas"));
}

}  // namespace
}  // namespace qrl

namespace qrl {
namespace {

// The demo library is what scripts/demo.sh packs: it must stay a sound setup.
TEST_F(Qrlpack, DemoLibraryPacksAndVerifies) {
  // Reads the demo from the source tree but writes the setup to the test folder, so the tree stays
  // unchanged.
  const std::string demo = std::string(QRL_SOURCE_DIR) + "/demo";
  const Result built = RunTool({"build", "--stub", Path("stub.exe"), "--descriptor",
                                demo + "/Instalar.inf", "--out", Path("demo.exe"), demo + "/library"});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.err, "");  // no damaged-descriptor warning
  const Result verify = RunTool({"verify", Path("demo.exe")});
  EXPECT_EQ(verify.status, 0) << verify.err;
  EXPECT_NE(verify.out.find("IDE version 14, 3 components"), std::string::npos) << verify.out;
  const std::string dpk = ReadFile(demo + "/library/QRLLib140.dpk");
  // rfind with position 0 can match only at the start, so this tests a prefix. The CRLF line ends
  // are part of the match here and below: an editor that converts them breaks the test.
  EXPECT_EQ(dpk.rfind("package QRLLib140;\r\n\r\n{$R *.res}\r\n", 0), 0u);
  EXPECT_NE(dpk.find("{$IMPLICITBUILD OFF}\r\n\r\nrequires\r\n"), std::string::npos);
  EXPECT_NE(dpk.find(";\r\n\r\ncontains\r\n\r\nend.\r\n"), std::string::npos);
  const std::string cfg = ReadFile(demo + "/library/QRLLib140.cfg");
  // The two %s must stand in the demo file as plain text.
  EXPECT_NE(cfg.find("-LE\"%s\"\r\n-LN\"%s\"\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qrl
