#include "core/package_source_text.h"

#include <algorithm>

#include "core/text_functions.h"

namespace qrl {
namespace {

using Kind = PascalTokenKind;

bool IsKeyword(std::wstring_view word) {
  return TextEquals(word, L"requires") || TextEquals(word, L"contains") ||
         TextEquals(word, L"end");
}

std::wstring Unquote(std::wstring_view quoted) {
  std::wstring text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    text += quoted[i];
    if (quoted[i] == L'\'') ++i;  // '' stands for one quote
  }
  return text;
}

// Gathers output lines from pieces of source. A line that starts outside a
// comment is trimmed and indented; one that starts inside a comment spread
// over several lines is the comment's own text and stays as it is. Blanks
// inside a comment or directive are its text and never trimmed; blank lines
// outside them are left out.
class LineWriter {
 public:
  // `directives`, when given, gets the directives written on each line, and
  // `continued` whether a line goes on with a comment of the line before.
  LineWriter(std::wstring_view indent, TextLines& out,
             std::vector<std::vector<std::wstring>>* directives = nullptr,
             std::vector<bool>* continued = nullptr)
      : indent_(indent), out_(out), directives_(directives), continued_(continued) {}

  void Add(std::wstring_view text, Kind kind) {
    // Two names or two strings that met when what stood between them was
    // removed must not run into one.
    const bool joins = (kind == Kind::Word || kind == Kind::String) && kind == lastKind_;
    lastKind_ = kind;
    if (joins) line_ += L' ';
    if (kind == Kind::LineBreak) return Break();
    if (kind == Kind::Blank) {
      // A stray byte-order mark has no place in an ANSI file.
      for (wchar_t c : text)
        if (c != 0xFEFF) line_ += c;
      return;
    }
    if (kind == Kind::Directive) directivesOnLine_.emplace_back(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != L'\r' && text[i] != L'\n') continue;
      line_ += text.substr(start, i - start);
      kept_ = line_.size();
      Break();
      verbatim_ = true;
      if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
      start = i + 1;
    }
    line_ += text.substr(start);
    kept_ = line_.size();
  }

  void Break() {
    const std::size_t end = std::max(kept_, TrimRightText(line_).size());
    if (verbatim_) {
      Push(line_.substr(0, end));
    } else {
      const std::wstring trimmed = TrimLeftText(std::wstring_view(line_).substr(0, end));
      if (!trimmed.empty()) Push(indent_ + trimmed);
    }
    line_.clear();
    directivesOnLine_.clear();
    verbatim_ = false;
    kept_ = 0;
    lastKind_ = Kind::LineBreak;
  }

  void Finish() {
    if (verbatim_ || !line_.empty()) Break();
  }

 private:
  void Push(std::wstring line) {
    out_.push_back(std::move(line));
    if (directives_) directives_->push_back(directivesOnLine_);
    if (continued_) continued_->push_back(verbatim_);
  }

  std::wstring indent_;
  TextLines& out_;
  std::vector<std::vector<std::wstring>>* directives_;
  std::vector<bool>* continued_;
  std::vector<std::wstring> directivesOnLine_;
  std::wstring line_;
  Kind lastKind_ = Kind::LineBreak;
  std::size_t kept_ = 0;  // the line up to here is a token's text, kept whole
  bool verbatim_ = false;
};

}  // namespace

std::wstring_view PackageSourceText::TextOf(const Piece& piece) const {
  if (piece.replaced) return piece.replacement;
  return std::wstring_view(source_).substr(piece.offset, piece.length);
}

std::optional<PackageSourceText> PackageSourceText::Read(const TextLines& lines) {
  PackageSourceText p;
  for (const auto& line : lines) {
    p.source_ += line;
    p.source_ += L'\n';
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
  EntryRef entry;
  const auto startEntry = [&](std::size_t at, std::wstring_view word) {
    entry = EntryRef{at, at, PackageEntry{std::wstring(word), {}, conditions()}};
    state = State::EntryName;
  };
  const auto closeEntry = [&] { clause->entries.push_back(entry); };

  PascalTokenizer tokenizer(p.source_);
  PascalToken token;
  bool lineStart = true;
  bool ended = false;  // a clause's ";" was the last thing read
  while (state != State::Done && tokenizer.Next(token)) {
    const std::size_t at = p.pieces_.size();
    Piece& piece = p.pieces_.emplace_back();
    piece.kind = token.kind;
    piece.offset = token.offset;
    piece.length = token.length;
    piece.lineStart = lineStart;
    lineStart = token.kind == Kind::LineBreak;
    const std::wstring_view text = p.TextOf(piece);

    if (token.kind == Kind::Directive) {
      piece.conditional = ConditionalOf(text);
      // The header and "end." are written anew, so no block may start or
      // end inside them.
      if (piece.conditional != ConditionalKind::None &&
          (state == State::Name || state == State::NameEnd || state == State::NameDot ||
           state == State::EndDot))
        return std::nullopt;
      if (piece.conditional == ConditionalKind::Open) frames.push_back({std::wstring(text), {}});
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
    const bool name = word && !keyword && !TextEquals(text, L"in");
    // After a clause's ";" only another branch may go on with it.
    if (ended && !keyword) return std::nullopt;
    ended = clause && text == L";";
    if (keyword && (state == State::Preamble || state == State::Item ||
                    state == State::EntryName || state == State::EntryFile)) {
      if (state == State::EntryName || state == State::EntryFile) closeEntry();
      if (clause) clause->next = at;
      if (TextEquals(text, L"end")) {
        if (!frames.empty()) return std::nullopt;
        p.bodyEnd_ = at;
        state = State::EndDot;
        continue;
      }
      clause = &p.clauses_[TextEquals(text, L"requires") ? kRequires : kContains];
      if (clause->present) return std::nullopt;
      clause->present = true;
      clause->keyword = at;
      clause->atLineStart = piece.lineStart;
      state = State::Item;
      continue;
    }

    switch (state) {
      case State::Header:
        if (!word || !TextEquals(text, L"package")) return std::nullopt;
        p.headerStart_ = at;
        state = State::Name;
        break;
      case State::Name:
      case State::NameDot:
        if (!name) return std::nullopt;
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
        // A separator after a directive line is dropped, as it always was.
        if (!separator) return std::nullopt;
        piece.removed = true;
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
        } else if (state == State::EntryName && word && TextEquals(text, L"in")) {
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
        entry.last = at;
        state = State::EntryName;
        break;
      case State::EntryIn:
        if (token.kind != Kind::String) return std::nullopt;
        entry.entry.file = Unquote(text);
        entry.last = at;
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
  p.epilogue_ = tokenizer.Offset();

  for (auto& c : p.clauses_) {
    if (!c.present) continue;
    p.GlueSeparators(c);
    if (!p.FindRegion(c)) return std::nullopt;
  }
  return p;
}

bool PackageSourceText::FindRegion(ClauseRef& c) {
  const auto isSeparator = [&](std::size_t i) {
    const std::wstring_view text = TextOf(pieces_[i]);
    return pieces_[i].kind == Kind::Symbol && (text == L"," || text == L";");
  };
  if (c.entries.empty()) {
    // Nothing but separators: the clause is empty, and left out.
    for (std::size_t i = c.keyword + 1; i < c.next; ++i)
      if (isSeparator(i)) pieces_[i].removed = true;
    c.regionEnd = c.keyword + 1;
    return true;
  }
  std::size_t lastSemicolon = c.keyword;
  for (std::size_t i = c.keyword + 1; i < c.next; ++i) {
    if (!IsSignificant(pieces_[i].kind)) continue;
    if (TextOf(pieces_[i]) != L";") lastSemicolon = c.keyword;  // something after the last ";"
    else lastSemicolon = i;
  }
  if (lastSemicolon == c.keyword) return false;  // the clause never ends

  // The conditional blocks opened in the clause close in it: the end moves
  // past the closing directives of a block that holds the last ";".
  int depth = 0;
  std::size_t i = c.keyword + 1;
  for (; i < c.next && (i <= lastSemicolon || depth > 0); ++i) {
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
  if (depth > 0) return false;
  // What stands on the same line after the clause's end belongs to it.
  while (i < c.next && (pieces_[i].kind == Kind::Blank || pieces_[i].kind == Kind::Comment ||
                        (pieces_[i].kind == Kind::Directive &&
                         pieces_[i].conditional == ConditionalKind::None)))
    ++i;
  c.regionEnd = i;
  return true;
}

void PackageSourceText::GlueSeparators(ClauseRef& c) {
  // A separator written on the next line or after a comment is put right
  // behind its entry, so that every entry line carries its own separator.
  for (std::size_t n = 0; n < c.entries.size(); ++n) {
    const EntryRef& e = c.entries[n];
    if (pieces_[e.first].removed) continue;
    std::size_t k = e.last + 1;
    while (k < c.next && (pieces_[k].removed || pieces_[k].kind == Kind::Blank ||
                          pieces_[k].kind == Kind::LineBreak || pieces_[k].kind == Kind::Comment))
      ++k;
    if (k >= c.next || k == e.last + 1 || pieces_[k].kind != Kind::Symbol) continue;
    const std::wstring_view text = TextOf(pieces_[k]);
    if (text != L"," && text != L";") continue;
    std::rotate(pieces_.begin() + e.last + 1, pieces_.begin() + k, pieces_.begin() + k + 1);
    // Only removed entries can stand among the pieces that moved up by one.
    for (auto& other : c.entries) {
      if (other.first > e.last && other.first < k) ++other.first;
      if (other.last > e.last && other.last < k) ++other.last;
    }
    const std::size_t after = e.last + 2;
    if (after + 1 < pieces_.size() && pieces_[after].kind == Kind::Blank &&
        pieces_[after + 1].kind == Kind::Blank)
      pieces_[after].removed = true;
  }
}

// The next piece of the clause that is read or steers conditional
// compilation; comments, other directives, blanks and removed pieces are
// passed over.
std::size_t PackageSourceText::NextLive(const ClauseRef& c, std::size_t at) const {
  for (std::size_t i = at + 1; i < c.regionEnd; ++i) {
    const Piece& piece = pieces_[i];
    if (!piece.removed && (IsSignificant(piece.kind) || piece.conditional != ConditionalKind::None))
      return i;
  }
  return c.regionEnd;
}

std::size_t PackageSourceText::PrevLive(const ClauseRef& c, std::size_t at) const {
  for (std::size_t i = at; i-- > c.keyword + 1;) {
    const Piece& piece = pieces_[i];
    if (!piece.removed && (IsSignificant(piece.kind) || piece.conditional != ConditionalKind::None))
      return i;
  }
  return c.keyword;
}

bool PackageSourceText::RemoveEntry(const ClauseRef& c, const EntryRef& e) {
  const auto isSeparator = [&](std::size_t i, bool commaOnly) {
    if (i <= c.keyword || i >= c.regionEnd || pieces_[i].kind != Kind::Symbol) return false;
    const std::wstring_view text = TextOf(pieces_[i]);
    return text == L"," || (!commaOnly && text == L";");
  };
  const auto removeBlanks = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (pieces_[i].kind == Kind::Blank || IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
  };
  // Its separator is the one after it ("X," or the last "X;") or else the
  // comma before it (", X" inside a conditional block), never one beyond a
  // conditional directive: that one belongs to other branches too.
  const std::size_t after = NextLive(c, e.last);
  if (isSeparator(after, false)) {
    removeBlanks(e.first, after + 1);
    if (after + 1 < c.regionEnd && pieces_[after + 1].kind == Kind::Blank) pieces_[after + 1].removed = true;
    return true;
  }
  const std::size_t before = PrevLive(c, e.first);
  if (isSeparator(before, true)) {
    if (pieces_[before - 1].kind == Kind::Blank) pieces_[before - 1].removed = true;
    removeBlanks(before, e.last + 1);
    return true;
  }
  return false;
}

void PackageSourceText::ReplaceInPlace(const EntryRef& e, const std::wstring& text) {
  for (std::size_t i = e.first; i <= e.last; ++i)
    if (pieces_[i].kind == Kind::Blank || IsSignificant(pieces_[i].kind)) pieces_[i].removed = true;
  pieces_[e.first].removed = false;
  pieces_[e.first].replaced = true;
  pieces_[e.first].replacement = text;
}

void PackageSourceText::MoveEntriesToEnd(Clause which, const std::vector<std::wstring>& units,
                                         const std::vector<std::wstring>& newEntries) {
  ClauseRef& c = clauses_[which];
  const auto moves = [&](std::size_t unit) { return unit < newEntries.size() && !newEntries[unit].empty(); };
  // The unit that takes the entry to the end, or units.size() when it stays.
  const auto unitOf = [&](const EntryRef& e) -> std::size_t {
    for (std::size_t i = 0; i < units.size(); ++i)
      if (moves(i) && TextEquals(e.entry.name, units[i])) return i;
    return units.size();
  };

  std::vector<bool> inPlace(units.size());
  if (c.present && c.atLineStart && !c.replaced) {
    // Entries leave one by one; when one cannot, its unit stays in place and
    // the others are tried again from the source as read.
    const std::vector<Piece> asRead = pieces_;
    for (bool retry = true; retry;) {
      retry = false;
      for (const auto& e : c.entries) {
        const std::size_t unit = unitOf(e);
        if (unit == units.size() || inPlace[unit] || RemoveEntry(c, e)) continue;
        for (std::size_t i = 0; i < units.size(); ++i)
          if (TextEquals(units[i], units[unit])) inPlace[i] = true;
        pieces_ = asRead;
        retry = true;
        break;
      }
    }
    for (const auto& e : c.entries) {
      const std::size_t unit = unitOf(e);
      if (unit < units.size() && inPlace[unit]) ReplaceInPlace(e, newEntries[unit]);
    }
    // An entry that stood before a removed one may now meet its separator
    // on the next line.
    GlueSeparators(c);
  }
  for (std::size_t i = 0; i < units.size() && i < newEntries.size(); ++i)
    if (!newEntries[i].empty() && !inPlace[i]) c.appended.push_back(newEntries[i]);
  if (c.appended.empty() || !c.present || !c.atLineStart || c.replaced) return;

  // Every ";" that ended the clause in some branch now goes before the new
  // entries, written after all that was in the clause, and the last of them
  // ends it in all.
  for (std::size_t i = c.keyword + 1; i < c.regionEnd; ++i) {
    Piece& piece = pieces_[i];
    if (!piece.removed && piece.kind == Kind::Symbol && TextOf(piece) == L";") {
      piece.replaced = true;
      piece.replacement = L",";
    }
  }
}

void PackageSourceText::ReplaceEntries(Clause which, const std::vector<std::wstring>& entries) {
  clauses_[which].replaced = true;
  clauses_[which].appended = entries;
}

std::vector<PreambleLine> PackageSourceText::Preamble(std::wstring_view name) const {
  std::size_t end = bodyEnd_;
  for (const auto& c : clauses_)
    if (c.present) end = std::min(end, c.keyword);

  const Piece& last = pieces_[headerEnd_ - 1];
  const std::size_t from = pieces_[headerStart_].offset;
  const std::wstring_view header =
      std::wstring_view(source_).substr(from, last.offset + last.length - from);
  // Under another header the preamble goes, all but its conditional
  // directives: the blocks they open may close further on.
  const bool matches = TextEquals(header, L"package " + std::wstring(name) + L";");

  TextLines lines;
  std::vector<std::vector<std::wstring>> directives;
  std::vector<bool> continued;
  LineWriter writer(L"", lines, &directives, &continued);
  for (std::size_t i = headerEnd_; i < end; ++i) {
    const Piece& piece = pieces_[i];
    if (piece.removed) continue;
    if (matches || piece.kind == Kind::LineBreak || piece.conditional != ConditionalKind::None)
      writer.Add(TextOf(piece), piece.kind);
  }
  writer.Finish();
  // A comment over several lines stays one line of the preamble: nothing is
  // ever put inside it.
  std::vector<PreambleLine> preamble;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!continued[i] || preamble.empty()) {
      preamble.push_back({std::move(lines[i]), std::move(directives[i])});
      continue;
    }
    preamble.back().text += L"\r\n" + lines[i];
    for (auto& d : directives[i]) preamble.back().directives.push_back(std::move(d));
  }
  return preamble;
}

void PackageSourceText::RenderRange(std::size_t from, std::size_t to, const std::wstring& indent,
                                    TextLines& out, const std::vector<std::wstring>& appended) const {
  LineWriter writer(indent, out);
  for (std::size_t i = from; i < to; ++i)
    if (!pieces_[i].removed) writer.Add(TextOf(pieces_[i]), pieces_[i].kind);
  for (std::size_t k = 0; k < appended.size(); ++k) {
    writer.Break();
    writer.Add(appended[k] + (k + 1 < appended.size() ? L"," : L";"), Kind::Word);
  }
  writer.Finish();
}

void PackageSourceText::ComposeClause(const ClauseRef& c, std::wstring_view keyword,
                                      TextLines& out) const {
  const bool kept = c.present && c.atLineStart && !c.replaced;
  bool hasEntries = !c.appended.empty();
  if (kept) {
    for (const auto& e : c.entries) hasEntries = hasEntries || !pieces_[e.first].removed;
  }
  if (hasEntries) {
    out.emplace_back();
    out.emplace_back(keyword);
    if (kept) RenderRange(c.keyword + 1, c.regionEnd, L"  ", out, c.appended);
    else RenderRange(0, 0, L"  ", out, c.appended);
  }
  // What followed the clause (the IDE's "{%File ...}" lines, say), at once:
  // read again it may be the preamble's, whose empty lines are not kept.
  if (c.present) RenderRange(c.regionEnd, c.next, L"", out);
}

TextLines PackageSourceText::Compose(std::wstring_view name,
                                     const std::vector<PreambleLine>& preamble) const {
  TextLines out;
  RenderRange(0, headerStart_, L"", out);
  out.push_back(L"package " + std::wstring(name) + L";");
  out.emplace_back();
  for (const auto& line : preamble)
    for (auto& part : SplitLines(line.text)) out.push_back(std::move(part));
  ComposeClause(clauses_[kRequires], L"requires", out);
  ComposeClause(clauses_[kContains], L"contains", out);
  out.emplace_back();
  out.emplace_back(L"end.");
  // The compiler reads nothing after "end."; what stands there is kept.
  for (const auto& line : SplitLines(std::wstring_view(source_).substr(epilogue_))) {
    std::wstring text = TrimRightText(line);
    if (!text.empty()) out.push_back(std::move(text));
  }
  return out;
}

PackageOutline PackageSourceText::Outline() const {
  PackageOutline outline;
  outline.name = name_;
  const auto fill = [&](const ClauseRef& from, PackageClause& to) {
    to.present = from.present;
    to.atLineStart = from.atLineStart;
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
