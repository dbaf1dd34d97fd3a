// The tokens of Pascal source as the compiler sees them in a package source:
// names, quoted strings, single symbols, comments and compiler directives,
// with the blanks and line breaks between them kept as tokens of their own.
#pragma once

#include <cstddef>
#include <string_view>

namespace qrl {

enum class PascalTokenKind {
  Blank,      // spaces, tabs, other control characters, byte-order marks
  LineBreak,  // CR, LF or CR LF
  Word,       // a name, a reserved word or a number
  String,     // a quoted string, quotes included
  Symbol,     // any other single character: "," ";" "." and the like
  Comment,    // "{ }", "(* *)" or "//" up to the end of the line
  Directive,  // "{$ }" or "(*$ *)"
};

struct PascalToken {
  PascalTokenKind kind = PascalTokenKind::Blank;
  std::size_t offset = 0;  // where it starts in the source
  std::size_t length = 0;
};

// What the compiler reads as part of the program; comments, directives,
// blanks and line breaks are not.
bool IsSignificant(PascalTokenKind kind);

// Reads source text a token at a time. Every character belongs to exactly one
// token, so the tokens put together give the source back. A comment or a
// quoted string that is not closed stops the reader there with Failed() set,
// as the compiler would stop.
class PascalTokenizer {
 public:
  explicit PascalTokenizer(std::wstring_view source) : source_(source) {}

  // The next token; false at the end of the source or at a fault.
  bool Next(PascalToken& token);
  bool Failed() const { return failed_; }
  // Where reading stands: the offset just past the last token read.
  std::size_t Offset() const { return pos_; }

 private:
  std::size_t CommentEnd(std::size_t from, std::wstring_view close) const;

  std::wstring_view source_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

enum class ConditionalKind {
  None,    // any other directive
  Open,    // {$IF}, {$IFDEF}, {$IFNDEF}, {$IFOPT}
  Branch,  // {$ELSE}, {$ELSEIF}
  Close,   // {$ENDIF}, {$IFEND}
};

// How a directive's text steers conditional compilation.
ConditionalKind ConditionalOf(std::wstring_view directive);
// True for {$ELSE} alone: the branch taken when no earlier one was.
bool IsElseDirective(std::wstring_view directive);

}  // namespace qrl
