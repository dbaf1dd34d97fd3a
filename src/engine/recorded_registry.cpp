/*
 * Writes registry strings so that they can be undone: the state before the write is captured, the
 * value is written and read back, and only a confirmed write reaches the recorder. KeysMadeWatch
 * covers reads that may create keys, comparing what was missing at Add with what exists when it is
 * destroyed.
 */
#include "engine/recorded_registry.h"

#include "components/reg_manager.h"
#include "engine/install_recorder.h"
#include "engine/machine_state.h"
#include "ui/log_file.h"
#include "ui/registry.h"

namespace qrl {

namespace {

// A value's data as the log shows it.
std::wstring DescribeValue(TQzRegManager& reg, const std::wstring& subkey, const std::wstring& name) {
  switch (reg.ValueType(subkey, name)) {
    case ui::RegDataType::String: return L"\"" + reg.ReadString(subkey, name, L"") + L"\"";
    case ui::RegDataType::ExpandString:
      return L"\"" + reg.ReadExpandString(subkey, name, L"") + L"\" (REG_EXPAND_SZ)";
    default: return reg.ValueExists(subkey, name) ? L"valor de outro tipo" : L"não existia";
  }
}

}  // namespace

bool WriteValue(InstallRecorder& recorder, TQzRegManager& reg, const std::wstring& subkey,
                const std::wstring& name, const std::wstring& value, ValueKind kind, bool expand) {
  const std::wstring before = DescribeValue(reg, subkey, name);
  // The stage points its managers at these two roots only.
  const RegistryRoot root = RegistryRootOf(reg.GetRootKey()).value_or(RegistryRoot::CurrentUser);
  // The recorder and the machine_state functions take paths without a leading backslash, so
  // \Software\X becomes Software\X.
  std::wstring key = reg.GetKeyPath(subkey);
  while (!key.empty() && key.front() == L'\\') key.erase(0, 1);
  const bool recording = recorder.Recording();
  // Old data and missing keys are taken before the write, which replaces the one and creates the
  // others.
  const std::optional<RegData> old = recording ? ReadRegData(root, key, name) : std::nullopt;
  const std::vector<std::wstring> missing = recording ? MissingKeys(root, key) : std::vector<std::wstring>();
  if (expand)
    reg.WriteExpandString(subkey, name, value);
  else
    reg.WriteString(subkey, name, value);
  const std::wstring where = L"Registro: " + RootName(root) + L"\\" + key + L" \"" + name + L"\"";
  // Success is judged by reading back, and type and text must both match: a plain string where an
  // expandable one was asked for counts as not stored.
  const bool stored =
      reg.ValueType(subkey, name) == (expand ? ui::RegDataType::ExpandString : ui::RegDataType::String) &&
      (expand ? reg.ReadExpandString(subkey, name, L"") : reg.ReadString(subkey, name, L"")) == value;
  if (!stored) {
    ui::LogError(where + L" não pôde ser gravado.");
    return false;
  }
  ui::Log(where + L" = \"" + value + L"\"" + (expand ? L" (REG_EXPAND_SZ)" : L"") + L" (antes: " + before + L").");
  if (!recording) return true;
  const std::optional<RegData> now = ReadRegData(root, key, name);
  if (!now) return true;
  recorder.KeysMade(root, missing);
  RecordedValue recorded;
  recorded.root = root;
  recorded.key = key;
  recorded.name = name;
  recorded.kind = kind;
  recorded.before = old;
  // Holds the data as the registry returns it, not the text passed in, so it has the same raw form
  // as the old data.
  recorded.after = *now;
  recorder.ValueWritten(std::move(recorded));
  return true;
}

void KeysMadeWatch::Add(std::initializer_list<std::pair<RegistryRoot, std::wstring>> keys) {
  if (!recorder_.Recording()) return;
  for (const auto& [root, key] : keys)
    for (std::wstring& missing : MissingKeys(root, key)) missing_.emplace_back(root, std::move(missing));
}

KeysMadeWatch::~KeysMadeWatch() {
  // Keys that still do not exist are dropped by KeysMade, so listing too many in Add does no harm.
  for (const auto& [root, key] : missing_) recorder_.KeysMade(root, {key});
}

}  // namespace qrl
