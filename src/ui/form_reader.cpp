#include "ui/form_reader.h"

#include <windows.h>

#include <cwctype>

#include "core/encoding.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/framework_classes.h"
#include "ui/win_control.h"

namespace qrl::ui {

namespace {

std::string Narrow(std::wstring_view w) { return TextToUtf8(w); }

std::wstring Upper(std::wstring_view s) {
  std::wstring u(s);
  if (!u.empty()) ::CharUpperBuffW(u.data(), static_cast<DWORD>(u.size()));
  return u;
}

// Tokens of the form-file text.
struct Token {
  enum class Kind { End, Ident, Integer, String, Symbol } kind = Kind::End;
  std::wstring text;  // identifier (dotted), string contents, or the symbol
  std::int64_t integer = 0;
  int line = 1;
};

class Lexer {
 public:
  explicit Lexer(std::wstring_view text) : s_(text) {}

  Token Next() {
    SkipBlanks();
    Token t;
    t.line = line_;
    if (pos_ >= s_.size()) return t;
    wchar_t c = s_[pos_];
    if (std::iswalpha(c) || c == L'_') {
      size_t start = pos_;
      while (pos_ < s_.size() && (std::iswalnum(s_[pos_]) || s_[pos_] == L'_' || s_[pos_] == L'.')) ++pos_;
      t.kind = Token::Kind::Ident;
      t.text = s_.substr(start, pos_ - start);
      return t;
    }
    if (std::iswdigit(c) || c == L'-' || c == L'$') {
      bool negative = c == L'-';
      if (negative) ++pos_;
      int base = 10;
      if (pos_ < s_.size() && s_[pos_] == L'$') {
        base = 16;
        ++pos_;
      }
      size_t start = pos_;
      while (pos_ < s_.size() && std::iswxdigit(s_[pos_]) && (base == 16 || std::iswdigit(s_[pos_]))) ++pos_;
      if (start == pos_) throw FormFileError(line_, "a number was expected");
      t.kind = Token::Kind::Integer;
      t.integer = std::stoll(std::wstring(s_.substr(start, pos_ - start)), nullptr, base);
      if (negative) t.integer = -t.integer;
      return t;
    }
    if (c == L'\'' || c == L'#') {
      t.kind = Token::Kind::String;
      t.text = ReadString();
      return t;
    }
    ++pos_;
    t.kind = Token::Kind::Symbol;
    t.text = std::wstring(1, c);
    return t;
  }

 private:
  void SkipBlanks() {
    while (pos_ < s_.size()) {
      wchar_t c = s_[pos_];
      if (c == L'\n') {
        ++line_;
        ++pos_;
      } else if (std::iswspace(c) || c == 0xFEFF) {
        ++pos_;
      } else if (c == L'/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == L'/') {
        while (pos_ < s_.size() && s_[pos_] != L'\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // 'quoted'#13#10'more' + 'parts' (a + may end a line).
  std::wstring ReadString() {
    std::wstring out;
    for (;;) {
      if (pos_ < s_.size() && s_[pos_] == L'\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= s_.size() || s_[pos_] == L'\n') throw FormFileError(line_, "unterminated string");
          if (s_[pos_] == L'\'') {
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == L'\'') {
              out += L'\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out += s_[pos_++];
        }
      } else if (pos_ < s_.size() && s_[pos_] == L'#') {
        ++pos_;
        size_t start = pos_;
        while (pos_ < s_.size() && std::iswdigit(s_[pos_])) ++pos_;
        if (start == pos_) throw FormFileError(line_, "a character code was expected after #");
        unsigned long code = std::stoul(std::wstring(s_.substr(start, pos_ - start)));
        if (code > 0xFFFF) throw FormFileError(line_, "character code out of range");
        out += static_cast<wchar_t>(code);
      } else {
        // A "+" joins the next part, possibly on the next line.
        size_t save = pos_;
        int save_line = line_;
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == L'+') {
          ++pos_;
          SkipBlanks();
          if (pos_ < s_.size() && (s_[pos_] == L'\'' || s_[pos_] == L'#')) continue;
          throw FormFileError(line_, "a string was expected after +");
        }
        pos_ = save;
        line_ = save_line;
        return out;
      }
    }
  }

  std::wstring_view s_;
  size_t pos_ = 0;
  int line_ = 1;
};

struct PendingRef {
  Component* target;
  const PropSetter* setter;
  PropValue value;
  std::wstring rest;
};

class Reader {
 public:
  Reader(Form& root, std::wstring_view text) : root_(root), lex_(text) { Advance(); }

  void Run() {
    ExpectIdent(L"object");
    std::wstring name = ExpectName();
    ExpectSymbol(L":");
    std::wstring cls = ExpectName();
    const ClassInfo* info = ClassRegistry::Instance().Find(cls);
    if (!info) info = ClassRegistry::Instance().Find(root_.ClassName());
    if (!info) info = ClassRegistry::Instance().Find(L"TForm");
    root_.SetName(name);
    root_.SetLoadingState();
    loaded_.push_back(&root_);
    ReadBody(root_, *info, &root_, &root_);
    if (tok_.kind != Token::Kind::End) Fail("text after the last end");
    for (auto& p : refs_) (*p.setter)(*p.target, p.value, p.rest);
    // Children first, the root last, so that the root lays out finished children.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) (*it)->Loaded();
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const { throw FormFileError(tok_.line, why); }

  void Advance() { tok_ = lex_.Next(); }
  bool IsIdent(std::wstring_view word) const {
    return tok_.kind == Token::Kind::Ident && SameName(tok_.text, word);
  }
  void ExpectIdent(std::wstring_view word) {
    if (!IsIdent(word)) Fail("'" + Narrow(word) + "' was expected");
    Advance();
  }
  std::wstring ExpectName() {
    if (tok_.kind != Token::Kind::Ident) Fail("a name was expected");
    std::wstring n = tok_.text;
    Advance();
    return n;
  }
  void ExpectSymbol(std::wstring_view sym) {
    if (tok_.kind != Token::Kind::Symbol || tok_.text != sym) Fail("'" + Narrow(sym) + "' was expected");
    Advance();
  }

  // Properties and child objects up to the matching "end".
  void ReadBody(Component& target, const ClassInfo& info, WinControl* container, Component* enclosing) {
    for (;;) {
      if (tok_.kind == Token::Kind::End) Fail("'end' is missing");
      if (IsIdent(L"end")) {
        Advance();
        return;
      }
      if (IsIdent(L"object")) {
        ReadChild(container, enclosing);
        continue;
      }
      ReadProperty(target, info);
    }
  }

  void ReadChild(WinControl* container, Component* enclosing) {
    int line = tok_.line;
    Advance();
    std::wstring name = ExpectName();
    ExpectSymbol(L":");
    std::wstring cls = ExpectName();
    const ClassInfo* info = ClassRegistry::Instance().Find(cls);
    if (!info) throw FormFileError(line, "unknown class " + Narrow(cls));
    if (!info->create) throw FormFileError(line, "class " + Narrow(cls) + " cannot be created");
    if (root_.FindComponent(name)) throw FormFileError(line, "duplicate name " + Narrow(name));
    Component* c = info->create(&root_);
    c->SetLoadingState();
    c->SetName(name);
    loaded_.push_back(c);
    if (!root_.AssignField(name, c))
      throw FormFileError(line, "the field " + Narrow(name) + " does not fit class " + Narrow(cls));
    WinControl* inner = container;
    if (auto* ctl = dynamic_cast<Control*>(c)) {
      if (container) ctl->SetParent(container);
      if (auto* wc = dynamic_cast<WinControl*>(c)) inner = wc;
    } else {
      c->SetParentComponent(enclosing);
    }
    ReadBody(*c, *info, inner, c);
  }

  void ReadProperty(Component& target, const ClassInfo& info) {
    int line = tok_.line;
    std::wstring prop = ExpectName();
    ExpectSymbol(L"=");
    PropValue v = ReadValue();
    v.line = line;
    v.root = &root_;
    std::wstring_view rest;
    const PropSetter* setter = info.FindSetter(prop, &rest);
    if (!setter) throw FormFileError(line, "unknown property " + Narrow(prop) + " of " + Narrow(info.name));
    if (info.IsReference(prop)) {
      refs_.push_back({&target, setter, v, std::wstring(rest)});
      return;
    }
    try {
      (*setter)(target, v, rest);
    } catch (const FormFileError&) {
      throw;
    } catch (const std::exception& e) {
      throw FormFileError(line, Narrow(prop) + ": " + e.what());
    }
  }

  PropValue ReadValue() {
    PropValue v;
    switch (tok_.kind) {
      case Token::Kind::Integer:
        v.kind = PropValue::Kind::Integer;
        v.integer = tok_.integer;
        Advance();
        return v;
      case Token::Kind::String:
        v.kind = PropValue::Kind::String;
        v.text = tok_.text;
        Advance();
        return v;
      case Token::Kind::Ident:
        v.kind = PropValue::Kind::Ident;
        v.text = tok_.text;
        Advance();
        return v;
      case Token::Kind::Symbol:
        if (tok_.text == L"[") {
          Advance();
          v.kind = PropValue::Kind::Set;
          while (!(tok_.kind == Token::Kind::Symbol && tok_.text == L"]")) {
            v.items.push_back(ExpectName());
            if (tok_.kind == Token::Kind::Symbol && tok_.text == L",") Advance();
            else if (!(tok_.kind == Token::Kind::Symbol && tok_.text == L"]")) Fail("',' or ']' was expected");
          }
          Advance();
          return v;
        }
        if (tok_.text == L"(") {
          Advance();
          v.kind = PropValue::Kind::List;
          while (!(tok_.kind == Token::Kind::Symbol && tok_.text == L")")) {
            if (tok_.kind != Token::Kind::String) Fail("a string was expected in the list");
            v.items.push_back(tok_.text);
            Advance();
          }
          Advance();
          return v;
        }
        break;
      default:
        break;
    }
    Fail("a value was expected");
  }

  Form& root_;
  Lexer lex_;
  Token tok_;
  std::vector<Component*> loaded_;
  std::vector<PendingRef> refs_;
};

struct ColorName {
  const wchar_t* name;
  std::uint32_t value;
};

constexpr ColorName kColorNames[] = {
    {L"clBlack", 0x000000},       {L"clMaroon", 0x000080},     {L"clGreen", 0x008000},
    {L"clOlive", 0x008080},       {L"clNavy", 0x800000},       {L"clPurple", 0x800080},
    {L"clTeal", 0x808000},        {L"clGray", 0x808080},       {L"clSilver", 0xC0C0C0},
    {L"clRed", 0x0000FF},         {L"clLime", 0x00FF00},       {L"clYellow", 0x00FFFF},
    {L"clBlue", 0xFF0000},        {L"clFuchsia", 0xFF00FF},    {L"clAqua", 0xFFFF00},
    {L"clWhite", 0xFFFFFF},       {L"clNone", 0x1FFFFFFF},     {L"clDefault", 0x20000000},
    {L"clScrollBar", 0xFF000000}, {L"clBackground", 0xFF000001}, {L"clActiveCaption", 0xFF000002},
    {L"clInactiveCaption", 0xFF000003}, {L"clMenu", 0xFF000004}, {L"clWindow", 0xFF000005},
    {L"clWindowFrame", 0xFF000006}, {L"clMenuText", 0xFF000007}, {L"clWindowText", 0xFF000008},
    {L"clCaptionText", 0xFF000009}, {L"clActiveBorder", 0xFF00000A}, {L"clInactiveBorder", 0xFF00000B},
    {L"clAppWorkSpace", 0xFF00000C}, {L"clHighlight", 0xFF00000D}, {L"clHighlightText", 0xFF00000E},
    {L"clBtnFace", 0xFF00000F},   {L"clBtnShadow", 0xFF000010}, {L"clGrayText", 0xFF000011},
    {L"clBtnText", 0xFF000012},   {L"clInactiveCaptionText", 0xFF000013},
    {L"clBtnHighlight", 0xFF000014}, {L"cl3DDkShadow", 0xFF000015}, {L"cl3DLight", 0xFF000016},
    {L"clInfoText", 0xFF000017},  {L"clInfoBk", 0xFF000018},   {L"clHotLight", 0xFF00001A},
    {L"clGradientActiveCaption", 0xFF00001B}, {L"clGradientInactiveCaption", 0xFF00001C},
    {L"clMenuHighlight", 0xFF00001D}, {L"clMenuBar", 0xFF00001E},
};

}  // namespace

FormFileError::FormFileError(int line, const std::string& what)
    : std::runtime_error("form file line " + std::to_string(line) + ": " + what), line_(line) {}

void PropValue::Fail(const std::string& why) const {
  std::string shown = kind == Kind::Integer ? std::to_string(integer) : TextToUtf8(text);
  throw FormFileError(line, why + " (" + shown + ")");
}

int PropValue::AsInt() const {
  if (kind != Kind::Integer) Fail("an integer was expected");
  if (integer < INT32_MIN || integer > 0xFFFFFFFFll) Fail("integer out of range");
  return static_cast<int>(integer);
}

bool PropValue::AsBool() const {
  std::wstring id = AsIdent();
  if (SameName(id, L"True")) return true;
  if (SameName(id, L"False")) return false;
  Fail("True or False was expected");
}

std::wstring PropValue::AsString() const {
  if (kind != Kind::String) Fail("a string was expected");
  return text;
}

std::wstring PropValue::AsIdent() const {
  if (kind != Kind::Ident) Fail("a name was expected");
  return text;
}

std::vector<std::wstring> PropValue::AsList() const {
  if (kind != Kind::List) Fail("a list of strings was expected");
  return items;
}

std::uint32_t PropValue::AsColor() const {
  if (kind == Kind::Integer) return static_cast<std::uint32_t>(integer);
  std::wstring id = AsIdent();
  for (const auto& c : kColorNames)
    if (SameName(id, c.name)) return c.value;
  Fail("unknown colour");
}

unsigned PropValue::AsSet(std::initializer_list<std::pair<const wchar_t*, unsigned>> names) const {
  if (kind != Kind::Set) Fail("a set in brackets was expected");
  unsigned result = 0;
  for (const auto& item : items) {
    bool found = false;
    for (const auto& [n, v] : names) {
      if (SameName(item, n)) {
        result |= v;
        found = true;
      }
    }
    if (!found) throw FormFileError(line, "unknown set member " + TextToUtf8(item));
  }
  return result;
}

const std::any* PropValue::FindHandler() const {
  std::wstring id = AsIdent();
  const std::any* h = root ? root->FindHandler(id) : nullptr;
  if (!h) Fail("the form has no handler of this name");
  return h;
}

Component* PropValue::AsComponent() const {
  std::wstring id = AsIdent();
  Component* c = root ? root->FindComponent(id) : nullptr;
  if (!c) Fail("no component of this name");
  return c;
}

void ClassInfo::AddProp(std::wstring_view prop, PropSetter setter) { props[Upper(prop)] = std::move(setter); }

void ClassInfo::AddRef(std::wstring_view prop, PropSetter setter) {
  AddProp(prop, std::move(setter));
  refs.insert(Upper(prop));
}

void ClassInfo::AddPrefix(std::wstring_view prefix, PropSetter setter) {
  std::wstring p = Upper(prefix);
  if (p.empty() || p.back() != L'.') p += L'.';
  prefixes[p] = std::move(setter);
}

const PropSetter* ClassInfo::FindSetter(std::wstring_view prop, std::wstring_view* rest) const {
  std::wstring up = Upper(prop);
  for (const ClassInfo* c = this; c; c = c->parent) {
    if (auto it = c->props.find(up); it != c->props.end()) {
      *rest = {};
      return &it->second;
    }
    for (const auto& [prefix, setter] : c->prefixes) {
      if (up.size() > prefix.size() && up.compare(0, prefix.size(), prefix) == 0) {
        *rest = prop.substr(prefix.size());
        return &setter;
      }
    }
  }
  return nullptr;
}

bool ClassInfo::IsReference(std::wstring_view prop) const {
  std::wstring up = Upper(prop);
  for (const ClassInfo* c = this; c; c = c->parent)
    if (c->refs.count(up)) return true;
  return false;
}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry* registry = [] {
    auto* r = new ClassRegistry();
    RegisterFrameworkClasses(*r);
    return r;
  }();
  return *registry;
}

ClassInfo& ClassRegistry::Register(std::wstring_view name, std::wstring_view parent, ComponentFactory create) {
  std::wstring key = Upper(name);
  auto it = classes_.find(key);
  if (it != classes_.end()) return it->second;
  const ClassInfo* p = nullptr;
  if (!parent.empty()) {
    p = Find(parent);
    if (!p) throw std::logic_error("parent class not registered: " + TextToUtf8(parent));
  }
  ClassInfo& info = classes_[key];
  info.name = name;
  info.parent = p;
  info.create = create;
  return info;
}

const ClassInfo* ClassRegistry::Find(std::wstring_view name) const {
  auto it = classes_.find(Upper(name));
  return it == classes_.end() ? nullptr : &it->second;
}

void ReadFormText(Form& root, std::wstring_view text) { Reader(root, text).Run(); }

std::wstring LoadTextResource(std::wstring_view name) {
  std::wstring n(name);
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC res = ::FindResourceW(module, n.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!res) throw std::runtime_error("resource not found: " + TextToUtf8(name));
  HGLOBAL data = ::LoadResource(module, res);
  const char* bytes = data ? static_cast<const char*>(::LockResource(data)) : nullptr;
  if (!bytes) throw std::runtime_error("resource not readable: " + TextToUtf8(name));
  std::string_view utf8(bytes, ::SizeofResource(module, res));
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  return Utf8ToText(utf8);
}

}  // namespace qrl::ui
