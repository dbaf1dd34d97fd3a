// Forms as data. A form file describes a form and its components, nested
// like the controls, in the text that core/form_text.h reads:
//
//   object FrmMain: TFrmMain
//     Caption = 'Instala'#231#227'o'
//     OnCreate = FormCreate               handlers by the form's method name
//     object BtnOk: TButton               created owned by the form
//       Default = True
//     end
//   end
//
// Text files are UTF-8. A class registry maps class names to factories and
// property names to setters; a class inherits the properties of its parent
// class, so each class registers only its own. Unknown classes or
// properties, and values of the wrong kind, are errors naming the line.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/form_text.h"
#include "ui/component.h"

namespace qrl::ui {

class Form;

// A fault of a form file, of its text or of its meaning, with its line.
using FormFileError = FormTextError;

// A property value as written in the form file, with what it needs to be
// read as a value of its property.
class PropValue : public FormTextValue {
 public:
  int line = 0;
  const Form* root = nullptr;  // for handler look-up

  int AsInt() const;
  bool AsBool() const;
  std::wstring AsString() const;
  std::wstring AsIdent() const;
  std::vector<std::wstring> AsList() const;
  // The root form's component of that name (for reference properties,
  // which are set after every object of the file exists).
  Component* AsComponent() const;
  // A colour: an integer or a colour name (clBtnFace, clWhite, ...).
  std::uint32_t AsColor() const;
  // An enumeration value by name.
  template <class E>
  E AsEnum(std::initializer_list<std::pair<const wchar_t*, E>> names) const {
    std::wstring id = AsIdent();
    for (const auto& [n, v] : names)
      if (SameName(id, n)) return v;
    Fail("unknown value");
  }
  // A set: the union of the named flags.
  unsigned AsSet(std::initializer_list<std::pair<const wchar_t*, unsigned>> names) const;
  // The root form's handler of that name, which must have type Fn.
  template <class Fn>
  Fn AsEvent() const {
    const std::any* h = FindHandler();
    if (const Fn* fn = std::any_cast<Fn>(h)) return *fn;
    Fail("handler has the wrong type for this event");
  }

  [[noreturn]] void Fail(const std::string& why) const;

 private:
  const std::any* FindHandler() const;
};

// Sets one property; `rest` is the unmatched tail of a dotted name when the
// setter was registered for a prefix ("Colors." receives "Button.Face").
using PropSetter = std::function<void(Component& target, const PropValue& value, std::wstring_view rest)>;
// Makes an object of a class, owned by owner.
using ComponentFactory = Component* (*)(Component* owner);

struct ClassInfo {
  std::wstring name;
  const ClassInfo* parent = nullptr;
  ComponentFactory create = nullptr;  // null for abstract classes
  std::map<std::wstring, PropSetter, std::less<>> props;     // upper-cased names
  std::map<std::wstring, PropSetter, std::less<>> prefixes;  // upper-cased, ending in '.'
  std::set<std::wstring, std::less<>> refs;  // properties naming other components

  // The setters below are plain functions (lambdas without captures): each
  // std::function made from a distinct lambda brings its own manager, type
  // information and mangled name into the program, some 350 bytes for each
  // of the two hundred setters and factories.

  // Registers a property of T.
  template <class T>
  ClassInfo& Prop(std::wstring_view prop, void (*set)(T&, const PropValue&)) {
    AddProp(prop, [set](Component& c, const PropValue& v, std::wstring_view) {
      set(dynamic_cast<T&>(c), v);
    });
    return *this;
  }
  // Registers a property that names another component of the form; it is set
  // once all objects of the file exist.
  template <class T>
  ClassInfo& RefProp(std::wstring_view prop, void (*set)(T&, Component*)) {
    AddRef(prop, [set](Component& c, const PropValue& v, std::wstring_view) {
      set(dynamic_cast<T&>(c), v.AsComponent());
    });
    return *this;
  }
  // Registers a handler for every dotted name under prefix ("Colors").
  template <class T>
  ClassInfo& PropGroup(std::wstring_view prefix, void (*set)(T&, std::wstring_view rest, const PropValue&)) {
    AddPrefix(prefix, [set](Component& c, const PropValue& v, std::wstring_view rest) {
      set(dynamic_cast<T&>(c), rest, v);
    });
    return *this;
  }
  void AddProp(std::wstring_view prop, PropSetter setter);
  void AddPrefix(std::wstring_view prefix, PropSetter setter);
  void AddRef(std::wstring_view prop, PropSetter setter);
  bool IsReference(std::wstring_view prop) const;
  // Finds the setter along the class chain; null when none.
  const PropSetter* FindSetter(std::wstring_view prop, std::wstring_view* rest) const;
};

class ClassRegistry {
 public:
  // The registry, with the framework's own classes already registered.
  static ClassRegistry& Instance();

  // Registers (or returns the existing) class; parent must be registered.
  ClassInfo& Register(std::wstring_view name, std::wstring_view parent, ComponentFactory create);
  template <class T>
  ClassInfo& Register(std::wstring_view name, std::wstring_view parent) {
    return Register(name, parent, [](Component* owner) -> Component* { return new T(owner); });
  }
  const ClassInfo* Find(std::wstring_view name) const;

 private:
  ClassRegistry() = default;
  std::map<std::wstring, ClassInfo, std::less<>> classes_;
};

// Reads a form file into root: root's own properties, then its child objects,
// which are created owned by root (and parented by the enclosing windowed
// control). Calls Loaded on every component read, children first.
void ReadFormText(Form& root, std::wstring_view text);
// The RCDATA resource named name as UTF-16 text (the resource is UTF-8);
// throws when it is missing.
std::wstring LoadTextResource(std::wstring_view name);

}  // namespace qrl::ui
