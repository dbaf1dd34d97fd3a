/*
 * Cuts Pascal source into tokens, choosing each token's kind from the character at the current
 * position and, where that is not enough, the one after it. Next finds the token's end first and
 * moves pos_ only once the token is complete, so tokens follow each other without gaps and a fault
 * leaves pos_ at the start of the unclosed comment or string. The directive functions use no
 * tokenizer state: they classify a directive's text by its upper-cased name.
 */
#include "core/pascal_tokens.h"

#include <string>

namespace qrl {
namespace {

constexpr wchar_t kByteOrderMark = 0xFEFF;

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

bool IsBlank(wchar_t c) {
  return (static_cast<unsigned>(c) <= 32 && !IsLineBreak(c)) || c == kByteOrderMark;
}

// Letters, digits and underscores; anything beyond ASCII counts as a letter,
// as in the Unicode compilers.
bool IsWordChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
         c == L'_' || (static_cast<unsigned>(c) >= 0x80 && c != kByteOrderMark);
}

// The directive's name in upper case: the letters after "{$" or "(*$".
std::wstring DirectiveName(std::wstring_view directive) {
  std::size_t at = directive.find(L'$');
  std::wstring name;
  if (at == std::wstring_view::npos) return name;
  // Stops at the first character that is not a letter: "{$ifdef X}" gives "IFDEF" and "{$R+}"
  // gives "R". A blank right after the "$" gives an empty name, which ConditionalOf reports as
  // None.
  for (++at; at < directive.size(); ++at) {
    wchar_t c = directive[at];
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (c < L'A' || c > L'Z') break;
    name += c;
  }
  return name;
}

}  // namespace

bool IsSignificant(PascalTokenKind kind) {
  return kind == PascalTokenKind::Word || kind == PascalTokenKind::String ||
         kind == PascalTokenKind::Symbol;
}

std::size_t PascalTokenizer::CommentEnd(std::size_t from, std::wstring_view close) const {
  const std::size_t at = source_.find(close, from);
  return at == std::wstring_view::npos ? at : at + close.size();
}

bool PascalTokenizer::Next(PascalToken& token) {
  if (failed_ || pos_ >= source_.size()) return false;
  const std::size_t start = pos_;
  const wchar_t c = source_[pos_];
  const auto next = [&](std::size_t i) { return i < source_.size() ? source_[i] : L'\0'; };
  // These defaults describe a one-character symbol, which a lone "(" or "/" stays when no branch
  // below claims it.
  PascalTokenKind kind = PascalTokenKind::Symbol;
  std::size_t end = start + 1;

  if (IsLineBreak(c)) {
    kind = PascalTokenKind::LineBreak;
    if (c == L'\r' && next(end) == L'\n') ++end;
  } else if (IsBlank(c)) {
    kind = PascalTokenKind::Blank;
    while (end < source_.size() && IsBlank(source_[end])) ++end;
  } else if (IsWordChar(c)) {
    kind = PascalTokenKind::Word;
    while (end < source_.size() && IsWordChar(source_[end])) ++end;
  } else if (c == L'\'') {
    // Two quotes in a row stand for one; a string ends on its own line.
    kind = PascalTokenKind::String;
    for (;;) {
      if (end >= source_.size() || IsLineBreak(source_[end])) {
        failed_ = true;
        return false;
      }
      // In 'a''b' the quote after a is followed by another, so both are passed and the string goes
      // on; the quote after b is not, and ends it.
      if (source_[end++] != L'\'') continue;
      if (next(end) != L'\'') break;
      ++end;
    }
  } else if (c == L'{' || (c == L'(' && next(start + 1) == L'*')) {
    const bool brace = c == L'{';
    // The search for the close starts past the whole opener, so the star in "(*)" cannot also
    // serve as the start of "*)".
    const std::size_t body = start + (brace ? 1 : 2);
    kind = next(body) == L'$' ? PascalTokenKind::Directive : PascalTokenKind::Comment;
    end = CommentEnd(body, brace ? L"}" : L"*)");
    if (end == std::wstring_view::npos) {
      failed_ = true;
      return false;
    }
  } else if (c == L'/' && next(start + 1) == L'/') {
    kind = PascalTokenKind::Comment;
    while (end < source_.size() && !IsLineBreak(source_[end])) ++end;
  }

  token.kind = kind;
  token.offset = start;
  token.length = end - start;
  pos_ = end;
  return true;
}

ConditionalKind ConditionalOf(std::wstring_view directive) {
  const std::wstring name = DirectiveName(directive);
  if (name == L"IF" || name == L"IFDEF" || name == L"IFNDEF" || name == L"IFOPT")
    return ConditionalKind::Open;
  if (name == L"ELSE" || name == L"ELSEIF") return ConditionalKind::Branch;
  if (name == L"ENDIF" || name == L"IFEND") return ConditionalKind::Close;
  return ConditionalKind::None;
}

bool IsElseDirective(std::wstring_view directive) { return DirectiveName(directive) == L"ELSE"; }

}  // namespace qrl
