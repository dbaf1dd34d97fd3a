// Fuzz target for the message box markup: any text must give a visible text
// that is the input minus whole tags, one style per character, runs that
// cover it, and no red tag left (the last kind processed).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/message_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes per character, so that any UTF-16 unit can appear; a small
  // alphabet byte keeps tags likely.
  std::wstring input;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    static const wchar_t kAlphabet[] = L"<>BbIiUuRrx|\r";
    const wchar_t ch = data[i] & 0x80 ? kAlphabet[data[i + 1] % 13] : wchar_t(data[i] | (data[i + 1] << 8));
    input.push_back(ch);
  }
  const std::wstring text = qrl::GetDialogText(input);
  const qrl::StyledText out = qrl::ApplyTextTags(text);

  if (out.styles.size() != out.text.size()) std::abort();
  if (out.text.size() > text.size() || (text.size() - out.text.size()) % 3 != 0) std::abort();
  // The visible text keeps the input's characters in order.
  std::size_t j = 0;
  for (wchar_t ch : text) {
    if (j < out.text.size() && out.text[j] == ch) ++j;
  }
  if (j != out.text.size()) std::abort();
  for (std::size_t i = 0; i + 3 <= out.text.size(); ++i) {
    if (out.text[i] == L'<' && (out.text[i + 1] | 0x20) == L'r' && out.text[i + 2] == L'>') std::abort();
  }
  std::size_t covered = 0;
  for (const auto& run : out.Runs()) {
    if (run.start != covered || run.length == 0) std::abort();
    covered += run.length;
  }
  if (covered != out.text.size()) std::abort();
  return 0;
}
