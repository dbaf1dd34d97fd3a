// The configuration stage's registry writes: every value it stores is logged
// with the data it replaces and noted in the installation record, and the
// keys its managers make on the way are noted as the setup's.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/install_record.h"

namespace qrl {

class InstallRecorder;
class TQzRegManager;

// Every registry value the stage writes goes through here, logged with the
// data it replaces and noted in `recorder`: the data before (or
// that there was none), the data after and the keys the write made. A list
// value (";"-separated entries the setup adds to) is undone entry by entry.
// `expand` stores it as REG_EXPAND_SZ. True when the value holds the data
// afterwards: a key that the user may not write to is not even opened, and
// the manager says nothing.
bool WriteValue(InstallRecorder& recorder, TQzRegManager& reg, const std::wstring& subkey,
                const std::wstring& name, const std::wstring& value, ValueKind kind = ValueKind::Whole,
                bool expand = false);

// The IDE's managers make every key they open, reads included; so the keys a
// step may open that were missing before it and exist after it are the
// setup's, removed again by the uninstaller once empty. They are noted in
// `recorder` when the watch ends.
class KeysMadeWatch {
 public:
  explicit KeysMadeWatch(InstallRecorder& recorder) : recorder_(recorder) {}
  KeysMadeWatch(InstallRecorder& recorder, std::initializer_list<std::pair<RegistryRoot, std::wstring>> keys)
      : recorder_(recorder) {
    Add(keys);
  }
  void Add(std::initializer_list<std::pair<RegistryRoot, std::wstring>> keys);
  ~KeysMadeWatch();
  KeysMadeWatch(const KeysMadeWatch&) = delete;
  KeysMadeWatch& operator=(const KeysMadeWatch&) = delete;

 private:
  InstallRecorder& recorder_;
  std::vector<std::pair<RegistryRoot, std::wstring>> missing_;
};

}  // namespace qrl
