/*
 * Builds a form from its text: the parser calls back into Reader, which finds classes and property
 * setters in ClassRegistry and applies the values to live components. PropValue converts a parsed
 * value to the type its setter asks for and throws with the line when it does not fit. Ordinary
 * properties are set as they are read, while references to other components wait until parsing is
 * over. Registry keys are upper-cased, so class and property names match in any case.
 */
#include "ui/form_reader.h"

#include <windows.h>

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

// A reference property held back until all objects exist. The setter points into the registry's
// map, whose nodes do not move; rest is a copy because the view it comes from ends with the
// Property call.
struct PendingRef {
  Component* target;
  const PropSetter* setter;
  PropValue value;
  std::wstring rest;
};

// Gives meaning to what the text parser reads: the root form's own
// properties, then its child objects, created owned by the root.
class Reader : public FormTextHandler {
 public:
  explicit Reader(Form& root) : root_(root) {}

  void Run(std::wstring_view text) {
    ParseFormText(text, *this);
    // References go in before any Loaded call, so a component already sees the ones it was given
    // when it finishes loading.
    for (auto& p : refs_) (*p.setter)(*p.target, p.value, p.rest);
    // Children first, the root last, so that the root lays out finished children.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it) (*it)->Loaded();
  }

  void BeginObject(const std::wstring& name, const std::wstring& cls, int line, int depth) override {
    if (depth == 0) {
      const ClassInfo* info = ClassRegistry::Instance().Find(cls);
      // The root already exists, so its class serves only to find setters. A derived form that is
      // not registered falls back to ClassName() and then to TForm.
      if (!info) info = ClassRegistry::Instance().Find(root_.ClassName());
      if (!info) info = ClassRegistry::Instance().Find(L"TForm");
      root_.SetName(name);
      root_.SetLoadingState();
      loaded_.push_back(&root_);
      open_.push_back({&root_, info, &root_});
      return;
    }
    // This reference is valid only until the push_back at the end, which may move the stack's
    // elements.
    const Open& outer = open_.back();
    const ClassInfo* info = ClassRegistry::Instance().Find(cls);
    if (!info) throw FormFileError(line, "unknown class " + Narrow(cls));
    if (!info->create) throw FormFileError(line, "class " + Narrow(cls) + " cannot be created");
    // Checked before creation, so a duplicate name leaves no extra component on the form.
    if (root_.FindComponent(name)) throw FormFileError(line, "duplicate name " + Narrow(name));
    Component* c = info->create(&root_);
    c->SetLoadingState();
    c->SetName(name);
    loaded_.push_back(c);
    if (!root_.AssignField(name, c))
      throw FormFileError(line, "the field " + Narrow(name) + " does not fit class " + Narrow(cls));
    // An object that is not a windowed control passes on the container it sits in, so controls
    // nested in it go on the nearest enclosing windowed control.
    WinControl* inner = outer.container;
    if (auto* ctl = dynamic_cast<Control*>(c)) {
      if (outer.container) ctl->SetParent(outer.container);
      if (auto* wc = dynamic_cast<WinControl*>(c)) inner = wc;
    } else {
      c->SetParentComponent(outer.component);
    }
    open_.push_back({c, info, inner});
  }

  void Property(const std::wstring& prop, const FormTextValue& value, int line) override {
    const Open& target = open_.back();
    PropValue v;
    // Copies just the parsed part; line and root are added so that conversions can report errors
    // and look up names.
    static_cast<FormTextValue&>(v) = value;
    v.line = line;
    v.root = &root_;
    std::wstring_view rest;
    const PropSetter* setter = target.info->FindSetter(prop, &rest);
    if (!setter) throw FormFileError(line, "unknown property " + Narrow(prop) + " of " + Narrow(target.info->name));
    if (target.info->IsReference(prop)) {
      refs_.push_back({target.component, setter, v, std::wstring(rest)});
      return;
    }
    try {
      (*setter)(*target.component, v, rest);
    } catch (const FormFileError&) {
      // Passed on unchanged, since it already carries its line; other exceptions gain the line and
      // property name below.
      throw;
    } catch (const std::exception& e) {
      throw FormFileError(line, Narrow(prop) + ": " + e.what());
    }
  }

  void EndObject() override { open_.pop_back(); }

 private:
  // An object whose "end" is still to come.
  struct Open {
    Component* component;
    const ClassInfo* info;
    WinControl* container;  // the windowed control its child controls go on
  };

  Form& root_;
  std::vector<Open> open_;
  // In file order, root first. Run walks it backwards, so an object's Loaded comes after that of
  // everything nested in it.
  std::vector<Component*> loaded_;
  std::vector<PendingRef> refs_;
};

struct ColorName {
  const wchar_t* name;
  std::uint32_t value;
};

// Plain colours hold red in the lowest byte: clRed is 0x0000FF and clBlue 0xFF0000.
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

// Never returns, which is why callers need no return after it. An identifier abc given to AsInt
// reads "an integer was expected (abc)".
void PropValue::Fail(const std::string& why) const {
  std::string shown = kind == Kind::Integer ? std::to_string(integer) : TextToUtf8(text);
  throw FormFileError(line, why + " (" + shown + ")");
}

int PropValue::AsInt() const {
  if (kind != Kind::Integer) Fail("an integer was expected");
  // The upper limit admits unsigned 32-bit values, which wrap to negative: 4294967295 becomes -1,
  // while 4294967296 is refused.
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
  // The cast keeps the low 32 bits, so a negative number works too: -16777201 gives 0xFF00000F,
  // the same as clBtnFace.
  if (kind == Kind::Integer) return static_cast<std::uint32_t>(integer);
  std::wstring id = AsIdent();
  for (const auto& c : kColorNames)
    if (SameName(id, c.name)) return c.value;
  Fail("unknown colour");
}

// Members are or-ed together: two names with flags 1 and 4 give 5, and an empty set gives 0.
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

// Registering a name again in the same class replaces its setter.
void ClassInfo::AddProp(std::wstring_view prop, PropSetter setter) { props[Upper(prop)] = std::move(setter); }

void ClassInfo::AddRef(std::wstring_view prop, PropSetter setter) {
  AddProp(prop, std::move(setter));
  refs.insert(Upper(prop));
}

void ClassInfo::AddPrefix(std::wstring_view prefix, PropSetter setter) {
  std::wstring p = Upper(prefix);
  // The closing dot keeps "Colors" from matching a property such as ColorsX.
  if (p.empty() || p.back() != L'.') p += L'.';
  prefixes[p] = std::move(setter);
}

// Searches from the class up to its ancestors, so a derived class's entry, even a prefix, wins
// over its parent's. Within one class an exact name comes first.
const PropSetter* ClassInfo::FindSetter(std::wstring_view prop, std::wstring_view* rest) const {
  std::wstring up = Upper(prop);
  for (const ClassInfo* c = this; c; c = c->parent) {
    if (auto it = c->props.find(up); it != c->props.end()) {
      *rest = {};
      return &it->second;
    }
    // Upper-casing keeps the length, so the prefix size also cuts prop: "Colors.Button.Face"
    // leaves "Button.Face" in its original spelling. A bare "Colors." does not match. Of two
    // overlapping prefixes the shorter sorts first and wins.
    for (const auto& [prefix, setter] : c->prefixes) {
      if (up.size() > prefix.size() && up.compare(0, prefix.size(), prefix) == 0) {
        *rest = prop.substr(prefix.size());
        return &setter;
      }
    }
  }
  return nullptr;
}

// A mark set by an ancestor still holds when a derived class registers the property again with
// AddProp.
bool ClassInfo::IsReference(std::wstring_view prop) const {
  std::wstring up = Upper(prop);
  for (const ClassInfo* c = this; c; c = c->parent)
    if (c->refs.count(up)) return true;
  return false;
}

ClassRegistry& ClassRegistry::Instance() {
  // Never deleted, so pointers to its classes and setters stay valid until the process ends. The
  // registration function must use the registry passed to it, because calling Instance() there
  // would re-enter this initialisation.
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
  // An existing class comes back as it is; the parent and factory passed in are ignored.
  if (it != classes_.end()) return it->second;
  const ClassInfo* p = nullptr;
  if (!parent.empty()) {
    // Looked up before the new entry is made, so a missing parent leaves no half-filled class
    // behind.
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

void ReadFormText(Form& root, std::wstring_view text) { Reader(root).Run(text); }

std::wstring LoadTextResource(std::wstring_view name) {
  std::wstring n(name);
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC res = ::FindResourceW(module, n.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!res) throw std::runtime_error("resource not found: " + TextToUtf8(name));
  HGLOBAL data = ::LoadResource(module, res);
  const char* bytes = data ? static_cast<const char*>(::LockResource(data)) : nullptr;
  if (!bytes) throw std::runtime_error("resource not readable: " + TextToUtf8(name));
  // The resource has no terminating zero to rely on, so its length comes from SizeofResource. The
  // bytes belong to the module and are not freed here.
  std::string_view utf8(bytes, ::SizeofResource(module, res));
  // A leading byte order mark would otherwise reach the parser as the first character.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  return Utf8ToText(utf8);
}

}  // namespace qrl::ui
