/*
 * Turns standard input into commands that are run one after another. Serve takes a raw line from
 * ReadLine, cuts off an optional ID, converts the rest to UTF-16, splits it, and hands the words
 * to one callback and the resulting code to another. Bytes read past a line wait in Serve's own
 * buffer, so another reader of standard input would miss them.
 */
#include "session.h"

#include <windows.h>

namespace qrl::session {

bool SplitLine(const std::wstring& line, std::vector<std::wstring>* words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    // The caller must pass `words` empty, since that is how the first word is recognised.
    if (i >= line.size() || (words->empty() && line[i] == L'#')) break;
    std::wstring word;
    if (line[i] == L'"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return false;
        if (line[i] == L'"') {
          if (i + 1 < line.size() && line[i + 1] == L'"') {
            word += L'"';
            i += 2;
            continue;
          }
          // The closing quote ends the word even without a blank after it: "a"b gives a and b, and
          // "" alone gives an empty word.
          ++i;
          break;
        }
        word += line[i++];
      }
    } else {
      while (i < line.size() && line[i] != L' ' && line[i] != L'\t') word += line[i++];
    }
    words->push_back(word);
  }
  return true;
}

bool ReadLine(std::string* pending, std::string* line) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  for (;;) {
    const size_t lf = pending->find('\n');
    if (lf != std::string::npos) {
      *line = pending->substr(0, lf);
      pending->erase(0, lf + 1);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return true;
    }
    char buf[4096];
    DWORD got = 0;
    // A closed pipe or the end of a file stops reading, but a last line without a line feed is
    // still returned.
    if (!ReadFile(in, buf, sizeof(buf), &got, nullptr) || got == 0) {
      if (pending->empty()) return false;
      *line = *pending;
      pending->clear();
      return true;
    }
    pending->append(buf, got);
  }
}

namespace {
std::wstring Wide(const std::string& bytes) {
  // MultiByteToWideChar fails on a length of zero.
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}
}  // namespace

void Serve(const std::function<int(const std::vector<std::wstring>&)>& run,
           const std::function<int(const std::wstring&)>& badLine,
           const std::function<void(int, const std::string&)>& end) {
  std::string pending, raw;
  while (ReadLine(&pending, &raw)) {
    std::string id;
    if (!raw.empty() && raw[0] == kIdMark) {
      const size_t space = raw.find(' ');
      // With the mark followed by "42 run", `space` is 3, so two characters are taken. Without a
      // space the whole rest is the ID and the command is empty.
      id = raw.substr(1, space == std::string::npos ? std::string::npos : space - 1);
      raw = space == std::string::npos ? std::string() : raw.substr(space + 1);
    }
    std::vector<std::wstring> words;
    const std::wstring line = Wide(raw);
    int code = 0;
    if (!SplitLine(line, &words)) code = badLine(line);
    else if (!words.empty()) code = run(words);
    // Blank and comment lines get here too, with code 0, so the other side can count on a reply.
    end(code, id);
  }
}

std::string EndLine(int code, const std::string& id) {
  return std::string(1, kEndMark) + std::to_string(code) + (id.empty() ? "" : " " + id) + "\n";
}

}  // namespace qrl::session
