// A package source read with the compiler's tokens rather than line by line,
// so that comments, directives, conditional blocks and the lines the IDE
// writes survive a rewrite where they stood. The rewrite changes only the
// header, the preamble's lines and the entries it is told to move or replace;
// every other token is written back in its place, one clause line a line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/package_source.h"
#include "core/pascal_tokens.h"

namespace qrl {

struct PackageEntry {
  std::wstring name;  // the unit or package name, dotted parts joined by "."
  std::wstring file;  // the quoted file name after "in", unquoted; empty without one
  // The conditional branches around the entry, outermost first: the
  // directive that opened the block, followed by the one that opened the
  // branch when the entry is in a later branch ("{$IFDEF X} {$ELSE}").
  std::vector<std::wstring> conditions;

  bool operator==(const PackageEntry&) const = default;
};

struct PackageClause {
  bool present = false;
  // The keyword is the first thing on its line. A clause whose keyword is
  // not (an indented "requires") is not taken as one: it is left out when
  // the package is rewritten.
  bool atLineStart = false;
  std::vector<PackageEntry> entries;
};

struct PackageOutline {
  std::wstring name;
  PackageClause requiredPackages;
  PackageClause containedUnits;
};

// A line of the preamble and the directives written on it. A comment that
// goes on over further lines takes them with it, parted by CR LF.
struct PreambleLine {
  std::wstring text;
  std::vector<std::wstring> directives;
};

class PackageSourceText {
 public:
  enum Clause { kRequires, kContains };

  // Reads lines as the compiler reads a package: "package Name;", any
  // "requires" and "contains" clauses, each ended by ";", and "end.", with
  // comments and directives anywhere. Nothing when the text is not a
  // package: a comment or string left open, no header, no "end.", text that
  // is neither an entry nor a separator, a clause that never ends or goes on
  // after its ";", a clause given twice, conditional directives that do not
  // pair up (within the clause, for a block opened in one), or one inside
  // the header or "end.".
  static std::optional<PackageSourceText> Read(const TextLines& lines);

  PackageOutline Outline() const;

  // The preamble's lines (between the header and the first clause) when the
  // header reads exactly "package <name>;" in any letter case. Under another
  // header (another name, an extra blank) they are left out, but for the
  // conditional directives among them.
  std::vector<PreambleLine> Preamble(std::wstring_view name) const;

  // Moves entries to the end of the clause, written anew: `newEntries[i]` is
  // the new entry of `units[i]`, empty for a unit whose entries stay. An
  // entry moves when a unit of its name (any letter case) has a new entry,
  // and every new entry is written at the end, in order, even when the
  // clause had no entry of its unit. An entry with no separator of its own
  // beside it, only conditional directives, cannot leave without breaking a
  // branch: every entry of that name is rewritten where it stands instead,
  // and none of that name is added.
  void MoveEntriesToEnd(Clause clause, const std::vector<std::wstring>& units,
                        const std::vector<std::wstring>& newEntries);

  // The clause holds `entries` only; whatever was inside it goes.
  void ReplaceEntries(Clause clause, const std::vector<std::wstring>& entries);

  // The whole text: the lines before the header, "package <name>;", the
  // preamble as given, the clauses that have entries and "end.", with what
  // followed each clause and what followed "end." kept.
  TextLines Compose(std::wstring_view name, const std::vector<PreambleLine>& preamble) const;

 private:
  struct Piece {
    PascalTokenKind kind = PascalTokenKind::Blank;
    std::size_t offset = 0;
    std::size_t length = 0;
    ConditionalKind conditional = ConditionalKind::None;
    bool lineStart = false;  // nothing stands before it on its line
    bool removed = false;
    bool replaced = false;
    std::wstring replacement;
  };
  struct EntryRef {
    std::size_t first = 0;  // its first and last significant piece
    std::size_t last = 0;
    PackageEntry entry;
  };
  struct ClauseRef {
    bool present = false;
    bool atLineStart = false;
    bool replaced = false;    // its own entries and what stood among them are gone
    std::size_t keyword = 0;  // the clause runs from the keyword up to regionEnd
    std::size_t regionEnd = 0;
    std::size_t next = 0;  // what follows it, up to the next keyword or "end"
    std::vector<EntryRef> entries;
    std::vector<std::wstring> appended;  // written at its end
  };

  PackageSourceText() = default;
  bool FindRegion(ClauseRef& clause);
  std::wstring_view TextOf(const Piece& piece) const;
  std::size_t NextLive(const ClauseRef& clause, std::size_t at) const;
  std::size_t PrevLive(const ClauseRef& clause, std::size_t at) const;
  void GlueSeparators(ClauseRef& clause);
  bool RemoveEntry(const ClauseRef& clause, const EntryRef& entry);
  void ReplaceInPlace(const EntryRef& entry, const std::wstring& text);
  void RenderRange(std::size_t from, std::size_t to, const std::wstring& indent, TextLines& out,
                   const std::vector<std::wstring>& appended = {}) const;
  void ComposeClause(const ClauseRef& clause, std::wstring_view keyword, TextLines& out) const;

  std::wstring source_;
  std::vector<Piece> pieces_;
  std::vector<ClauseRef> clauses_;  // kRequires, kContains
  std::wstring name_;
  std::size_t headerStart_ = 0;  // the "package" word
  std::size_t headerEnd_ = 0;    // just past its ";"
  std::size_t bodyEnd_ = 0;      // the "end" word
  std::size_t epilogue_ = 0;     // offset just past "end."
};

// The outline of a package source, or nothing when it is not one.
std::optional<PackageOutline> ReadPackageOutline(const TextLines& lines);

}  // namespace qrl
