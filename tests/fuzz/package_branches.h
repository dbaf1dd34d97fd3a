// Whether package source text is a package the compiler accepts in every
// branch of its conditional blocks: "package Name;", then at most one
// "requires" and one "contains" clause in that order, each one or more
// entries parted by "," and ended by ";", then "end.". Each block is taken
// through each of its branches, or through none when it has no {$ELSE},
// independently of the others, so a source that holds only because two
// blocks test the same symbol counts as not holding. Used as the oracle of
// the package-source rewrite: what held before it must hold after it.
#pragma once

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "core/pascal_tokens.h"
#include "core/text_functions.h"

namespace qrl::oracle {

inline bool HoldsInEveryBranch(std::wstring_view source) {
  // A state is where the reader stands, times 4, plus which clauses it has
  // passed (1 requires, 2 contains).
  enum At { kPackage, kName, kNameEnd, kNameDot, kBody, kItem, kEntry, kEntryDot, kIn, kFile, kEndDot, kDone };
  using States = std::set<int>;
  const auto isName = [](PascalTokenKind kind, std::wstring_view text) {
    return kind == PascalTokenKind::Word && !TextEquals(text, L"requires") &&
           !TextEquals(text, L"contains") && !TextEquals(text, L"end") && !TextEquals(text, L"in");
  };
  // The state after a token, or -1 where the compiler would stop.
  const auto step = [&](int state, PascalTokenKind kind, std::wstring_view text) -> int {
    const int at = state / 4, seen = state % 4;
    const auto to = [seen](int next, int more = 0) { return next * 4 + (seen | more); };
    switch (at) {
      case kPackage: return kind == PascalTokenKind::Word && TextEquals(text, L"package") ? to(kName) : -1;
      case kName:
      case kNameDot: return isName(kind, text) ? to(kNameEnd) : -1;
      case kNameEnd: return text == L"." ? to(kNameDot) : text == L";" ? to(kBody) : -1;
      case kBody:
        if (kind != PascalTokenKind::Word) return -1;
        if (TextEquals(text, L"requires")) return seen == 0 ? to(kItem, 1) : -1;
        if (TextEquals(text, L"contains")) return (seen & 2) == 0 ? to(kItem, 2) : -1;
        return TextEquals(text, L"end") ? to(kEndDot) : -1;
      case kItem: return isName(kind, text) ? to(kEntry) : -1;
      case kEntry:
        if (text == L".") return to(kEntryDot);
        if (kind == PascalTokenKind::Word && TextEquals(text, L"in")) return to(kIn);
        [[fallthrough]];
      case kFile: return text == L"," ? to(kItem) : text == L";" ? to(kBody) : -1;
      case kEntryDot: return isName(kind, text) ? to(kEntry) : -1;
      case kIn: return kind == PascalTokenKind::String ? to(kFile) : -1;
      case kEndDot: return text == L"." ? to(kDone) : -1;
      default: return state;  // nothing after "end." is read
    }
  };

  struct Block {
    States before, taken;
    bool hasElse = false;
  };
  std::vector<Block> blocks;
  States states{kPackage * 4};
  PascalTokenizer tokenizer(source);
  PascalToken token;
  while (tokenizer.Next(token)) {
    const std::wstring_view text = source.substr(token.offset, token.length);
    if (token.kind == PascalTokenKind::Directive) {
      const ConditionalKind kind = ConditionalOf(text);
      if (kind == ConditionalKind::Open) {
        blocks.push_back({states, {}, false});
      } else if (kind != ConditionalKind::None) {
        if (blocks.empty()) return false;
        Block& block = blocks.back();
        block.taken.insert(states.begin(), states.end());
        if (kind == ConditionalKind::Branch) {
          block.hasElse = block.hasElse || IsElseDirective(text);
          states = block.before;
        } else {
          if (!block.hasElse) block.taken.insert(block.before.begin(), block.before.end());
          states = block.taken;
          blocks.pop_back();
        }
      }
      continue;
    }
    if (!IsSignificant(token.kind)) continue;
    States next;
    for (int state : states) {
      const int after = step(state, token.kind, text);
      if (after < 0) return false;
      next.insert(after);
    }
    states = next;
    if (blocks.empty() && std::all_of(states.begin(), states.end(), [](int s) { return s / 4 == kDone; }))
      return true;
  }
  return false;
}

}  // namespace qrl::oracle
