// The form-file text, as pure text: the lexer and the parser of the syntax
// below, which hand every object and every property to a handler in the
// order of the file. What the names mean (classes, properties, values of the
// right kind, handlers) is the form reader's business (ui/form_reader.h).
//
//   object FrmMain: TFrmMain
//     Caption = 'Instala'#231#227'o'     strings in single quotes, '' for a quote,
//     ClientWidth = 580                   #nnn for a character code, + joins parts
//     Font.Name = 'Tahoma'                dotted names reach nested settings
//     Anchors = [akLeft, akTop]           sets in brackets
//     Lines.Strings = ('one' 'two')       string lists in parentheses
//     OnCreate = FormCreate               identifiers: handlers, booleans, enumerations
//     object BtnOk: TButton               child objects, nested like the controls
//       Left = -8                         integers, also $hex
//     end                                 // a comment runs to the end of the line
//   end
//
// Blanks are the ASCII ones, the other Unicode spaces and the byte-order
// mark; a name starts with a letter or "_" (any character from U+0080 on that
// is no blank counts as a letter) and goes on with those, digits and dots.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qrl {

// A fault of a form file, with the line it is on (counted from 1).
class FormTextError : public std::runtime_error {
 public:
  FormTextError(int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

// A property value as written.
struct FormTextValue {
  enum class Kind { Integer, String, Ident, Set, List };

  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::wstring text;                // String, Ident
  std::vector<std::wstring> items;  // Set, List

  bool operator==(const FormTextValue&) const = default;
};

// Receives what the parser reads, in the order of the file. An exception it
// throws ends the parse and reaches the caller.
class FormTextHandler {
 public:
  virtual ~FormTextHandler() = default;
  // "object Name: Class": the outermost object at depth 0, each nested one
  // one deeper, between its enclosing object's BeginObject and EndObject.
  virtual void BeginObject(const std::wstring& name, const std::wstring& className, int line, int depth) = 0;
  // "Name = value", for the object begun last and not yet ended.
  virtual void Property(const std::wstring& name, const FormTextValue& value, int line) = 0;
  // The object's "end".
  virtual void EndObject() = 0;
};

// Reads the whole text: one outermost object and nothing after its end.
// Throws FormTextError at the first fault.
void ParseFormText(std::wstring_view text, FormTextHandler& handler);

}  // namespace qrl
