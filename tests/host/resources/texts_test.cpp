// The setup's Portuguese texts are data files; these tests keep them loadable
// and keep the system's own wording (typos included) byte for byte.
#include "core/encoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& name) {
  // Binary mode keeps a carriage return or byte-order mark in the text as it is, so
  // ExpectCleanUtf8 can find it.
  std::ifstream in(std::string(QRL_TEXTS_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Splits at LF. The line break that ends the file adds no empty last line, so "a\nb\n" gives two
// lines, while a blank line in the middle stays as an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Uses EXPECT throughout, so one run lists each rule the file breaks; the checks after it go on
// with the same text.
void ExpectCleanUtf8(const std::string& name, const std::string& text) {
  EXPECT_FALSE(text.empty()) << name;
  EXPECT_EQ(text.find('\r'), std::string::npos) << name << ": LF line ends only";
  EXPECT_EQ(text.back(), '\n') << name << ": ends with a line break";
  // Relies on the converter putting U+FFFD in place of bytes it cannot decode. A text that really
  // holds that character is refused as well.
  EXPECT_EQ(qrl::Utf8ToText(text).find(L'\uFFFD'), std::wstring::npos) << name << ": invalid UTF-8";
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << name << ": no byte-order mark";
}

// Each line must be Id=text; the format has no comments or blank lines, as a line without "=" is a
// failure. The function returns a value, which rules out ASSERT, so a bad line is reported and the
// loop goes on.
std::map<std::string, std::string> ParseMessages() {
  const std::string text = ReadFile("mensagens.txt");
  ExpectCleanUtf8("mensagens.txt", text);
  std::map<std::string, std::string> messages;
  const std::regex id_pattern("[A-Z][A-Za-z0-9]*");
  int number = 0;
  for (const std::string& line : Lines(text)) {
    ++number;
    // Only the first "=" separates: "A=b=c" gives the id A and the text "b=c".
    const auto eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << "line " << number << ": " << line;
    if (eq == std::string::npos) continue;
    const std::string id = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    EXPECT_TRUE(std::regex_match(id, id_pattern)) << "line " << number << ": bad id '" << id << "'";
    EXPECT_FALSE(value.empty()) << "line " << number << ": empty text for " << id;
    // emplace leaves the first text in place when an id comes twice and says so in second.
    EXPECT_TRUE(messages.emplace(id, value).second) << "line " << number << ": duplicate id " << id;
  }
  return messages;
}

TEST(Messages, FileParsesWithUniqueIdsAndTexts) {
  const auto messages = ParseMessages();
  // A lower bound, so that new messages need no change here.
  EXPECT_GE(messages.size(), 40u);
}

TEST(Messages, KeepTheSystemsOwnWordingByteForByte) {
  const auto messages = ParseMessages();
  struct Case {
    const char* id;
    const char* text;
  };
  // The accented letters are UTF-8 bytes written as hex escapes. An escape takes in every hex
  // digit after it, so a literal is split where the next letter is one, as before the "ar" of
  // WizardNext.
  const Case cases[] = {
      {"FatalSuffix", "|O processo de intala\xC3\xA7\xC3\xA3o n\xC3\xA3o poder\xC3\xA1 continuar."},
      {"InvalidFolder",
       "O diret\xC3\xB3rio para a instal\xC3\xA7\xC3\xA3o que foi escolhido n\xC3\xA3o \xC3\xA9 v\xC3\xA1lido."},
      {"CreateFolderQuestion",
       "O diret\xC3\xB3rio escolhido para a instal\xC3\xA7\xC3\xA3o n\xC3\xA3o existe. Deseja cri\xC3\xA1-lo?"},
      {"WizardNext", "&Avan\xC3\xA7" "ar  >"},
      {"CopyWorkDirError", "Ocorreu um erro ao criar o diret\xC3\xB3rio tempor\xC3\xA1rio.|"},
      {"WorkDirError", "Ocorreu um erro ao criar o diret\xC3\xB3rio tempor\xC3\xA1rio."},
      {"ManualInstallWarning",
       "A instala\xC3\xA7\xC3\xA3o autom\xC3\xA1tica n\xC3\xA3o foi poss\xC3\xADvel. Na tela seguinte voc\xC3\xAA "
       "receber\xC3\xA1 as|instru\xC3\xA7\xC3\xB5" "es sobre como fazer a instala\xC3\xA7\xC3\xA3o <b>manual<b> "
       "dos componentes."},
      {"IdeMissing", "O Delphi %s parece n\xC3\xA3o estar corretamente instalado neste computador."},
      {"ButtonNoToAll", "N\xC3\xA3o To&dos"},
      {"TitleWarning", "Aten\xC3\xA7\xC3\xA3o"},
      {"AppTitle", "QRL Library - Instala\xC3\xA7\xC3\xA3o"},
  };
  for (const Case& c : cases) {
    const auto it = messages.find(c.id);
    // Must stop the test here: the next line dereferences the iterator.
    ASSERT_NE(it, messages.end()) << c.id;
    EXPECT_EQ(it->second, c.text) << c.id;
  }
}

TEST(Licence, HasATitleAndTwelveNumberedClausesInOrder) {
  const std::string text = ReadFile("licenca.txt");
  ExpectCleanUtf8("licenca.txt", text);
  const auto lines = Lines(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("QRL LIBRARY"), std::string::npos) << "title names the product";
  // Matches a whole line: digits, a dot, exactly one blank, then text. "3. Text" counts, "3.1.
  // Text" and an indented line do not.
  const std::regex clause("([0-9]+)\\. \\S.*");
  std::vector<int> numbers;
  for (const auto& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, clause)) numbers.push_back(std::stoi(m[1]));
  }
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Comparing the whole list catches a clause that is absent, repeated or out of order.
  EXPECT_EQ(numbers, expected);
  EXPECT_NE(text.find("Vantora"), std::string::npos);
}

}  // namespace
