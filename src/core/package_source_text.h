// A package source read with the compiler's tokens and edited in place. Every
// character of the source is kept in a token of its own (blanks and line
// breaks too), so a source that needs no change is written back exactly as
// it was read, and a change touches only the tokens it is about: an entry
// removed takes its own text, its separator and its own comments, entries
// added go at the end of their clause in the clause's own layout, and
// blank lines, comments, directives, spacing and letter case elsewhere stay
// as they stood.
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
  // The IDE's form comments: the brace or "(* *)" comments right after the
  // entry on its line, before its separator ("{Form1}", "{DM: TDataModule}").
  // The IDE reads them there as the unit's form; they belong to the entry.
  std::vector<std::wstring> forms;

  bool operator==(const PackageEntry&) const = default;
};

struct PackageClause {
  bool present = false;
  std::vector<PackageEntry> entries;
};

struct PackageOutline {
  std::wstring name;
  PackageClause requiredPackages;
  PackageClause containedUnits;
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

  // The header names `name`: its name is replaced unless it already reads
  // so in some letter case.
  void SetName(std::wstring_view name);

  // Whether a directive of the preamble (between the header and the first
  // clause) reads `directive`, in any letter case.
  bool PreambleHas(std::wstring_view directive) const;

  // Puts `lines` on lines of their own right below the preamble's line of
  // the directive `anchor` (any letter case), in the given order. Without
  // such a line, `anchor` is put first, as the preamble's first line, with
  // `lines` below it.
  void AddPreambleLines(std::wstring_view anchor, const std::vector<std::wstring>& lines);

  // The clause's entries of `units[i]` (any letter case) end up as one entry
  // `newEntries[i]` at the end of the clause, in the order of `units`; an
  // empty `newEntries[i]` leaves the entries of that unit where they stand.
  // Entries that already stand at the end in that order are only renamed
  // where needed; the others move, with their own comments. An entry with no
  // separator of its own beside it, only conditional directives, cannot
  // leave without breaking a branch: every entry of that name is rewritten
  // where it stands instead, and none of that name is added. Without the
  // clause, one is written before "end.".
  void MoveEntriesToEnd(Clause clause, const std::vector<std::wstring>& units,
                        const std::vector<std::wstring>& newEntries);

  // The clause holds `entries` only, in that order: the first entry of each
  // of their units stays (renamed where needed) or moves to its place, every
  // other entry goes with its own comments. Comments and directives that do
  // not belong to an entry stay. A clause left with no entry goes entirely.
  void SetEntries(Clause clause, const std::vector<std::wstring>& entries);

  // The text as it stands now. A byte-order mark among the blanks is left
  // out: it has no place in an ANSI file.
  TextLines Lines() const;

 private:
  struct Piece {
    PascalTokenKind kind = PascalTokenKind::Blank;
    std::wstring text;
    ConditionalKind conditional = ConditionalKind::None;
    std::size_t line = 0;  // the line it starts on
    bool removed = false;
    std::wstring before, after;  // text put in before and after it
  };
  struct EntryRef {
    std::size_t first = 0;   // its first and last significant piece
    std::size_t last = 0;
    std::size_t ownEnd = 0;  // its last form comment, or `last`
    int depth = 0;           // conditional blocks around it opened inside the clause
    PackageEntry entry;
  };
  // How the clause lays out its entries: on lines of their own, each with
  // its separator after it ("A,\n  B;"), or one after another as the gap
  // between two of them shows (", " or "\n  , ").
  struct Layout {
    bool ownLines = true;
    std::wstring indent = L"  ";
    std::wstring beforeSeparator;  // the blanks between an entry and its ","
    std::wstring gap;              // what stands between two entries, when not ownLines
  };
  struct ClauseRef {
    bool present = false;
    std::size_t keyword = 0;
    std::size_t next = 0;  // the next keyword: "requires", "contains" or "end"
    std::vector<EntryRef> entries;
    Layout layout;
  };
  // An entry written at the end of a clause, with the comments it carries
  // from where it stood.
  struct NewEntry {
    std::wstring text;
    std::wstring forms;                  // its form comments, with the blanks before them
    std::vector<std::wstring> trailing;  // comments that stood after its separator
  };

  PackageSourceText() = default;
  bool Validate(const ClauseRef& clause) const;
  Layout LayoutOf(const ClauseRef& clause) const;
  bool Live(std::size_t at) const;
  bool IsSymbol(std::size_t at, std::wstring_view symbol) const;
  std::size_t NextLive(const ClauseRef& clause, std::size_t at) const;
  std::size_t PrevLive(const ClauseRef& clause, std::size_t at) const;
  std::size_t LineStart(std::size_t at) const;
  std::size_t LineEnd(std::size_t at) const;
  int DepthAt(const ClauseRef& clause, std::size_t at) const;
  std::size_t PreambleEnd() const;
  std::optional<NewEntry> RemoveEntry(const ClauseRef& clause, const EntryRef& entry, bool takeTrailing,
                                      bool appendFollows);
  void ReplaceInPlace(const EntryRef& entry, const std::wstring& text);
  void CleanLines(const ClauseRef& clause);
  void InsertAtLineEnd(std::size_t anchor, const std::wstring& text, bool endsInLineComment,
                       bool passSeparators = false);
  void InsertLines(std::size_t anchor, const std::vector<NewEntry>& entries, bool lastWithSemicolon,
                   const Layout& layout);
  void Append(const ClauseRef& clause, const std::vector<NewEntry>& entries);
  void InsertClause(std::wstring_view keyword, const std::vector<NewEntry>& entries);
  void DeleteClause(const ClauseRef& clause);

  std::vector<Piece> pieces_;
  std::vector<ClauseRef> clauses_;  // kRequires, kContains
  std::wstring name_;
  std::size_t nameFirst_ = 0;  // the header's name, from its first to its last piece
  std::size_t nameLast_ = 0;
  std::size_t headerEnd_ = 0;  // just past the header's ";"
  std::size_t bodyEnd_ = 0;    // the "end" word
};

// The outline of a package source, or nothing when it is not one.
std::optional<PackageOutline> ReadPackageOutline(const TextLines& lines);

}  // namespace qrl
