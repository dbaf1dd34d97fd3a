/*
 * Checks how Pascal source is cut into tokens and how conditional compiler directives are
 * classified. A shared helper runs the tokenizer to its stopping point and copies each token's
 * slice of the source, so the tests compare kinds and text instead of offsets. One test covers
 * input that reads to the end, another input that stops at an unclosed comment or string. The
 * directive test passes whole directive texts straight to the classifying functions, without the
 * tokenizer.
 */
#include "core/pascal_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrl {
namespace {

using Kind = PascalTokenKind;

struct Token {
  Kind kind;
  std::wstring text;
  // EXPECT_EQ on two token vectors needs this; both kind and text must match.
  bool operator==(const Token&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison shows the
// kind as its number followed by the text.
void PrintTo(const Token& t, std::ostream* os) {
  *os << static_cast<int>(t.kind) << ":" << testing::PrintToString(t.text);
}

// The tokens up to the end or the fault, and whether it was a fault.
std::vector<Token> Tokens(std::wstring_view source, bool* failed = nullptr) {
  PascalTokenizer tokenizer(source);
  std::vector<Token> tokens;
  PascalToken token;
  // Next returns false both at the end and at a fault, so only Failed can tell them apart
  // afterwards. Offsets count from the start of the whole source.
  while (tokenizer.Next(token))
    tokens.push_back({token.kind, std::wstring(source.substr(token.offset, token.length))});
  if (failed) *failed = tokenizer.Failed();
  return tokens;
}

TEST(PascalTokens, EveryCharacterBelongsToOneToken) {
  struct Case {
    std::wstring source;
    std::vector<Token> tokens;
  };
  // Blanks next to each other merge into one token, but line breaks and symbols do not: "\r\r\n\n"
  // gives "\r", "\r\n" and "\n", three tokens.
  const Case cases[] = {
      {L"package QRLLib70;",
       {{Kind::Word, L"package"}, {Kind::Blank, L" "}, {Kind::Word, L"QRLLib70"}, {Kind::Symbol, L";"}}},
      {L"XA in 'old\\xa.pas',\r\n",
       {{Kind::Word, L"XA"}, {Kind::Blank, L" "}, {Kind::Word, L"in"}, {Kind::Blank, L" "},
        {Kind::String, L"'old\\xa.pas'"}, {Kind::Symbol, L","}, {Kind::LineBreak, L"\r\n"}}},
      // Two quotes in a row stand for one inside a string.
      {L"'it''s'x", {{Kind::String, L"'it''s'"}, {Kind::Word, L"x"}}},
      {L"''", {{Kind::String, L"''"}}},
      {L"\r\r\n\n", {{Kind::LineBreak, L"\r"}, {Kind::LineBreak, L"\r\n"}, {Kind::LineBreak, L"\n"}}},
      // Control characters and byte-order marks are blanks.
      {L"\t\x01\uFEFF a", {{Kind::Blank, L"\t\x01\uFEFF "}, {Kind::Word, L"a"}}},
      {L"Vcl.Forms", {{Kind::Word, L"Vcl"}, {Kind::Symbol, L"."}, {Kind::Word, L"Forms"}}},
      {L"end.", {{Kind::Word, L"end"}, {Kind::Symbol, L"."}}},
      {L"Unit\u00e9_2", {{Kind::Word, L"Unit\u00e9_2"}}},
      // Comments: braces and (* *) may span lines and do not nest.
      {L"{a\r\nb (* c *)}d", {{Kind::Comment, L"{a\r\nb (* c *)}"}, {Kind::Word, L"d"}}},
      {L"(* { *)x", {{Kind::Comment, L"(* { *)"}, {Kind::Word, L"x"}}},
      {L"// to the end, {\r\nx", {{Kind::Comment, L"// to the end, {"}, {Kind::LineBreak, L"\r\n"}, {Kind::Word, L"x"}}},
      {L"{%File 'Jedi.inc'}", {{Kind::Comment, L"{%File 'Jedi.inc'}"}}},
      {L"{$IFDEF X}(*$ENDIF*)", {{Kind::Directive, L"{$IFDEF X}"}, {Kind::Directive, L"(*$ENDIF*)"}}},
      {L"( *)/", {{Kind::Symbol, L"("}, {Kind::Blank, L" "}, {Kind::Symbol, L"*"}, {Kind::Symbol, L")"},
                  {Kind::Symbol, L"/"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.source));
    // Starts at the wrong answer, so the check below passes only if the helper really stores a
    // result.
    bool failed = true;
    const auto tokens = Tokens(c.source, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(tokens, c.tokens);
    std::wstring joined;
    for (const auto& t : tokens) joined += t.text;
    // Joining the slices must rebuild the source, which exposes a gap or overlap even if the
    // expected list has the same mistake.
    EXPECT_EQ(joined, c.source);
  }
}

TEST(PascalTokens, UnclosedCommentOrStringStopsTheReader) {
  struct Case {
    std::wstring source;
    // Counts only tokens completed before the fault: "a {never closed" yields the word and the
    // blank, and the unclosed comment is not delivered.
    size_t tokensBefore;
  };
  const Case cases[] = {
      {L"a {never closed", 2},
      {L"a (* never *", 2},
      {L"(*)", 0},  // the "*" of "(*" does not close it
      {L"{$IFDEF X", 0},
      {L"'open", 0},
      {L"'ends on\r\nthe next line'", 0},  // a string ends on its own line
      {L"x 'a''", 2},  // the second quote stands for one; none closes it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.source));
    bool failed = false;
    EXPECT_EQ(Tokens(c.source, &failed).size(), c.tokensBefore);
    EXPECT_TRUE(failed);
  }
}

TEST(PascalTokens, ConditionalDirectives) {
  struct Case {
    std::wstring directive;
    ConditionalKind kind;
    // Needed beside the kind because $ELSE and $ELSEIF are both Branch, yet only $ELSE sets this.
    bool isElse;
  };
  // Letter case is ignored, and the directive name must match as a whole: "$IFDEFX" and "$I" are
  // None although they resemble $IFDEF and $IF.
  const Case cases[] = {
      {L"{$IFDEF DEBUG}", ConditionalKind::Open, false},
      {L"{$ifndef CPUX64}", ConditionalKind::Open, false},
      {L"{$IF CompilerVersion >= 22}", ConditionalKind::Open, false},
      {L"{$IFOPT R+}", ConditionalKind::Open, false},
      {L"(*$IFDEF X*)", ConditionalKind::Open, false},
      {L"{$ELSE}", ConditionalKind::Branch, true},
      {L"{$Else comment}", ConditionalKind::Branch, true},
      {L"{$ELSEIF Defined(X)}", ConditionalKind::Branch, false},
      {L"{$ENDIF}", ConditionalKind::Close, false},
      {L"{$IFEND}", ConditionalKind::Close, false},
      {L"{$I qrl.inc}", ConditionalKind::None, false},
      {L"{$INCLUDE qrl.inc}", ConditionalKind::None, false},
      {L"{$R *.res}", ConditionalKind::None, false},
      {L"{$IFDEFX}", ConditionalKind::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.directive));
    EXPECT_EQ(ConditionalOf(c.directive), c.kind);
    EXPECT_EQ(IsElseDirective(c.directive), c.isElse);
  }
}

}  // namespace
}  // namespace qrl
