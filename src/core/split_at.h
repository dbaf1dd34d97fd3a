// A text cut at every separator: the pieces between them in order, empty
// ones kept, so that n separators always give n + 1 pieces (an empty text
// gives one empty piece). The pieces look into the text.
#pragma once

#include <string_view>
#include <vector>

namespace qrl {

template <typename Char>
std::vector<std::basic_string_view<Char>> SplitAt(std::basic_string_view<Char> text, Char separator) {
  std::vector<std::basic_string_view<Char>> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::basic_string_view<Char>::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace qrl
