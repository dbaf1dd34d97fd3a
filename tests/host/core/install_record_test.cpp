/*
 * Checks the text record of what an installation created and changed: that it can be read back, is
 * refused when damaged, and can be extended by a later installation. Sample supplies a record that
 * goes through FormatInstallRecord; the text is then read whole, or altered in one place and
 * expected to fail. The other tests cover what the record rests on: registry data as text, the
 * entries that differ between two lists, merging through the Add methods, and the rules for full
 * paths.
 */
#include "core/install_record.h"

#include <gtest/gtest.h>

#include <string>

#include "core/encoding.h"
#include "core/install_record_file.h"
#include "core/list_entries.h"

namespace qrl {
namespace {

RegData Sz(const std::wstring& text) { return StringData(text); }

// A record with something of every kind, and texts that need escaping.
InstallRecord Sample() {
  InstallRecord r;
  r.ideVersion = 14;
  r.installDir = L"C:\\Vantora\\QRLComps\\D14";
  r.entryKey = L"QRLLibrary_D14";
  r.folders = {L"C:\\Vantora", L"C:\\Vantora\\QRLComps", L"C:\\Vantora\\QRLComps\\D14"};
  r.keys = {{RegistryRoot::CurrentUser, L"SOFTWARE\\CodeGear\\BDS\\7.0\\Known Packages"}};
  r.files = {{L"C:\\Vantora\\QRLComps\\D14\\XCmpCol.pas", 17733,
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", false},
             {L"C:\\D\\Projetos de Ação\\QRLLib140.bpl", 0,
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", true}};
  // Its old data stays unset, which stands for a value that did not exist before the installation.
  RecordedValue known;
  known.key = L"SOFTWARE\\CodeGear\\BDS\\7.0\\Known Packages";
  known.name = L"C:\\D\\Bpl\\QRLLib140.bpl";
  known.after = Sz(L"QRL Library - Components");
  RecordedValue palette;
  palette.key = L"SOFTWARE\\CodeGear\\BDS\\7.0\\Palette";
  palette.name = L"QRL Std";
  palette.kind = ValueKind::List;
  palette.before = Sz(L" TMine\t100%;\r\nnext");
  palette.after = Sz(L"TMine\t100%;\r\nnext;TXCmpCollector;");
  palette.entries = {L"TXCmpCollector"};
  RecordedValue odd;
  odd.root = RegistryRoot::LocalMachine;
  odd.key = L"SOFTWARE\\CodeGear\\BDS\\7.0";
  // An empty name is a key's default value in the registry, and it must survive as an empty field.
  odd.name = L"";
  odd.before = RegData{kRegDword, std::string("\x01\x00\x00\x00", 4)};
  // A lone surrogate has no UTF-8 form, so the writer has to escape it for the round trip to work.
  odd.after = StringData(L"%PATH%;half \xD800 surrogate", kRegExpandSz);
  RecordedValue embedded;
  embedded.key = L"Environment";
  embedded.name = L"PATH";
  // The length is given because a plain literal would stop at the first zero byte. The ten bytes
  // are a, b, NUL, c and NUL in UTF-16.
  embedded.before = RegData{kRegSz, std::string("a\0b\0\0\0c\0\0\0", 10)};  // a NUL inside
  embedded.after = Sz(L"x");
  r.values = {known, palette, odd, embedded};
  return r;
}

// A destination holding another version's installation is refused; its own
// version's record, a damaged one or none are not.
TEST(InstallRecord, AnotherVersionsRecordNamesThatVersion) {
  const std::string v14 = FormatInstallRecord(Sample());
  // The version line stands near the top, so the first half of v6 still holds it. That the cut
  // record gives nullopt shows that a record has to read whole before its version counts.
  InstallRecord six = Sample();
  six.ideVersion = 6;
  six.entryKey = L"QRLLibrary_D6";
  const std::string v6 = FormatInstallRecord(six);
  const struct {
    const char* what;
    std::string bytes;
    int version;
    std::optional<int> other;
  } cases[] = {
      {"Delphi 6's record, installing for 2010", v6, 14, 6},
      {"2010's record, installing for Delphi 6", v14, 6, 14},
      {"the same version's record", v14, 14, std::nullopt},
      {"no record", "", 14, std::nullopt},
      {"a record cut short", v6.substr(0, v6.size() / 2), 14, std::nullopt},
      {"not a record", "MZ\x90", 14, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OtherVersionRecorded(c.bytes, c.version), c.other);
  }
}

TEST(InstallRecord, WrittenAndReadBackWhole) {
  const InstallRecord record = Sample();
  const std::string text = FormatInstallRecord(record);
  const InstallRecordRead read = ReadInstallRecord(text);
  ASSERT_TRUE(read.record) << TextToUtf8(read.error);
  EXPECT_EQ(*read.record, record);
  // Every line is one line: the texts' own line ends and tabs are escaped.
  EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
  // The percent sign is escaped too, as %25, or a literal one in the data would be read as the
  // start of an escape.
  EXPECT_NE(text.find("TMine%09100%25;%0D%0Anext"), std::string::npos);
  EXPECT_NE(text.find("half %uD800 surrogate"), std::string::npos);
}

TEST(InstallRecord, FormatAsDocumented) {
  InstallRecord r;
  r.ideVersion = 7;
  r.installDir = L"C:\\D7\\QRLComps";
  r.entryKey = L"QRLLibrary_D7";
  r.folders = {L"C:\\D7\\QRLComps"};
  r.keys = {{RegistryRoot::CurrentUser, L"SOFTWARE\\Borland\\Delphi\\7.0\\Palette"}};
  r.files = {{L"C:\\D7\\QRLComps\\XA.pas", 3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", false}};
  RecordedValue path;
  path.root = RegistryRoot::LocalMachine;
  path.key = L"SOFTWARE\\Borland\\Delphi\\7.0";
  path.name = L"PathQRL";
  path.before = RegData{3, "\x01\xff"};
  path.after = Sz(L"C:\\D7\\QRLComps");
  RecordedValue search;
  search.key = L"SOFTWARE\\Borland\\Delphi\\7.0\\Library";
  search.name = L"Search Path";
  search.kind = ValueKind::List;
  search.before = Sz(L"$(DELPHI)\\Lib");
  search.after = Sz(L"$(DELPHI)\\Lib;$(DELPHI)\\QRLComps");
  search.entries = {L"$(DELPHI)\\QRLComps"};
  r.values = {path, search};
  // A value line holds root, key, name, kind, old data and new data; a list value adds its added
  // entries as further fields. Type 3 is not text and goes out as upper-case hexadecimal behind
  // its type number. The number after end counts the lines before it, here nine with the header.
  EXPECT_EQ(FormatInstallRecord(r),
            "QRL-INSTALL-RECORD\t1\r\n"
            "ide\t7\r\n"
            "dir\tC:\\D7\\QRLComps\r\n"
            "entry\tQRLLibrary_D7\r\n"
            "folder\tC:\\D7\\QRLComps\r\n"
            "key\tHKCU\tSOFTWARE\\Borland\\Delphi\\7.0\\Palette\r\n"
            "file\tC:\\D7\\QRLComps\\XA.pas\t3\tsha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\tnew\r\n"
            "value\tHKLM\tSOFTWARE\\Borland\\Delphi\\7.0\tPathQRL\twhole\thex(3):01FF\tsz:C:\\D7\\QRLComps\r\n"
            "value\tHKCU\tSOFTWARE\\Borland\\Delphi\\7.0\\Library\tSearch Path\tlist\tsz:$(DELPHI)\\Lib\t"
            "sz:$(DELPHI)\\Lib;$(DELPHI)\\QRLComps\t$(DELPHI)\\QRLComps\r\n"
            "end\t9\r\n");
}

TEST(InstallRecord, DamagedRecordsAreRefused) {
  const std::string good = FormatInstallRecord(Sample());
  // Changes the first match only, so a case damages a single place. A text that is not found fails
  // the test; otherwise an outdated case would go on with an undamaged record.
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // Searching from the back finds the closing line even if the same characters occur earlier. What
  // remains ends in a full line, so only the absent end line gives the cut away.
  const std::string withoutEnd = good.substr(0, good.rfind("end\t"));
  const struct {
    const char* what;
    std::string text;
    const wchar_t* says;
  } cases[] = {
      {"empty", "", L"vazio"},
      {"cut in a line", good.substr(0, good.size() - 1), L"no meio de uma linha"},
      {"cut before its end", withoutEnd, L"não está completo"},
      {"a line lost", replaced("folder\tC:\\Vantora\r\n", ""), L"não está completo"},
      {"another file", "[SETUP]\r\nVersion=14\r\n", L"não é um registro"},
      {"a newer format", replaced("RECORD\t1", "RECORD\t2"), L"formato 2 desconhecido"},
      {"an unknown line", replaced("folder\t", "pasta\t"), L"desconhecida"},
      {"a repeated line", replaced("entry\tQRLLibrary_D14\r\n", "entry\tQRLLibrary_D14\r\nentry\tX\r\n"), L"repetida"},
      {"an empty line", replaced("folder\t", "\r\nfolder\t"), L"desconhecida"},
      {"no IDE version", replaced("ide\t14", "ide\t2"), L"versão do Delphi"},
      {"relative folder", replaced("folder\tC:\\Vantora\r\n", "folder\tVantora\r\n"), L"pasta inválida"},
      {"a folder that climbs", replaced("folder\tC:\\Vantora\r\n", "folder\tC:\\Vantora\\..\\Windows\r\n"),
       L"pasta inválida"},
      {"forward slashes", replaced("folder\tC:\\Vantora\r\n", "folder\tC:/Windows/x\r\n"), L"pasta inválida"},
      {"a drive alone", replaced("folder\tC:\\Vantora\r\n", "folder\tC:\\\r\n"), L"pasta inválida"},
      {"a relative file", replaced("C:\\Vantora\\QRLComps\\D14\\XCmpCol.pas", "XCmpCol.pas"), L"caminho de arquivo"},
      {"a size that is no number", replaced("\t17733\t", "\t17k\t"), L"tamanho"},
      {"a short digest", replaced("sha256:248d", "sha256:48d"), L"resumo"},
      {"an upper-case digest", replaced("sha256:248d", "sha256:248D"), L"resumo"},
      {"another digest", replaced("sha256:248d", "md5:248d"), L"resumo"},
      {"an unknown file state", replaced("\tnew\r\n", "\tnovo\r\n"), L"estado anterior"},
      {"a key of another root", replaced("key\tHKCU", "key\tHKCR"), L"chave"},
      {"a key with an empty part", replaced("key\tHKCU\tSOFTWARE", "key\tHKCU\t\\SOFTWARE"), L"chave"},
      {"an unknown value kind", replaced("\twhole\t", "\tpart\t"), L"tipo de valor"},
      {"data without a type", replaced("sz:QRL Library - Components", "QRL Library - Components"), L"dados"},
      {"no data written", replaced("\tsz:QRL Library - Components", "\t-"), L"dados"},
      {"odd hexadecimal data", replaced("hex(4):01000000", "hex(4):0100000"), L"dados"},
      {"a bad escape", replaced("%09", "%G9"), L"dados"},
      {"a raw control character", replaced("%09", "\x01"), L"dados"},
      {"not UTF-8", replaced("Ação", "A\xE7\xE3o"), L"caminho de arquivo"},
      {"an empty list entry", replaced("\tTXCmpCollector\r\n", "\tTXCmpCollector\t\r\n"), L"entrada de lista"},
      {"a wrong line count", replaced("end\t", "end\t1"), L"não está completo"},
      {"text after the end", good + "folder\tC:\\X\r\n", L"depois do fim"},
      {"no destination", replaced("dir\tC:\\Vantora\\QRLComps\\D14\r\n", "folder\tC:\\Vantora\\QRLComps\\D14\r\n"),
       L"faltam"},
  };
  // The message matters as much as the refusal. The case without a destination swaps its dir line
  // for a folder line, so the count of 14 still holds and the absent field is what gets reported.
  // A repeated line upsets the count as well, but must be reported as repeated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InstallRecordRead read = ReadInstallRecord(c.text);
    EXPECT_FALSE(read.record);
    EXPECT_NE(read.error.find(c.says), std::wstring::npos) << TextToUtf8(read.error);
  }
  // Lines ended by LF alone (a copy through a tool that changed them) still read.
  std::string lf;
  for (const char c : good)
    if (c != '\r') lf += c;
  EXPECT_TRUE(ReadInstallRecord(lf).record);
}

TEST(InstallRecord, StringDataAndText) {
  // Registry text is UTF-16 with its terminating NUL: two letters take 2 * 2 + 2 = 6 bytes, and
  // empty text still takes two.
  EXPECT_EQ(StringData(L"Ab").bytes, std::string("A\0b\0\0\0", 6));
  EXPECT_EQ(StringData(L"").bytes, std::string(2, '\0'));
  EXPECT_EQ(TextOf(StringData(L"Não;x")), L"Não;x");
  EXPECT_EQ(TextOf(StringData(L"x", kRegExpandSz)), L"x");
  const struct {
    const char* what;
    // TextOf needs a string type, an even byte count and a single NUL at the very end; each case
    // breaks one of these conditions.
    RegData data;
  } notText[] = {
      {"no terminating NUL", RegData{kRegSz, std::string("A\0", 2)}},
      {"odd length", RegData{kRegSz, std::string("A\0\0", 3)}},
      {"a NUL inside", RegData{kRegSz, std::string("A\0\0\0B\0\0\0", 8)}},
      {"empty bytes", RegData{kRegSz, ""}},
      {"a number", RegData{kRegDword, std::string(4, '\0')}},
  };
  for (const auto& c : notText) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(TextOf(c.data));
  }
}

TEST(InstallRecord, ListEntries) {
  // Added entries are the surplus of after over before, counted per entry: going from a;A;b to
  // a;A;b;a gains one a, although a was there already. The empty entries made by a leading or
  // trailing semicolon are not reported.
  const struct {
    const wchar_t* before;
    const wchar_t* after;
    std::vector<std::wstring> added;
  } cases[] = {
      {L"", L";C:\\QRL", {L"C:\\QRL"}},
      {L"$(BDS)\\lib", L"$(BDS)\\lib;C:\\QRL", {L"C:\\QRL"}},
      {L" TMine ", L"TMine;TXA;TXB;", {L"TXA", L"TXB"}},  // trimmed by the setup: " TMine " became "TMine"
      {L"a;A;b", L"a;A;b;a", {L"a"}},                      // entries counted, not only compared
      {L"x", L"x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.after));
    EXPECT_EQ(AddedListEntries(c.before, c.after), c.added);
  }
  // Each requested entry takes out one occurrence, compared without regard to case, along with one
  // separator. The rest of the text keeps its form: ;C:\QRL;D:\Mine becomes ;D:\Mine with its
  // leading semicolon.
  const struct {
    const wchar_t* text;
    std::vector<std::wstring> entries;
    const wchar_t* rest;
    int removed;
  } removals[] = {
      {L"A;X;B", {L"X"}, L"A;B", 1},
      {L"X;TFoo;", {L"x"}, L"TFoo;", 1},
      {L";C:\\QRL", {L"C:\\QRL"}, L"", 1},
      {L";C:\\QRL;D:\\Mine", {L"c:\\qrl"}, L";D:\\Mine", 1},
      {L"X;X;A", {L"X"}, L"X;A", 1},
      {L"A;B", {L"X"}, L"A;B", 0},
      {L"A; X", {L"X"}, L"A; X", 0},  // entries are not trimmed
      {L"", {L"X"}, L"", 0},
  };
  for (const auto& c : removals) {
    SCOPED_TRACE(TextToUtf8(c.text));
    // Starts at an impossible count, so a call that leaves it unset fails even where 0 is
    // expected.
    int removed = -1;
    EXPECT_EQ(RemoveListEntries(c.text, c.entries, &removed), c.rest);
    EXPECT_EQ(removed, c.removed);
  }
}

// Leaves entries empty, because AddValue works them out from the old and new data. A before of
// nullopt means that the value did not exist.
RecordedValue Palette(std::optional<std::wstring> before, const std::wstring& after) {
  RecordedValue v;
  v.key = L"SOFTWARE\\Borland\\Delphi\\7.0\\Palette";
  v.name = L"QRL Std";
  v.kind = ValueKind::List;
  if (before) v.before = Sz(*before);
  v.after = Sz(after);
  return v;
}

TEST(InstallRecord, ReinstallationsMergeIntoOneRecord) {
  InstallRecord r;
  r.AddValue(Palette(L"TMine", L"TMine;XA.TXA;"));
  ASSERT_EQ(r.values.size(), 1u);
  EXPECT_EQ(r.values[0].entries, std::vector<std::wstring>{L"XA.TXA"});

  // A second installation finds its own data and adds a component: the old
  // data stays the first's, the entries are both.
  RecordedValue second = Palette(L"TMine;XA.TXA;", L"TMine;XA.TXA;XB.TXB;");
  second.key = L"software\\borland\\delphi\\7.0\\palette";  // same value in another letter case
  // The old data now found equals the new data on record, so nothing changed between the two
  // installations and the first old data, TMine, is kept. The newly added entry goes in front of
  // the earlier one.
  r.AddValue(second);
  ASSERT_EQ(r.values.size(), 1u);
  EXPECT_EQ(r.values[0].before, Sz(L"TMine"));
  EXPECT_EQ(r.values[0].after, Sz(L"TMine;XA.TXA;XB.TXB;"));
  EXPECT_EQ(r.values[0].entries, (std::vector<std::wstring>{L"XB.TXB", L"XA.TXA"}));

  // Changed by the user in between: the old data is what the user made, less
  // the setup's entries.
  r.AddValue(Palette(L"TMine;XA.TXA;TUser;XB.TXB;", L"TMine;XA.TXA;TUser;XB.TXB;XC.TXC;"));
  // XA.TXA and XB.TXB are taken out of the data found, which leaves TMine;TUser;. They remain in
  // entries, since the earlier installations added them.
  EXPECT_EQ(r.values[0].before, Sz(L"TMine;TUser;"));
  EXPECT_EQ(r.values[0].entries, (std::vector<std::wstring>{L"XC.TXC", L"XB.TXB", L"XA.TXA"}));

  // A whole value changed in between goes back to what was found the second time.
  RecordedValue path;
  path.root = RegistryRoot::LocalMachine;
  path.key = L"K";
  path.name = L"PathQRL";
  path.after = Sz(L"C:\\A");
  r.AddValue(path);
  // The second installation finds C:\Mine where the record says C:\A was written, so the value was
  // changed in between and the unset old data is replaced.
  path.before = Sz(L"C:\\Mine");
  path.after = Sz(L"C:\\A");
  r.AddValue(path);
  EXPECT_EQ(r.values[1].before, Sz(L"C:\\Mine"));
  // Same name under the other root: another value.
  path.root = RegistryRoot::CurrentUser;
  r.AddValue(path);
  EXPECT_EQ(r.values.size(), 3u);

  // A file keeps whether it was there before the first installation.
  r.AddFile({L"C:\\Q\\XA.pas", 3, "aa", false});
  // Size and digest follow the latest copy, while the first spelling of the path and the first
  // false stay. By now the file is present because the setup put it there, so taking over true
  // would wrongly mark it as older than the installation.
  r.AddFile({L"c:\\q\\xa.PAS", 5, "bb", true});
  ASSERT_EQ(r.files.size(), 1u);
  EXPECT_EQ(r.files[0], (RecordedFile{L"C:\\Q\\XA.pas", 5, "bb", false}));

  // Folders and keys are matched without regard to case, and keys by their root as well: three
  // AddKey calls leave two keys.
  r.AddFolder(L"C:\\Q");
  r.AddFolder(L"c:\\q");
  r.AddKey({RegistryRoot::CurrentUser, L"K\\Palette"});
  r.AddKey({RegistryRoot::CurrentUser, L"k\\palette"});
  r.AddKey({RegistryRoot::LocalMachine, L"K\\Palette"});
  EXPECT_EQ(r.folders.size(), 1u);
  EXPECT_EQ(r.keys.size(), 2u);
}

TEST(InstallRecord, PlainFullPaths) {
  // A file or a folder the setup made is a path below its root; the
  // destination may also be a drive's root or carry a trailing backslash.
  const struct {
    const wchar_t* path;
    bool plain;
    bool folder;
  } cases[] = {
      {L"C:\\Vantora", true, true},
      {L"d:\\a b\\Ação.pas", true, true},
      {L"\\\\server\\share\\QRL", true, true},
      {L"C:\\PROGRA~1\\QRL", true, true},
      {L"C:\\", false, true},
      {L"d:\\", false, true},
      {L"C:\\a\\", false, true},
      {L"C:\\a\\\\", false, false},
      {L"C:", false, false},
      {L"C:Vantora", false, false},
      {L"C:\\\\", false, false},
      {L"Vantora\\QRL", false, false},
      {L"\\Vantora", false, false},
      {L"C:\\a\\..\\b", false, false},
      {L"C:\\a\\.\\b", false, false},
      {L"C:\\a\\..\\", false, false},
      {L"C:\\a\\\\b", false, false},
      {L"C:\\a/b", false, false},
      {L"\\\\?\\C:\\a", false, false},
      {L"C:\\a:stream", false, false},
      {L"?:\\", false, false},
      {L"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.path));
    EXPECT_EQ(IsPlainFullPath(c.path), c.plain);
    EXPECT_EQ(IsPlainFullFolder(c.path), c.folder);
  }
}

TEST(InstallRecord, DestinationReadInEveryFormEarlierSetupsWrote) {
  for (const wchar_t* dir : {L"D:\\QRL\\", L"D:\\", L"C:\\PROGRA~1\\QRL"}) {
    SCOPED_TRACE(TextToUtf8(dir));
    InstallRecord record = Sample();
    record.installDir = dir;
    // Only installDir differs from the sample, so the recorded folders lie outside the new
    // destination; the reader does not require the two to agree. The destination comes back
    // exactly as written, with any trailing backslash.
    const InstallRecordRead read = ReadInstallRecord(FormatInstallRecord(record));
    ASSERT_TRUE(read.record) << TextToUtf8(read.error);
    EXPECT_EQ(read.record->installDir, dir);
  }
}

}  // namespace
}  // namespace qrl
