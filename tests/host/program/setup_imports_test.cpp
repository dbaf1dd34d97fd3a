// setup.exe's import table against the reviewed lists: only DLLs that every
// supported Windows loads from its system folder (docs/imports.md), and only
// functions that Windows XP SP3 has (docs/imported-functions.txt). Windows
// refuses to start a program whose imports it cannot resolve, and loads an
// imported DLL that is no known DLL from the program's folder first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "host/program/pe_imports.h"

namespace qrl::test {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Windows versions in order; a function's oldest must come no later than XP SP3.
int WindowsRank(const std::string& name) {
  static const std::vector<std::string> order{"NT4", "2000", "XP", "XP SP1", "XP SP2", "XP SP3",
                                              "Vista", "7", "8", "8.1", "10", "11"};
  const auto found = std::find(order.begin(), order.end(), name);
  return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}
const int kOldestSupported = WindowsRank("XP SP3");

struct Reviewed {
  std::set<std::string> dlls;                      // upper case
  std::map<std::string, std::string> functions;    // "DLL:function" (DLL upper case) -> oldest Windows
};

// The DLLs of docs/imports.md's table whose last column says "yes".
std::set<std::string> ReviewedDlls(const std::string& markdown) {
  std::set<std::string> dlls;
  const std::regex row(R"(^\| `([A-Za-z0-9_]+\.dll)` \|.*\| yes \|\s*$)", std::regex::icase);
  std::istringstream lines(markdown);
  std::smatch m;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_match(line, m, row)) dlls.insert(Upper(m[1]));
  return dlls;
}

std::map<std::string, std::string> ReviewedFunctions(const std::string& text) {
  std::map<std::string, std::string> functions;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string dll, function, oldest, rest;
    words >> dll >> function;
    std::getline(words >> std::ws, oldest);
    functions[Upper(dll) + ":" + function] = oldest;
  }
  return functions;
}

// What is wrong with the imports, one line each; empty when nothing is.
std::vector<std::string> Problems(const std::vector<PeImport>& imports, const Reviewed& reviewed) {
  std::vector<std::string> problems;
  for (const PeImport& i : imports) {
    const std::string dll = Upper(i.dll);
    if (!reviewed.dlls.count(dll)) {
      problems.push_back(i.dll + " is no DLL that Windows always loads from its system folder (" + i.function + ")");
      continue;
    }
    const auto found = reviewed.functions.find(dll + ":" + i.function);
    if (found == reviewed.functions.end()) {
      problems.push_back(i.dll + ":" + i.function + " is not in the reviewed list");
    } else if (const int rank = WindowsRank(found->second); rank < 0 || rank > kOldestSupported) {
      problems.push_back(i.dll + ":" + i.function + " needs Windows " + found->second);
    }
  }
  return problems;
}

// A small PE32 image made here: one DLL, a function by name and one by ordinal.
std::string SmallImage(const std::string& dll, const std::string& function) {
  std::string b(0x400, '\0');
  auto put16 = [&](size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); };
  auto put32 = [&](size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
  put16(0, 0x5A4D);
  put32(0x3C, 0x40);
  put32(0x40, 0x00004550);
  put16(0x44, 0x14C);         // i386
  put16(0x46, 1);             // one section
  put16(0x54, 224);           // optional header's size
  put16(0x58, 0x10B);         // PE32
  put16(0x58 + 48, 5);        // subsystem 5.1
  put16(0x58 + 50, 1);
  put32(0x58 + 92, 16);       // data directories
  put32(0x58 + 96 + 8, 0x1000);  // import table at RVA 0x1000
  const size_t section = 0x58 + 224;
  put32(section + 8, 0x200);  // virtual size
  put32(section + 12, 0x1000);
  put32(section + 16, 0x200);  // raw size
  put32(section + 20, 0x200);  // raw offset
  // At RVA 0x1000 (file 0x200): one descriptor and the zero one.
  put32(0x200, 0x1040);        // lookup table
  put32(0x200 + 12, 0x1060);   // DLL name
  put32(0x200 + 16, 0x1040);
  put32(0x240, 0x1080);        // by name
  put32(0x244, 0x80000007);    // by ordinal 7
  b.replace(0x260, dll.size(), dll);
  b.replace(0x280 + 2, function.size(), function);
  return b;
}

TEST(SetupImports, TheReaderFindsEveryImportOfASmallImage) {
  std::string error;
  const auto image = ReadPeImage(SmallImage("KERNEL32.dll", "GetTickCount64"), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->machine, 0x14C);
  EXPECT_FALSE(image->pe32plus);
  EXPECT_EQ(image->subsystemMinor, 1);
  ASSERT_EQ(image->imports.size(), 2u);
  EXPECT_EQ(image->imports[0].dll, "KERNEL32.dll");
  EXPECT_EQ(image->imports[0].function, "GetTickCount64");
  EXPECT_EQ(image->imports[1].function, "#7");
  EXPECT_FALSE(ReadPeImage(std::string("MZ") + std::string(100, '\0'), error)) << "no PE header";
  EXPECT_FALSE(ReadPeImage(SmallImage("KERNEL32.dll", "x").substr(0, 0x250), error)) << "cut short";
}

TEST(SetupImports, AnythingUnreviewedOrNewerThanXpIsAProblem) {
  Reviewed reviewed;
  reviewed.dlls = {"KERNEL32.DLL"};
  reviewed.functions = {{"KERNEL32.DLL:CreateFileW", "2000"}, {"KERNEL32.DLL:GetTickCount64", "Vista"},
                        {"KERNEL32.DLL:Odd", "Windows 99"}};
  struct Case {
    PeImport import;
    bool problem;
  };
  const Case cases[] = {
      {{"KERNEL32.dll", "CreateFileW"}, false},
      {{"kernel32.dll", "CreateFileW"}, false},  // DLL names in any case
      {{"KERNEL32.dll", "createfilew"}, true},   // function names exactly
      {{"KERNEL32.dll", "GetTickCount64"}, true},
      {{"KERNEL32.dll", "Odd"}, true},
      {{"KERNEL32.dll", "#7"}, true},
      {{"COMCTL32.dll", "ImageList_Create"}, true},
      {{"MSIMG32.dll", "TransparentBlt"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.import.dll + ":" + c.import.function);
    EXPECT_EQ(Problems({c.import}, reviewed).size(), c.problem ? 1u : 0u);
  }
}

TEST(SetupImports, SetupExeImportsOnlyWhatIsReviewed) {
  Reviewed reviewed;
  reviewed.dlls = ReviewedDlls(ReadFile(QRL_SOURCE_DIR "/docs/imports.md"));
  reviewed.functions = ReviewedFunctions(ReadFile(QRL_SOURCE_DIR "/docs/imported-functions.txt"));
  ASSERT_TRUE(reviewed.dlls.count("KERNEL32.DLL")) << "docs/imports.md's table was not read";
  ASSERT_GT(reviewed.functions.size(), 100u) << "docs/imported-functions.txt was not read";

  const std::string bytes = ReadFile(QRL_WIN_SETUP);
  ASSERT_FALSE(bytes.empty()) << QRL_WIN_SETUP << " is missing: build the win preset first";
  std::string error;
  const auto image = ReadPeImage(bytes, error);
  ASSERT_TRUE(image) << error;
  // The product: a 32-bit x86 program that Windows XP (5.1) starts.
  EXPECT_EQ(image->machine, 0x14C) << "not an i386 image";
  EXPECT_FALSE(image->pe32plus);
  EXPECT_EQ(image->subsystemMajor, 5);
  EXPECT_EQ(image->subsystemMinor, 1);
  EXPECT_FALSE(image->delayImports) << "delay-loaded DLLs are looked for like imported ones";
  const bool readsImports = std::any_of(image->imports.begin(), image->imports.end(), [](const PeImport& i) {
    return Upper(i.dll) == "KERNEL32.DLL" && i.function == "CreateFileW";
  });
  ASSERT_TRUE(readsImports) << "the import table was not read right";
  for (const std::string& problem : Problems(image->imports, reviewed)) ADD_FAILURE() << problem;
}

// What the setup was cut of, and would take back unseen through an innocent
// call: the C library's printf engine (std::to_wstring and the swprintf
// family write through it, some 25 KiB) and the C++ name demangler (45 KiB,
// brought by the library's verbose terminate handler). The unstripped image's
// symbol table names every function linked in.
TEST(SetupImports, SetupExeLinksNeitherThePrintfEngineNorTheDemangler) {
  const std::string bytes = ReadFile(QRL_WIN_SETUP);
  ASSERT_FALSE(bytes.empty()) << QRL_WIN_SETUP << " is missing: build the win preset first";
  ASSERT_NE(bytes.find("wWinMain"), std::string::npos) << "the image has no symbol table to look in";
  for (const char* name : {"__mingw_pformat", "__mingw_wpformat", "__cxa_demangle"})
    EXPECT_EQ(bytes.find(name), std::string::npos) << name << " is linked into the setup";
}

}  // namespace
}  // namespace qrl::test
