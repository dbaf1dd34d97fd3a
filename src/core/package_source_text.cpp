#include "core/package_source_text.h"

#include <algorithm>

#include "core/ordinal_case.h"
#include "core/text_functions.h"

namespace qrl {
namespace {

using Kind = PascalTokenKind;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr wchar_t kByteOrderMark = 0xFEFF;

bool IsKeyword(std::wstring_view word) {
  return EqualsOrdinalNoCase(word, L"requires") || EqualsOrdinalNoCase(word, L"contains") ||
         EqualsOrdinalNoCase(word, L"end");
}

std::wstring Unquote(std::wstring_view quoted) {
  std::wstring text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    text += quoted[i];
    if (quoted[i] == L'\'') ++i;  // '' stands for one quote
  }
  return text;
}

std::wstring WithoutByteOrderMarks(std::wstring_view text) {
  std::wstring out;
  for (wchar_t c : text)
    if (c != kByteOrderMark) out += c;
  return out;
}

bool IsLineComment(std::wstring_view text) {
  const std::wstring trimmed = TrimLeftText(text);
  return trimmed.size() >= 2 && trimmed[0] == L'/' && trimmed[1] == L'/';
}

// The unit a new entry names: the text before " in '", or all of it.
std::wstring UnitOf(const std::wstring& entry) {
  const std::size_t in = entry.find(L" in '");
  return in == std::wstring::npos ? entry : entry.substr(0, in);
}

}  // namespace

std::optional<PackageSourceText> PackageSourceText::Read(const TextLines& lines) {
  PackageSourceText p;
  std::wstring source;
  for (const auto& line : lines) {
    source += line;
    source += L'\n';
  }
  p.clauses_.resize(2);

  struct Frame {
    std::wstring open, branch;
  };
  std::vector<Frame> frames;
  const auto conditions = [&frames] {
    std::vector<std::wstring> list;
    for (const auto& f : frames) list.push_back(f.branch.empty() ? f.open : f.open + L" " + f.branch);
    return list;
  };

  enum class State { Header, Name, NameEnd, NameDot, Preamble, Item, EntryName, EntryDot, EntryIn, EntryFile, EndDot, Done };
  State state = State::Header;
  ClauseRef* clause = nullptr;
  std::size_t base = 0;  // the blocks open at the clause's keyword
  EntryRef entry;
  const auto startEntry = [&](std::size_t at, std::wstring_view word) {
    entry = EntryRef{};
    entry.first = entry.last = entry.ownEnd = at;
    entry.depth = static_cast<int>(frames.size() - base);
    entry.entry = PackageEntry{std::wstring(word), {}, conditions(), {}};
    state = State::EntryName;
  };
  const auto closeEntry = [&] { clause->entries.push_back(entry); };

  PascalTokenizer tokenizer(source);
  PascalToken token;
  std::size_t line = 0;
  bool ended = false;  // a clause's ";" was the last thing read
  while (state != State::Done && tokenizer.Next(token)) {
    const std::size_t at = p.pieces_.size();
    Piece& piece = p.pieces_.emplace_back();
    piece.kind = token.kind;
    piece.text = source.substr(token.offset, token.length);
    piece.line = line;
    if (token.kind == Kind::LineBreak) ++line;
    const std::wstring text = piece.text;

    if (token.kind == Kind::Directive) {
      piece.conditional = ConditionalOf(text);
      // No block may start or end inside the header or "end.".
      if (piece.conditional != ConditionalKind::None &&
          (state == State::Name || state == State::NameEnd || state == State::NameDot ||
           state == State::EndDot))
        return std::nullopt;
      if (piece.conditional == ConditionalKind::Open) frames.push_back({text, {}});
      if (piece.conditional != ConditionalKind::None && piece.conditional != ConditionalKind::Open &&
          frames.empty())
        return std::nullopt;
      if (piece.conditional == ConditionalKind::Branch) frames.back().branch = text;
      if (piece.conditional == ConditionalKind::Close) frames.pop_back();
      if (piece.conditional != ConditionalKind::None) ended = false;
      continue;
    }
    if (!IsSignificant(token.kind)) continue;

    const bool word = token.kind == Kind::Word;
    const bool separator = text == L"," || text == L";";
    const bool keyword = word && IsKeyword(text);
    const bool name = word && !keyword && !EqualsOrdinalNoCase(text, L"in");
    // After a clause's ";" only another branch may go on with it.
    if (ended && !keyword) return std::nullopt;
    ended = clause && text == L";";
    if (keyword && (state == State::Preamble || state == State::Item ||
                    state == State::EntryName || state == State::EntryFile)) {
      if (state == State::EntryName || state == State::EntryFile) closeEntry();
      if (clause) clause->next = at;
      if (EqualsOrdinalNoCase(text, L"end")) {
        if (!frames.empty()) return std::nullopt;
        p.bodyEnd_ = at;
        state = State::EndDot;
        continue;
      }
      clause = &p.clauses_[EqualsOrdinalNoCase(text, L"requires") ? kRequires : kContains];
      if (clause->present) return std::nullopt;
      clause->present = true;
      clause->keyword = at;
      base = frames.size();
      state = State::Item;
      continue;
    }

    switch (state) {
      case State::Header:
        if (!word || !EqualsOrdinalNoCase(text, L"package")) return std::nullopt;
        state = State::Name;
        break;
      case State::Name:
      case State::NameDot:
        if (!name) return std::nullopt;
        if (state == State::Name) p.nameFirst_ = at;
        p.nameLast_ = at;
        p.name_ += text;
        state = State::NameEnd;
        break;
      case State::NameEnd:
        if (text == L".") {
          p.name_ += text;
          state = State::NameDot;
        } else if (text == L";") {
          p.headerEnd_ = at + 1;
          state = State::Preamble;
        } else {
          return std::nullopt;
        }
        break;
      case State::Preamble:
        // A stray separator after a directive line is the file's own: kept.
        if (!separator) return std::nullopt;
        break;
      case State::Item:
        if (name) startEntry(at, text);
        else if (!separator) return std::nullopt;
        break;
      case State::EntryName:
      case State::EntryFile:
        if (state == State::EntryName && text == L".") {
          entry.entry.name += text;
          state = State::EntryDot;
        } else if (state == State::EntryName && word && EqualsOrdinalNoCase(text, L"in")) {
          state = State::EntryIn;
        } else if (separator) {
          closeEntry();
          state = State::Item;
        } else if (name) {
          closeEntry();
          startEntry(at, text);
        } else {
          return std::nullopt;
        }
        break;
      case State::EntryDot:
        if (!name) return std::nullopt;
        entry.entry.name += text;
        entry.last = entry.ownEnd = at;
        state = State::EntryName;
        break;
      case State::EntryIn:
        if (token.kind != Kind::String) return std::nullopt;
        entry.entry.file = Unquote(text);
        entry.last = entry.ownEnd = at;
        state = State::EntryFile;
        break;
      case State::EndDot:
        if (text != L".") return std::nullopt;
        state = State::Done;
        break;
      case State::Done:
        break;
    }
  }
  if (state != State::Done || !frames.empty()) return std::nullopt;
  // The compiler reads nothing after "end."; what stands there is kept as it is.
  if (tokenizer.Offset() < source.size()) {
    Piece& rest = p.pieces_.emplace_back();
    rest.kind = Kind::Comment;
    rest.text = source.substr(tokenizer.Offset());
    rest.line = line;
  }

  for (auto& c : p.clauses_) {
    if (!c.present) continue;
    if (!p.Validate(c)) return std::nullopt;
    // The brace comments right after an entry on its line are its own: the
    // IDE's form comment.
    for (auto& e : c.entries) {
      for (std::size_t i = e.last + 1; i < p.pieces_.size(); ++i) {
        const Piece& piece = p.pieces_[i];
        if (piece.kind == Kind::Blank) continue;
        if (piece.kind != Kind::Comment || IsLineComment(piece.text)) break;
        e.ownEnd = i;
        e.entry.forms.push_back(piece.text);
      }
    }
    c.layout = p.LayoutOf(c);
  }
  return p;
}

bool PackageSourceText::Validate(const ClauseRef& c) const {
  if (c.entries.empty()) return true;
  std::size_t lastSemicolon = c.keyword;
  for (std::size_t i = c.keyword + 1; i < c.next; ++i) {
    if (!IsSignificant(pieces_[i].kind)) continue;
    lastSemicolon = pieces_[i].text == L";" ? i : c.keyword;  // something after the last ";"
  }
  if (lastSemicolon == c.keyword) return false;  // the clause never ends

  // The conditional blocks opened in the clause close in it.
  int depth = 0;
  for (std::size_t i = c.keyword + 1; i < c.next && (i <= lastSemicolon || depth > 0); ++i) {
    switch (pieces_[i].conditional) {
      case ConditionalKind::Open: ++depth; break;
      case ConditionalKind::Branch:
        if (depth == 0) return false;
        break;
      case ConditionalKind::Close:
        if (depth-- == 0) return false;
        break;
      case ConditionalKind::None: break;
    }
  }
  return depth == 0;
}

PackageSourceText::Layout PackageSourceText::LayoutOf(const ClauseRef& c) const {
  Layout layout;
  const auto blanksBefore = [&](std::size_t at, std::wstring* blanks) {
    for (std::size_t i = LineStart(at); i < at; ++i) {
      if (pieces_[i].kind != Kind::Blank) return false;
      if (blanks) *blanks += WithoutByteOrderMarks(pieces_[i].text);
    }
    return true;
  };
  const auto textOf = [&](std::size_t from, std::size_t to, std::wstring& text) {
    for (std::size_t i = from; i < to; ++i) {
      if (pieces_[i].kind != Kind::Blank) return false;
      text += WithoutByteOrderMarks(pieces_[i].text);
    }
    return true;
  };
  // The indentation of the last entry that starts its line.
  bool startsLine = false;
  for (const auto& e : c.entries) {
    std::wstring indent;
    if (!blanksBefore(e.first, &indent)) continue;
    layout.indent = indent;
    startsLine = true;
  }
  // How the last two entries parted by a comma alone are written.
  bool found = false;
  for (std::size_t k = 0; k + 1 < c.entries.size(); ++k) {
    const EntryRef& a = c.entries[k];
    const EntryRef& b = c.entries[k + 1];
    std::size_t comma = 0;
    int significant = 0;
    for (std::size_t i = a.ownEnd + 1; i < b.first; ++i)
      if (IsSignificant(pieces_[i].kind)) comma = i, ++significant;
    if (significant != 1 || pieces_[comma].text != L",") continue;
    const auto line = [&](std::size_t i) { return pieces_[i].line; };
    std::wstring before, after, indent;
    if (line(comma) == line(b.first) && line(comma) != line(a.ownEnd) && blanksBefore(comma, &indent)) {
      // ", B" at the start of its line.
      layout.ownLines = false;
      layout.gap = L"\n" + indent + L"," + (textOf(comma + 1, b.first, after) ? after : L" ");
      found = true;
    } else if (line(comma) == line(a.ownEnd) && line(comma) != line(b.first) && blanksBefore(b.first, &indent)) {
      // "A," at the end of its line, "B" on a line of its own.
      layout.ownLines = true;
      layout.beforeSeparator = textOf(a.ownEnd + 1, comma, before) ? before : L"";
      layout.indent = indent;
      found = true;
    } else if (line(a.ownEnd) == line(b.first) && textOf(a.ownEnd + 1, comma, before) &&
               textOf(comma + 1, b.first, after)) {
      // "A, B" on one line.
      layout.ownLines = false;
      layout.gap = before + L"," + after;
      found = true;
    }
  }
  if (!found && !c.entries.empty() && !startsLine) {
    layout.ownLines = false;
    layout.gap = L", ";
  }
  return layout;
}

// A piece that the compiler reads or that steers conditional compilation.
bool PackageSourceText::Live(std::size_t at) const {
  const Piece& piece = pieces_[at];
  return !piece.removed && (IsSignificant(piece.kind) || piece.conditional != ConditionalKind::None);
}

bool PackageSourceText::IsSymbol(std::size_t at, std::wstring_view symbol) const {
  return at < pieces_.size() && !pieces_[at].removed && pieces_[at].kind == Kind::Symbol &&
         pieces_[at].text == symbol;
}

std::size_t PackageSourceText::NextLive(const ClauseRef& c, std::size_t at) const {
  for (std::size_t i = at + 1; i < c.next; ++i)
    if (Live(i)) return i;
  return c.next;
}

std::size_t PackageSourceText::PrevLive(const ClauseRef& c, std::size_t at) const {
  for (std::size_t i = at; i-- > c.keyword + 1;)
    if (Live(i)) return i;
  return c.keyword;
}

std::size_t PackageSourceText::LineStart(std::size_t at) const {
  while (at > 0 && pieces_[at - 1].kind != Kind::LineBreak) --at;
  return at;
}

// The line break that ends the line of `at`, or the number of pieces.
std::size_t PackageSourceText::LineEnd(std::size_t at) const {
  while (at < pieces_.size() && pieces_[at].kind != Kind::LineBreak) ++at;
  return at;
}

int PackageSourceText::DepthAt(const ClauseRef& c, std::size_t at) const {
  int depth = 0;
  for (std::size_t i = c.keyword + 1; i < at; ++i) {
    if (pieces_[i].conditional == ConditionalKind::Open) ++depth;
    if (pieces_[i].conditional == ConditionalKind::Close) --depth;
  }
  return depth;
}

std::size_t PackageSourceText::PreambleEnd() const {
  std::size_t end = bodyEnd_;
  for (const auto& c : clauses_)
    if (c.present) end = std::min(end, c.keyword);
  return end;
}

// Takes the entry out with one separator beside it, never one beyond a
// conditional directive (that one belongs to other branches too), so that
// what was read before it is read after it in every branch; only when
// entries are appended after it may it take the ";" that ends the clause in
// its branch. Its form
// comments go with it, and so do the comments after it when it stood alone
// on its line and `takeTrailing` is set. Nothing when it has no separator of
// its own.
std::optional<PackageSourceText::NewEntry> PackageSourceText::RemoveEntry(const ClauseRef& c,
                                                                          const EntryRef& e,
                                                                          bool takeTrailing,
                                                                          bool appendFollows) {
  const std::size_t after = NextLive(c, e.last);
  const std::size_t before = PrevLive(c, e.first);
  const auto line = [&](std::size_t i) { return pieces_[i].line; };
  const bool commaBefore = IsSymbol(before, L",");
  enum class How { kNone, kCommaAfter, kCommaBefore, kSemicolonUp, kAlone } how = How::kNone;
  if (IsSymbol(after, L",")) {
    // ", X" written at the start of its line takes its own comma.
    how = commaBefore && line(before) == line(e.first) && line(after) != line(e.ownEnd)
              ? How::kCommaBefore
              : How::kCommaAfter;
  } else if (IsSymbol(after, L";")) {
    // The last entry: the ";" on its line moves up to the entry before it.
    if (commaBefore)
      how = line(after) == line(e.ownEnd) && line(before) != line(e.first) ? How::kSemicolonUp
                                                                           : How::kCommaBefore;
    else if (before == c.keyword)
      how = How::kAlone;
    else if (appendFollows)
      // Its ";" ends the clause in its branch: the entries appended after
      // the block end it again, in every branch.
      how = How::kAlone;
  } else if (commaBefore) {
    how = How::kCommaBefore;
  }
  if (how == How::kNone) return std::nullopt;

  NewEntry carried;
  for (std::size_t i = e.first; i <= e.last; ++i)
    if (pieces_[i].kind == Kind::Blank || IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
  for (std::size_t i = e.last + 1; i <= e.ownEnd; ++i) {
    carried.forms += pieces_[i].text;
    pieces_[i].removed = true;
  }
  std::size_t lastRemoved = e.ownEnd;
  switch (how) {
    case How::kCommaAfter:
    case How::kAlone:
      pieces_[after].removed = true;
      lastRemoved = after;
      break;
    case How::kCommaBefore: pieces_[before].removed = true; break;
    case How::kSemicolonUp:
      pieces_[before].text = L";";
      pieces_[after].removed = true;
      lastRemoved = after;
      break;
    case How::kNone: break;
  }
  if (!takeTrailing) return carried;

  std::vector<std::size_t> comments;
  bool alone = true;
  std::size_t end = lastRemoved + 1;
  for (; end < pieces_.size() && pieces_[end].kind != Kind::LineBreak && alone; ++end) {
    const Piece& piece = pieces_[end];
    if (piece.removed || piece.kind == Kind::Blank) continue;
    if (piece.kind == Kind::Comment) comments.push_back(end);
    else alone = false;
  }
  for (std::size_t i = LineStart(e.first); i < end && alone; ++i) {
    const Piece& piece = pieces_[i];
    alone = piece.removed || piece.kind == Kind::Blank || piece.kind == Kind::LineBreak ||
            std::find(comments.begin(), comments.end(), i) != comments.end();
  }
  if (!alone) return carried;
  std::size_t from = lastRemoved + 1;
  for (std::size_t at : comments) {
    std::wstring text;
    for (std::size_t i = from; i <= at; ++i) {
      if (pieces_[i].removed) continue;
      text += pieces_[i].text;
      pieces_[i].removed = true;
    }
    carried.trailing.push_back(std::move(text));
    from = at + 1;
  }
  return carried;
}

// The entry's text becomes `text`, where its first word stood; comments and
// directives inside it stay. An entry written over several lines brings its
// form comments along, so that they still stand right after it.
void PackageSourceText::ReplaceInPlace(const EntryRef& e, const std::wstring& text) {
  std::wstring current;
  bool lines = false;
  for (std::size_t i = e.first; i <= e.last; ++i) {
    if (!pieces_[i].removed) current += pieces_[i].text;
    lines = lines || pieces_[i].kind == Kind::LineBreak;
  }
  if (current == text) return;
  for (std::size_t i = e.first; i <= e.last; ++i)
    if (pieces_[i].kind == Kind::Blank || IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
  pieces_[e.first].removed = false;
  pieces_[e.first].text = text;
  if (!lines) return;
  for (std::size_t i = e.last + 1; i <= e.ownEnd; ++i) {
    pieces_[e.first].text += pieces_[i].text;
    pieces_[i].removed = true;
  }
}

// On the clause's lines: a line that had something taken out of it and
// holds nothing more goes whole, with its line break. On a line that keeps
// something, the blanks that stood between what went and what stays go with
// it: the indentation and the blanks before what went stay, unless nothing
// follows them.
void PackageSourceText::CleanLines(const ClauseRef& c) {
  const auto stays = [&](const Piece& piece) {
    return (!piece.removed && piece.kind != Kind::Blank) || !piece.before.empty() || !piece.after.empty();
  };
  for (std::size_t start = LineStart(c.keyword); start < pieces_.size() && start <= c.next;) {
    const std::size_t end = LineEnd(start);
    bool touched = false, kept = false;
    for (std::size_t i = start; i < end; ++i) {
      if (pieces_[i].kind != Kind::Blank && pieces_[i].removed) touched = true;
      if (stays(pieces_[i])) kept = true;
    }
    if (end < pieces_.size() && !pieces_[end].before.empty()) kept = true;
    if (touched && !kept) {
      for (std::size_t i = start; i <= end && i < pieces_.size(); ++i) pieces_[i].removed = true;
    } else if (touched) {
      for (std::size_t i = start; i < end;) {
        const std::size_t from = i;
        while (i < end && !stays(pieces_[i])) ++i;
        // [from, i) lies between two things that stay (or the line's ends).
        std::size_t firstRemoved = i;
        for (std::size_t k = from; k < i; ++k)
          if (pieces_[k].kind != Kind::Blank && pieces_[k].removed) {
            firstRemoved = k;
            break;
          }
        if (firstRemoved < i)
          for (std::size_t k = from; k < i; ++k)
            if (pieces_[k].kind == Kind::Blank && (k > firstRemoved || i == end)) pieces_[k].removed = true;
        ++i;
      }
    }
    start = end + 1;
  }
}

// Puts `text` at the end of the line of `anchor`, after the comments and
// other directives on it; when the compiler reads something more on that
// line, or a conditional directive stands there, right after `anchor`.
// `passSeparators`: a "," or ";" on the line does not count as read.
void PackageSourceText::InsertAtLineEnd(std::size_t anchor, const std::wstring& text,
                                        bool endsInLineComment, bool passSeparators) {
  std::size_t i = anchor + 1;
  for (; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    if (piece.removed || piece.kind == Kind::Blank || piece.kind == Kind::Comment ||
        (piece.kind == Kind::Directive && piece.conditional == ConditionalKind::None) ||
        (passSeparators && (IsSymbol(i, L",") || IsSymbol(i, L";"))))
      continue;
    break;
  }
  if (i < pieces_.size() && pieces_[i].kind == Kind::LineBreak) {
    pieces_[i].before += text;
  } else {
    pieces_[anchor].after += text;
    if (endsInLineComment) pieces_[anchor].after += L"\n";
  }
}

// The entries on lines of their own below the line of `anchor`, each with
// its separator, the last with ";" when `lastWithSemicolon`.
void PackageSourceText::InsertLines(std::size_t anchor, const std::vector<NewEntry>& entries,
                                    bool lastWithSemicolon, const Layout& layout) {
  std::wstring text;
  bool lineComment = false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const NewEntry& e = entries[k];
    text += L"\n" + layout.indent + e.text + e.forms;
    if (k + 1 < entries.size()) text += layout.beforeSeparator + L",";
    else if (lastWithSemicolon) text += layout.beforeSeparator + L";";
    lineComment = false;
    for (const auto& comment : e.trailing) {
      text += lineComment ? L"\n" + layout.indent + TrimLeftText(comment) : comment;
      lineComment = IsLineComment(comment);
    }
  }
  InsertAtLineEnd(anchor, text, lineComment);
}

void PackageSourceText::Append(const ClauseRef& c, const std::vector<NewEntry>& entries) {
  if (entries.empty()) return;
  const Layout& layout = c.layout;
  const EntryRef* last = nullptr;
  for (const auto& e : c.entries)
    if (!pieces_[e.first].removed) last = &e;
  std::vector<std::size_t> semicolons;
  std::size_t lastSignificant = c.keyword;
  for (std::size_t i = c.keyword + 1; i < c.next; ++i) {
    if (!Live(i) || !IsSignificant(pieces_[i].kind)) continue;
    lastSignificant = i;
    if (IsSymbol(i, L";")) semicolons.push_back(i);
  }

  if (!last) {
    // No entry left: stray separators go, the entries follow the keyword.
    for (std::size_t i = c.keyword + 1; i < c.next; ++i)
      if (Live(i) && IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
    InsertLines(c.keyword, entries, true, layout);
    return;
  }

  if (semicolons.size() == 1 && semicolons[0] == lastSignificant && DepthAt(c, lastSignificant) == 0) {
    // One ";" ends the clause in every branch: the new entries go before it,
    // after the last entry, or after the block that holds it.
    const std::size_t semicolon = semicolons[0];
    std::size_t anchor = last->ownEnd;
    for (std::size_t i = semicolon; i-- > last->ownEnd + 1;)
      if (!pieces_[i].removed && pieces_[i].conditional != ConditionalKind::None) {
        anchor = i;
        break;
      }
    if (!layout.ownLines) {
      std::wstring text;
      bool lineComment = false;
      for (const auto& e : entries) {
        if (lineComment) text += L"\n" + layout.indent;
        text += layout.gap + e.text + e.forms;
        lineComment = false;
        for (const auto& comment : e.trailing) {
          text += lineComment ? L"\n" + layout.indent + TrimLeftText(comment) : comment;
          lineComment = IsLineComment(comment);
        }
      }
      if (lineComment) {
        std::size_t i = anchor + 1;
        while (i < pieces_.size() && (pieces_[i].removed || pieces_[i].kind == Kind::Blank)) ++i;
        if (i >= pieces_.size() || pieces_[i].kind != Kind::LineBreak) text += L"\n" + layout.indent;
      }
      pieces_[anchor].after += text;
      return;
    }
    if (pieces_[semicolon].line == pieces_[anchor].line) {
      pieces_[semicolon].text = L",";
      InsertLines(semicolon, entries, true, layout);
    } else {
      // The ";" stands on a line of its own and stays there.
      pieces_[anchor].after += layout.beforeSeparator + L",";
      InsertLines(anchor, entries, false, layout);
    }
    return;
  }

  // The clause ends in several branches: each goes on, and the new entries
  // end it in all, after the block.
  for (std::size_t s : semicolons) pieces_[s].text = L",";
  std::size_t anchor = lastSignificant;
  int depth = DepthAt(c, lastSignificant);
  for (std::size_t i = lastSignificant + 1; i < c.next && depth > 0; ++i) {
    if (pieces_[i].conditional == ConditionalKind::Open) ++depth;
    if (pieces_[i].conditional == ConditionalKind::Close && --depth == 0) anchor = i;
  }
  // After the last entry's form comment, never between them.
  if (anchor == last->last) anchor = last->ownEnd;
  if (!IsSymbol(lastSignificant, L",")) pieces_[anchor].after += L",";
  InsertLines(anchor, entries, true, layout);
}

// A clause written before the keyword at `next`, laid out as the IDE does:
// an empty line, the keyword, the entries, an empty line.
void PackageSourceText::InsertClause(std::wstring_view keyword, const std::vector<NewEntry>& entries) {
  std::size_t next = bodyEnd_;
  if (keyword == L"requires" && clauses_[kContains].present) next = clauses_[kContains].keyword;
  std::wstring text = std::wstring(keyword) + L"\n";
  for (std::size_t k = 0; k < entries.size(); ++k)
    text += L"  " + entries[k].text + entries[k].forms + (k + 1 < entries.size() ? L",\n" : L";\n");
  text += L"\n";
  const std::size_t start = LineStart(next);
  bool atLineStart = true;
  for (std::size_t i = start; i < next; ++i)
    if (!pieces_[i].removed && pieces_[i].kind != Kind::Blank) atLineStart = false;
  if (!atLineStart) {
    pieces_[next].before += L"\n\n" + text;
    return;
  }
  bool blankBefore = false;
  if (start > 0) {
    blankBefore = pieces_[start - 1].before.empty();
    for (std::size_t i = LineStart(start - 1); i < start - 1; ++i)
      if (!pieces_[i].removed && pieces_[i].kind != Kind::Blank) blankBefore = false;
  }
  pieces_[start].before += (blankBefore ? L"" : L"\n") + text;
}

void PackageSourceText::DeleteClause(const ClauseRef& c) {
  pieces_[c.keyword].removed = true;
  for (std::size_t i = c.keyword + 1; i < c.next; ++i)
    if (Live(i) && IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
  CleanLines(c);
  // An empty line before the clause and one after it now meet: one stays.
  const auto blank = [&](std::size_t start) {
    const std::size_t end = LineEnd(start);
    if (end >= pieces_.size() || pieces_[end].removed || !pieces_[end].before.empty()) return false;
    for (std::size_t i = start; i < end; ++i)
      if (!pieces_[i].removed && pieces_[i].kind != Kind::Blank) return false;
    return true;
  };
  const std::size_t start = LineStart(c.keyword);
  const std::size_t end = LineEnd(c.keyword);
  if (start == 0 || end >= pieces_.size() || !pieces_[end].removed) return;
  std::size_t following = end + 1;
  while (following < pieces_.size() && LineEnd(following) < pieces_.size() &&
         pieces_[LineEnd(following)].removed)
    following = LineEnd(following) + 1;
  const std::size_t previous = LineStart(start - 1);
  if (following >= pieces_.size() || !blank(previous) || !blank(following)) return;
  for (std::size_t i = previous; i < start; ++i) pieces_[i].removed = true;
}

void PackageSourceText::SetName(std::wstring_view name) {
  if (EqualsOrdinalNoCase(name_, name)) return;
  for (std::size_t i = nameFirst_; i <= nameLast_; ++i)
    if (pieces_[i].kind == Kind::Blank || IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
  pieces_[nameFirst_].removed = false;
  pieces_[nameFirst_].text = name;
  name_ = name;
}

bool PackageSourceText::PreambleHas(std::wstring_view directive) const {
  const std::size_t end = PreambleEnd();
  for (std::size_t i = headerEnd_; i < end; ++i)
    if (pieces_[i].kind == Kind::Directive && EqualsOrdinalNoCase(pieces_[i].text, directive)) return true;
  return false;
}

void PackageSourceText::AddPreambleLines(std::wstring_view anchor, const std::vector<std::wstring>& lines) {
  const std::size_t end = PreambleEnd();
  for (std::size_t at = headerEnd_; at < end; ++at) {
    if (pieces_[at].kind != Kind::Directive || !EqualsOrdinalNoCase(pieces_[at].text, anchor)) continue;
    // Indented as the anchor's line is.
    std::wstring indent;
    for (std::size_t i = LineStart(at); i < at; ++i) {
      if (pieces_[i].kind != Kind::Blank) {
        indent.clear();
        break;
      }
      indent += WithoutByteOrderMarks(pieces_[i].text);
    }
    std::wstring text;
    for (const auto& line : lines) text += L"\n" + indent + line;
    // A stray separator after it stays on its line.
    InsertAtLineEnd(at, text, false, true);
    return;
  }
  // Without it: first in the preamble, before its first line that is not
  // empty (or the line of the first clause).
  std::wstring text = std::wstring(anchor) + L"\n";
  for (const auto& line : lines) text += line + L"\n";
  for (std::size_t i = headerEnd_; i < end; ++i) {
    if (pieces_[i].kind != Kind::LineBreak) continue;
    const std::size_t start = i + 1;
    const std::size_t lineEnd = LineEnd(start);
    const bool clauseLine = lineEnd >= end;
    bool empty = !clauseLine;
    for (std::size_t k = start; k < lineEnd && empty; ++k) empty = pieces_[k].kind == Kind::Blank;
    if (empty) continue;
    // Before the first clause itself, an empty line parts them.
    pieces_[start].before = text + (clauseLine ? L"\n" : L"") + pieces_[start].before;
    return;
  }
  // The header's line goes on with the first clause.
  pieces_[headerEnd_ - 1].after += L"\n" + text;
}

void PackageSourceText::MoveEntriesToEnd(Clause which, const std::vector<std::wstring>& units,
                                         const std::vector<std::wstring>& newEntries) {
  const auto moves = [&](std::size_t i) { return i < newEntries.size() && !newEntries[i].empty(); };
  const ClauseRef& c = clauses_[which];
  if (!c.present) {
    std::vector<NewEntry> added;
    for (std::size_t i = 0; i < units.size(); ++i)
      if (moves(i)) added.push_back({newEntries[i], {}, {}});
    if (!added.empty()) InsertClause(which == kRequires ? L"requires" : L"contains", added);
    return;
  }
  const std::size_t none = units.size();
  // The unit whose new entry replaces the entry, or none when it stays.
  const auto ownerOf = [&](const EntryRef& e) {
    for (std::size_t i = 0; i < units.size(); ++i)
      if (moves(i) && EqualsOrdinalNoCase(e.entry.name, units[i])) return i;
    return none;
  };
  const std::size_t count = c.entries.size();
  const std::vector<Piece> asRead = pieces_;
  std::vector<bool> inPlace(units.size());
  const auto stayAll = [&](std::size_t unit) {
    for (std::size_t i = 0; i < units.size(); ++i)
      if (EqualsOrdinalNoCase(units[i], units[unit])) inPlace[i] = true;
  };
  for (;;) {
    pieces_ = asRead;
    bool failed = false;
    std::vector<std::size_t> order;  // the units whose new entries end the clause
    for (std::size_t i = 0; i < units.size(); ++i)
      if (moves(i) && !inPlace[i]) order.push_back(i);
    // The entries at the end that already stand as the first new ones stay,
    // unless another entry of their name leaves: what it carries needs a new
    // entry of that name to go with.
    std::size_t tail = count;
    while (tail > 0) {
      const EntryRef& e = c.entries[tail - 1];
      const std::size_t unit = ownerOf(e);
      if (unit == none || inPlace[unit] || e.depth != 0) break;
      --tail;
    }
    std::size_t matched = 0;
    while (tail + matched < count && matched < order.size() &&
           EqualsOrdinalNoCase(c.entries[tail + matched].entry.name, units[order[matched]]))
      ++matched;
    for (std::size_t m = 0; m < matched;) {
      bool alsoLeaves = false;
      for (std::size_t k = 0; k < count; ++k) {
        if (k >= tail && k < tail + matched) continue;
        const std::size_t unit = ownerOf(c.entries[k]);
        alsoLeaves = alsoLeaves || (unit != none && !inPlace[unit] &&
                                    EqualsOrdinalNoCase(c.entries[k].entry.name, c.entries[tail + m].entry.name));
      }
      if (!alsoLeaves) {
        ++m;
        continue;
      }
      // It leaves, and so do those after it: look at the ones before again.
      matched = m;
      m = 0;
    }

    std::vector<NewEntry> added;
    for (std::size_t m = matched; m < order.size(); ++m) added.push_back({newEntries[order[m]], {}, {}});
    // Each entry that leaves gives its comments to a new entry of its name,
    // one to one in order; one more than those gives its form comments to
    // the last of them and leaves the others where they stand.
    std::vector<bool> paired(added.size());
    for (std::size_t k = 0; k < count && !failed; ++k) {
      const EntryRef& e = c.entries[k];
      const std::size_t unit = ownerOf(e);
      if (unit == none || inPlace[unit] || (k >= tail && k < tail + matched)) continue;
      std::size_t target = added.size(), lastOfName = added.size();
      for (std::size_t m = 0; m < added.size(); ++m) {
        if (!EqualsOrdinalNoCase(units[order[matched + m]], e.entry.name)) continue;
        lastOfName = m;
        if (!paired[m] && target == added.size()) target = m;
      }
      const bool own = target < added.size();
      const auto removed = RemoveEntry(c, e, own, true);
      if (!removed) {
        stayAll(unit);
        failed = true;
        break;
      }
      const std::size_t to = own ? target : lastOfName;
      if (to == added.size()) continue;
      if (own) paired[to] = true;
      added[to].forms += removed->forms;
      added[to].trailing.insert(added[to].trailing.end(), removed->trailing.begin(), removed->trailing.end());
    }
    if (failed) continue;

    for (const auto& e : c.entries) {
      const std::size_t unit = ownerOf(e);
      if (unit != none && inPlace[unit]) ReplaceInPlace(e, newEntries[unit]);
    }
    for (std::size_t m = 0; m < matched; ++m) ReplaceInPlace(c.entries[tail + m], newEntries[order[m]]);
    CleanLines(c);
    Append(c, added);
    return;
  }
}

void PackageSourceText::SetEntries(Clause which, const std::vector<std::wstring>& entries) {
  const ClauseRef& c = clauses_[which];
  if (!c.present) {
    std::vector<NewEntry> added;
    for (const auto& entry : entries) added.push_back({entry, {}, {}});
    if (!added.empty()) InsertClause(which == kRequires ? L"requires" : L"contains", added);
    return;
  }
  if (c.entries.empty() && entries.empty()) return;
  const std::size_t count = c.entries.size();
  // The entry that stands for each new one: the first of its unit.
  std::vector<std::size_t> newOf(count, kNone);
  for (std::size_t j = 0; j < entries.size(); ++j)
    for (std::size_t k = 0; k < count; ++k)
      if (newOf[k] == kNone && EqualsOrdinalNoCase(c.entries[k].entry.name, UnitOf(entries[j]))) {
        newOf[k] = j;
        break;
      }
  // Those that already stand first, in order, stay.
  std::size_t matched = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (newOf[k] == kNone) continue;
    if (newOf[k] != matched || c.entries[k].depth != 0) break;
    ++matched;
  }

  const std::vector<Piece> asRead = pieces_;
  std::vector<NewEntry> added;
  for (std::size_t j = matched; j < entries.size(); ++j) added.push_back({entries[j], {}, {}});
  bool failed = false;
  for (std::size_t k = 0; k < count && !failed; ++k) {
    const std::size_t j = newOf[k];
    if (j != kNone && j < matched) continue;
    // An entry that goes takes its comments with it; one that moves gives
    // them to its new place.
    const auto removed = RemoveEntry(c, c.entries[k], true, !added.empty());
    if (!removed) failed = true;
    else if (j != kNone) {
      added[j - matched].forms += removed->forms;
      added[j - matched].trailing = removed->trailing;
    }
  }
  if (!failed) {
    for (std::size_t k = 0; k < count; ++k)
      if (newOf[k] != kNone && newOf[k] < matched) ReplaceInPlace(c.entries[k], entries[newOf[k]]);
  } else {
    // An entry without a separator of its own: the clause is written anew.
    // Every entry and separator goes; the comments and directives that stood
    // among them stay.
    pieces_ = asRead;
    added.clear();
    for (const auto& entry : entries) added.push_back({entry, {}, {}});
    for (std::size_t k = 0; k < count; ++k) {
      const EntryRef& e = c.entries[k];
      for (std::size_t i = e.last + 1; i <= e.ownEnd; ++i) {
        if (newOf[k] != kNone) added[newOf[k]].forms += pieces_[i].text;
        pieces_[i].removed = true;
      }
    }
    for (std::size_t i = c.keyword + 1; i < c.next; ++i)
      if (IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
  }
  CleanLines(c);
  if (entries.empty()) DeleteClause(c);
  else Append(c, added);
}

TextLines PackageSourceText::Lines() const {
  // Two names, or two quoted strings, that meet where what stood between
  // them went must not run into one.
  const auto wordChar = [](wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           (static_cast<unsigned>(c) >= 0x80 && c != kByteOrderMark);
  };
  std::wstring text;
  const auto add = [&](const std::wstring& part) {
    if (part.empty()) return;
    if (!text.empty() && ((wordChar(text.back()) && wordChar(part.front())) ||
                          (text.back() == L'\'' && part.front() == L'\'')))
      text += L' ';
    text += part;
  };
  for (const auto& piece : pieces_) {
    add(piece.before);
    if (!piece.removed) add(piece.kind == Kind::Blank ? WithoutByteOrderMarks(piece.text) : piece.text);
    add(piece.after);
  }
  return SplitLines(text);
}

PackageOutline PackageSourceText::Outline() const {
  PackageOutline outline;
  outline.name = name_;
  const auto fill = [](const ClauseRef& from, PackageClause& to) {
    to.present = from.present;
    for (const auto& e : from.entries) to.entries.push_back(e.entry);
  };
  fill(clauses_[kRequires], outline.requiredPackages);
  fill(clauses_[kContains], outline.containedUnits);
  return outline;
}

std::optional<PackageOutline> ReadPackageOutline(const TextLines& lines) {
  const auto source = PackageSourceText::Read(lines);
  if (!source) return std::nullopt;
  return source->Outline();
}

}  // namespace qrl
