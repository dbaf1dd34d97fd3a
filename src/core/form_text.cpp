/*
 * Turns form text into calls on a handler in one forward pass, without building a tree. Parser
 * keeps one token of lookahead in tok_ and pulls the next from Lexer, which alone moves through
 * the characters and counts lines. The Parser constructor loads the first token, so Run can test
 * tok_ at once. Nested objects recurse through ReadObject, while a property's value is gathered
 * whole before the handler gets it. A fault throws at once, so the handler may have seen a
 * BeginObject whose EndObject never comes.
 */
#include "core/form_text.h"

#include <limits>

#include "core/encoding.h"
#include "core/ordinal_case.h"

namespace qrl {

namespace {

// The same classes on every system: the C library's depend on the platform
// and, on some, on the locale.
bool IsBlank(wchar_t c) {
  if (c == L' ' || (c >= L'\t' && c <= L'\r')) return true;
  switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    case 0xFEFF:  // the byte-order mark
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHexDigit(wchar_t c) { return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }
bool IsLetter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || (c >= 0x80 && !IsBlank(c));
}
// Valid only for characters IsHexDigit accepts. Setting bit 0x20 folds capitals onto small
// letters, so 'A' (0x41) becomes 0x61 and gives 10.
int DigitValue(wchar_t c) {
  if (IsDigit(c)) return c - L'0';
  return (c | 0x20) - L'a' + 10;
}

struct Token {
  enum class Kind { End, Ident, Integer, String, Symbol } kind = Kind::End;
  std::wstring text;  // identifier (dotted), string contents, or the symbol
  std::int64_t integer = 0;
  int line = 1;
};

class Lexer {
 public:
  explicit Lexer(std::wstring_view text) : s_(text) {}

  // At the end of the text this returns an End token, however often it is called. A character that
  // starts no name, number or string becomes a one-character symbol, left for the parser to accept
  // or refuse.
  Token Next() {
    SkipBlanks();
    Token t;
    t.line = line_;
    if (pos_ >= s_.size()) return t;
    const wchar_t c = s_[pos_];
    if (IsLetter(c)) {
      const size_t start = pos_;
      while (pos_ < s_.size() && (IsLetter(s_[pos_]) || IsDigit(s_[pos_]) || s_[pos_] == L'.')) ++pos_;
      t.kind = Token::Kind::Ident;
      t.text = s_.substr(start, pos_ - start);
      return t;
    }
    if (IsDigit(c) || c == L'-' || c == L'$') {
      t.kind = Token::Kind::Integer;
      t.integer = ReadInteger();
      return t;
    }
    if (c == L'\'' || c == L'#') {
      t.kind = Token::Kind::String;
      t.text = ReadString();
      return t;
    }
    ++pos_;
    t.kind = Token::Kind::Symbol;
    t.text = std::wstring(1, c);
    return t;
  }

 private:
  // A comment stops before its newline, which the next round then counts; consuming it with the
  // comment would lose a line.
  void SkipBlanks() {
    while (pos_ < s_.size()) {
      const wchar_t c = s_[pos_];
      if (c == L'\n') {
        ++line_;
        ++pos_;
      } else if (IsBlank(c)) {
        ++pos_;
      } else if (c == L'/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == L'/') {
        while (pos_ < s_.size() && s_[pos_] != L'\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // -123, $7F, -$10.
  std::int64_t ReadInteger() {
    // The sign comes before the base mark, so -$10 is -16, while $-10 fails for want of a digit.
    const bool negative = s_[pos_] == L'-';
    if (negative) ++pos_;
    int base = 10;
    if (pos_ < s_.size() && s_[pos_] == L'$') {
      base = 16;
      ++pos_;
    }
    const size_t start = pos_;
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
    bool tooLarge = false;
    while (pos_ < s_.size() && (base == 16 ? IsHexDigit(s_[pos_]) : IsDigit(s_[pos_]))) {
      const unsigned digit = static_cast<unsigned>(DigitValue(s_[pos_++]));
      // Tested before multiplying, so value never passes kMax: the final 7 of 9223372036854775807
      // is accepted, an 8 in its place is not. The remaining digits are still consumed before the
      // throw.
      if (value > (kMax - digit) / static_cast<unsigned>(base)) tooLarge = true;
      else value = value * static_cast<unsigned>(base) + digit;
    }
    if (start == pos_) throw FormTextError(line_, "a number was expected");
    if (tooLarge) throw FormTextError(line_, "number out of range");
    const auto magnitude = static_cast<std::int64_t>(value);
    // Negating cannot overflow, since magnitude is at most kMax; the lowest 64-bit value is
    // therefore out of range in form text.
    return negative ? -magnitude : magnitude;
  }

  // 'quoted'#13#10'more' + 'parts' (a + may end a line).
  std::wstring ReadString() {
    std::wstring out;
    // Each round takes one quoted or # part, and parts that touch are joined without a +. So
    // 'a'#13'b' gives three characters, while 'a' 'b' with a blank between gives two tokens, which
    // is how list items stay apart.
    for (;;) {
      if (pos_ < s_.size() && s_[pos_] == L'\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= s_.size() || s_[pos_] == L'\n') throw FormTextError(line_, "unterminated string");
          // Looks one character ahead to tell a doubled quote from the closing one: 'it''s' gives
          // it's, and '' alone is an empty string.
          if (s_[pos_] == L'\'') {
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == L'\'') {
              out += L'\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out += s_[pos_++];
        }
      } else if (pos_ < s_.size() && s_[pos_] == L'#') {
        ++pos_;
        const size_t start = pos_;
        std::uint32_t code = 0;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) {
          // Stops growing once past 0xFFFF, so a long run of digits cannot wrap round to a valid
          // code; the digits are still consumed, and the range test below refuses the result.
          if (code <= 0xFFFF) code = code * 10 + static_cast<std::uint32_t>(s_[pos_] - L'0');
          ++pos_;
        }
        if (start == pos_) throw FormTextError(line_, "a character code was expected after #");
        if (code > 0xFFFF) throw FormTextError(line_, "character code out of range");
        out += static_cast<wchar_t>(code);
      } else {
        // A "+" joins the next part, possibly on the next line.
        const size_t save = pos_;
        const int save_line = line_;
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == L'+') {
          ++pos_;
          SkipBlanks();
          if (pos_ < s_.size() && (s_[pos_] == L'\'' || s_[pos_] == L'#')) continue;
          throw FormTextError(line_, "a string was expected after +");
        }
        // The blanks were skipped only to look for a +. Position and line go back together, or
        // Next would skip the same newlines again and count them twice.
        pos_ = save;
        line_ = save_line;
        return out;
      }
    }
  }

  std::wstring_view s_;
  size_t pos_ = 0;
  int line_ = 1;
};

class Parser {
 public:
  Parser(std::wstring_view text, FormTextHandler& handler) : lex_(text), handler_(handler) { Advance(); }

  void Run() {
    const int line = tok_.line;
    ExpectIdent(L"object");
    ReadObject(line, 0);
    if (tok_.kind != Token::Kind::End) Fail("text after the last end");
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const { throw FormTextError(tok_.line, why); }

  void Advance() { tok_ = lex_.Next(); }
  bool IsIdent(std::wstring_view word) const {
    return tok_.kind == Token::Kind::Ident && EqualsOrdinalNoCase(tok_.text, word);
  }
  bool IsSymbol(wchar_t symbol) const {
    return tok_.kind == Token::Kind::Symbol && tok_.text.size() == 1 && tok_.text[0] == symbol;
  }
  void ExpectIdent(std::wstring_view word) {
    if (!IsIdent(word)) Fail("'" + TextToUtf8(word) + "' was expected");
    Advance();
  }
  std::wstring ExpectName() {
    if (tok_.kind != Token::Kind::Ident) Fail("a name was expected");
    std::wstring n = tok_.text;
    Advance();
    return n;
  }
  void ExpectSymbol(wchar_t symbol) {
    if (!IsSymbol(symbol)) Fail("'" + TextToUtf8(std::wstring(1, symbol)) + "' was expected");
    Advance();
  }

  // "Name: Class", after "object" on line, then the body up to its "end".
  void ReadObject(int line, int depth) {
    const std::wstring name = ExpectName();
    ExpectSymbol(L':');
    const std::wstring cls = ExpectName();
    handler_.BeginObject(name, cls, line, depth);
    // Properties and child objects, in any order, up to the matching "end".
    for (;;) {
      if (tok_.kind == Token::Kind::End) Fail("'end' is missing");
      // "end" and "object" are tested before ReadProperty, which keeps both words, in any letter
      // case, from being property names.
      if (IsIdent(L"end")) {
        Advance();
        handler_.EndObject();
        return;
      }
      if (IsIdent(L"object")) {
        const int inner = tok_.line;
        Advance();
        ReadObject(inner, depth + 1);
        continue;
      }
      ReadProperty();
    }
  }

  void ReadProperty() {
    // Taken now because ReadValue leaves tok_ on the token after the value, often on a later line.
    const int line = tok_.line;
    const std::wstring prop = ExpectName();
    ExpectSymbol(L'=');
    const FormTextValue value = ReadValue();
    handler_.Property(prop, value, line);
  }

  FormTextValue ReadValue() {
    FormTextValue v;
    switch (tok_.kind) {
      case Token::Kind::Integer:
        v.kind = FormTextValue::Kind::Integer;
        v.integer = tok_.integer;
        Advance();
        return v;
      case Token::Kind::String:
        v.kind = FormTextValue::Kind::String;
        v.text = tok_.text;
        Advance();
        return v;
      case Token::Kind::Ident:
        v.kind = FormTextValue::Kind::Ident;
        v.text = tok_.text;
        Advance();
        return v;
      case Token::Kind::Symbol:
        if (IsSymbol(L'[')) {
          Advance();
          v.kind = FormTextValue::Kind::Set;
          // [] is an empty set and [akLeft,] equals [akLeft], but [akLeft akTop] fails. At the end
          // of the text ExpectName throws, which ends the loop.
          while (!IsSymbol(L']')) {
            v.items.push_back(ExpectName());
            if (IsSymbol(L',')) Advance();
            else if (!IsSymbol(L']')) Fail("',' or ']' was expected");
          }
          Advance();
          return v;
        }
        if (IsSymbol(L'(')) {
          Advance();
          v.kind = FormTextValue::Kind::List;
          // Items have no separators: ('one' 'two') holds two, ('one' + 'two') holds one, since
          // ReadString has already joined it.
          while (!IsSymbol(L')')) {
            if (tok_.kind != Token::Kind::String) Fail("a string was expected in the list");
            v.items.push_back(tok_.text);
            Advance();
          }
          Advance();
          return v;
        }
        break;
      case Token::Kind::End:
        break;
    }
    Fail("a value was expected");
  }

  Lexer lex_;
  FormTextHandler& handler_;
  Token tok_;
};

}  // namespace

FormTextError::FormTextError(int line, const std::string& what)
    : std::runtime_error("form file line " + std::to_string(line) + ": " + what), line_(line) {}

void ParseFormText(std::wstring_view text, FormTextHandler& handler) { Parser(text, handler).Run(); }

}  // namespace qrl
