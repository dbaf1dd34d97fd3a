// Fuzz target for the form-file text: any text (as UTF-8) is either read
// whole or refused with FormTextError on a line of the text; what is read
// nests properly, its lines never go back, and written out again in a plain
// layout it reads back to the same objects and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/form_text.h"

namespace {

struct Event {
  enum class Kind { Begin, Property, End } kind;
  std::wstring name, cls;  // cls: Begin only
  qrl::FormTextValue value;
  int depth = 0;
  bool operator==(const Event& o) const {
    return kind == o.kind && name == o.name && cls == o.cls && value == o.value && depth == o.depth;
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Records the events and checks, as they come, what must hold of them.
class Recorder : public qrl::FormTextHandler {
 public:
  explicit Recorder(int lines) : lines_(lines) {}

  void BeginObject(const std::wstring& name, const std::wstring& cls, int line, int depth) override {
    Check(!done_ && depth == open_);
    Line(line);
    Check(!name.empty() && !cls.empty());
    events.push_back({Event::Kind::Begin, name, cls, {}, depth});
    ++open_;
  }
  void Property(const std::wstring& name, const qrl::FormTextValue& value, int line) override {
    Check(open_ > 0 && !name.empty());
    Line(line);
    events.push_back({Event::Kind::Property, name, {}, value, open_ - 1});
  }
  void EndObject() override {
    Check(open_ > 0);
    --open_;
    done_ = open_ == 0;
    events.push_back({Event::Kind::End, {}, {}, {}, open_});
  }

  bool Whole() const { return done_; }
  std::vector<Event> events;

 private:
  void Line(int line) {
    Check(line >= last_line_ && line <= lines_);
    last_line_ = line;
  }

  int lines_;
  int open_ = 0;
  int last_line_ = 1;
  bool done_ = false;
};

std::wstring Quoted(const std::wstring& text) {
  std::wstring out;
  bool open = false;
  for (wchar_t c : text) {
    if (c < 0x20) {
      if (open) out += L'\'';
      open = false;
      out += L'#' + std::to_wstring(static_cast<unsigned>(c));
      continue;
    }
    if (!open) out += L'\'';
    open = true;
    out += c;
    if (c == L'\'') out += c;
  }
  if (open) out += L'\'';
  return out.empty() ? L"''" : out;
}

std::wstring Written(const qrl::FormTextValue& v) {
  using Kind = qrl::FormTextValue::Kind;
  std::wstring out;
  switch (v.kind) {
    case Kind::Integer: return std::to_wstring(v.integer);
    case Kind::String: return Quoted(v.text);
    case Kind::Ident: return v.text;
    case Kind::Set:
      for (const auto& item : v.items) out += (out.empty() ? L"" : L", ") + item;
      return L"[" + out + L"]";
    case Kind::List:
      for (const auto& item : v.items) out += L" " + Quoted(item);
      return L"(" + out + L" )";
  }
  return out;
}

std::wstring Written(const std::vector<Event>& events) {
  std::wstring out;
  for (const Event& e : events) {
    out += std::wstring(static_cast<std::size_t>(e.depth) * 2, L' ');
    switch (e.kind) {
      case Event::Kind::Begin: out += L"object " + e.name + L": " + e.cls; break;
      case Event::Kind::Property: out += e.name + L" = " + Written(e.value); break;
      case Event::Kind::End: out += L"end"; break;
    }
    out += L"\r\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = qrl::Utf8ToText(std::string_view(reinterpret_cast<const char*>(data), size));
  int lines = 1;
  for (wchar_t c : text) lines += c == L'\n';
  Recorder first(lines);
  try {
    qrl::ParseFormText(text, first);
  } catch (const qrl::FormTextError& e) {
    Check(e.Line() >= 1 && e.Line() <= lines);
    return 0;
  }
  Check(first.Whole());

  const std::wstring again = Written(first.events);
  int againLines = 1;
  for (wchar_t c : again) againLines += c == L'\n';
  Recorder second(againLines);
  try {
    qrl::ParseFormText(again, second);
  } catch (const qrl::FormTextError&) {
    std::abort();  // what was read must be writable
  }
  Check(second.events == first.events);
  return 0;
}
