/*
 * Keeps one state object and one check callback for the whole process, both built at first use;
 * without a callback, every entry counts as unchecked.
 */
#include "session/setup_state.h"

#include <utility>

namespace qrl {
namespace {
std::function<bool(int)>& CheckSource() {
  static std::function<bool(int)> source;
  return source;
}
}  // namespace

SetupState& GetSetupState() {
  static SetupState state;
  return state;
}

bool IsComponentChecked(int entry) {
  const auto& source = CheckSource();
  return source && entry >= 0 && source(entry);
}

void SetComponentCheckSource(std::function<bool(int entry)> source) { CheckSource() = std::move(source); }

}  // namespace qrl
