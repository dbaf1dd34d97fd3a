// The form-file text read as pure text: values of every kind, nesting, line
// numbers, blanks and comments, and the faults with the line they are on.
// (The errors of the text itself were tested with the Windows form reader
// before the parser came here; ErrorsNameTheLine keeps their cases.)
#include "core/form_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/encoding.h"

namespace qrl {
namespace {

std::string Narrow(const std::wstring& w) { return TextToUtf8(w); }

// The prefix or brackets show the kind as well as the content, so the number 580 (I:580) cannot
// pass for a string (S:580) or a name (N:580).
std::string Show(const FormTextValue& v) {
  std::string out;
  switch (v.kind) {
    case FormTextValue::Kind::Integer: return "I:" + std::to_string(v.integer);
    case FormTextValue::Kind::String: return "S:" + Narrow(v.text);
    case FormTextValue::Kind::Ident: return "N:" + Narrow(v.text);
    case FormTextValue::Kind::Set:
      for (const auto& item : v.items) out += (out.empty() ? "" : ",") + Narrow(item);
      return "[" + out + "]";
    case FormTextValue::Kind::List:
      for (const auto& item : v.items) out += (out.empty() ? "" : "|") + Narrow(item);
      return "(" + out + ")";
  }
  // Reached only for a kind outside the five above, each of which returns.
  return "?";
}

// What the parser reports, as one line of text: "{Name:Class@line/depth",
// "Prop=value@line", "}".
class Trace : public FormTextHandler {
 public:
  void BeginObject(const std::wstring& name, const std::wstring& cls, int line, int depth) override {
    Add("{" + Narrow(name) + ":" + Narrow(cls) + "@" + std::to_string(line) + "/" + std::to_string(depth));
  }
  void Property(const std::wstring& name, const FormTextValue& value, int line) override {
    Add(Narrow(name) + "=" + Show(value) + "@" + std::to_string(line));
    // Kept whole, so a test of a single value can show it without picking the trace apart.
    last = value;
  }
  void EndObject() override { Add("}"); }

  std::string text;
  FormTextValue last;

 private:
  void Add(const std::string& part) { text += (text.empty() ? "" : " ") + part; }
};

std::string TraceOf(std::wstring_view text) {
  Trace t;
  ParseFormText(text, t);
  return t.text;
}

// Quoted pieces and # codes that touch form one string, a doubled quote stands for one quote, and
// + carries the string over a line break or comment. A minus sign also applies to hexadecimal, so
// -$10 is -16. Strings side by side in parentheses stay separate items.
TEST(FormText, ValuesOfEveryKind) {
  const struct {
    const wchar_t* written;
    const char* read;
  } cases[] = {
      {L"'Instala'#231#227'o ''QRL'''", "S:Instala\xC3\xA7\xC3\xA3o 'QRL'"},
      {L"'Bem-vindo ' +\n    'ao assistente'", "S:Bem-vindo ao assistente"},
      {L"'a' + // comment\n #66+#67", "S:aBC"},
      {L"#13#10", "S:\r\n"},
      {L"''", "S:"},
      {L"'C:\\QRL'", "S:C:\\QRL"},
      {L"580", "I:580"},
      {L"-8", "I:-8"},
      {L"$00E6E2DB", "I:15131355"},
      {L"$ff", "I:255"},
      {L"-$10", "I:-16"},
      {L"9223372036854775807", "I:9223372036854775807"},
      {L"-9223372036854775807", "I:-9223372036854775807"},
      {L"clBtnFace", "N:clBtnFace"},
      {L"Form1.Edit_2", "N:Form1.Edit_2"},
      {L"\u00c7ontrole", "N:\xC3\x87ontrole"},
      {L"[akLeft, akTop,akRight]", "[akLeft,akTop,akRight]"},
      {L"[]", "[]"},
      {L"('one' 'two'\n   'three')", "(one|two|three)"},
      {L"()", "()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.written));
    Trace t;
    // The value is set into a minimal form, where P is the only property and so the last one the
    // handler sees.
    ParseFormText(std::wstring(L"object F: TForm\n  P = ") + c.written + L"\nend\n", t);
    EXPECT_EQ(Show(t.last), c.read);
  }
}

// Keywords are accepted in any letter case, and properties may follow a nested object: Height
// still belongs to PanTop after LabTitle has closed.
TEST(FormText, ObjectsNestInFileOrderWithTheirLines) {
  const wchar_t text[] =
      L"\uFEFFobject FrmTest: TFrmTest\r\n"
      L"  // the form's own settings\r\n"
      L"  Caption = 'Um ' +\r\n"
      L"    'dois'\r\n"
      L"  object PanTop: TPanel\r\n"
      L"    Align = alTop\r\n"
      L"    object LabTitle: TLabel\r\n"
      L"      Font.Style = [fsBold]\r\n"
      L"    end\r\n"
      L"\r\n"
      L"    Height = 60\r\n"
      L"  end\r\n"
      L"  OBJECT Timer1: TTimer END\r\n"
      L"  ClientWidth = 400\r\n"
      L"End\r\n"
      L"// nothing but a comment after the end\r\n";
  EXPECT_EQ(TraceOf(text),
            "{FrmTest:TFrmTest@1/0 Caption=S:Um dois@3 {PanTop:TPanel@5/1 Align=N:alTop@6 "
            "{LabTitle:TLabel@7/2 Font.Style=[fsBold]@8 } Height=I:60@11 } {Timer1:TTimer@13/1 } "
            "ClientWidth=I:400@14 }");
  // Blanks of every kind between the tokens.
  EXPECT_EQ(TraceOf(L"object\tF:\u00a0T\u3000\v\f\r\nX=1 end"), "{F:T@1/0 X=I:1@2 }");
}

TEST(FormText, ErrorsNameTheLine) {
  const struct {
    const wchar_t* text;
    int line;
    const char* fragment;
  } cases[] = {
      // From the Windows form reader's ErrorsNameTheLine.
      {L"object F: TForm\n  Caption = 'open\nend\n", 2, "unterminated"},
      {L"object F: TForm\n  object B: TButton\n  end\n", 4, "'end' is missing"},
      // The rest of the syntax.
      {L"", 1, "'object' was expected"},
      {L"form F: TForm\nend\n", 1, "'object' was expected"},
      {L"object 1: TForm\nend\n", 1, "a name was expected"},
      {L"object F TForm\nend\n", 1, "':' was expected"},
      {L"object F: TForm\n  Left 1\nend\n", 2, "'=' was expected"},
      {L"object F: TForm\n  Left = =\nend\n", 2, "a value was expected"},
      {L"object F: TForm\n  Left =\n", 3, "a value was expected"},
      {L"object F: TForm\n  Left = -x\nend\n", 2, "a number was expected"},
      {L"object F: TForm\n  Left = $\nend\n", 2, "a number was expected"},
      {L"object F: TForm\n  Left = 9223372036854775808\nend\n", 2, "number out of range"},
      {L"object F: TForm\n  Left = $FFFFFFFFFFFFFFFFFF\nend\n", 2, "number out of range"},
      {L"object F: TForm\n  Caption = #\nend\n", 2, "a character code was expected after #"},
      {L"object F: TForm\n  Caption = #65536\nend\n", 2, "character code out of range"},
      {L"object F: TForm\n  Caption = #99999999999999999999999\nend\n", 2, "character code out of range"},
      {L"object F: TForm\n  Caption = 'a' +\n\n  Left = 1\nend\n", 4, "a string was expected after +"},
      {L"object F: TForm\n  Anchors = [akLeft akTop]\nend\n", 2, "',' or ']' was expected"},
      {L"object F: TForm\n  Anchors = [akLeft,\nend\n", 4, "',' or ']' was expected"},
      {L"object F: TForm\n  Anchors = [1]\nend\n", 2, "a name was expected"},
      {L"object F: TForm\n  Lines = ('a' b)\nend\n", 2, "a string was expected in the list"},
      {L"object F: TForm\n  Lines = ('a'\n", 3, "a string was expected in the list"},
      {L"object F: TForm\nend\nobject G: TForm\nend\n", 3, "text after the last end"},
      {L"object F: TForm\nend\n'", 3, "unterminated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    Trace t;
    try {
      ParseFormText(c.text, t);
      // Without this, a text that parsed cleanly would pass unnoticed, as the checks stand only in
      // the catch block.
      ADD_FAILURE() << "no error";
    } catch (const FormTextError& e) {
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
      // rfind with position 0 can match only at the very start, so the message must begin with the
      // line prefix.
      EXPECT_EQ(std::string(e.what()).rfind("form file line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
    }
  }
}

// The form reader fails on meaning (an unknown class or property) from the
// handler: that ends the parse where it stands.
TEST(FormText, AHandlersExceptionEndsTheParse) {
  // Derives from Trace so that everything before the failing property is still recorded.
  struct Stopper : Trace {
    void Property(const std::wstring& name, const FormTextValue& value, int line) override {
      if (name == L"Bad") throw std::runtime_error("no such property");
      Trace::Property(name, value, line);
    }
  } stopper;
  // The open quote after D is a second fault beyond Bad; the parse must end before it matters.
  EXPECT_THROW(ParseFormText(L"object F: T\n  A = 1\n  Bad = 2\n  C = 3\n  D = 'open\nend\n", stopper),
               std::runtime_error);
  // C is absent, and so is a closing brace: no EndObject is sent for an object still open when the
  // exception passes through.
  EXPECT_EQ(stopper.text, "{F:T@1/0 A=I:1@2");
}

}  // namespace
}  // namespace qrl
