#include "core/countdown_title.h"

#include <algorithm>

#include "core/text_functions.h"

namespace qrl {

std::wstring CountdownTitle(std::wstring_view caption, int secondsLeft) {
  std::wstring title;
  const auto hyphen = caption.find(L'-');
  if (hyphen == std::wstring_view::npos) {
    title.assign(caption);
    title += L" - ";
  } else {
    // A hyphen at the very end has no character after it to keep.
    title.assign(caption.substr(0, std::min(hyphen + 2, caption.size())));
  }
  title += WideDecimal(secondsLeft);
  title += L's';
  return title;
}

}  // namespace qrl
