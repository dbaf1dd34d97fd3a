/*
 * Checks the conversions between wide text and Windows-1252, UTF-8 and UTF-16 bytes, including
 * what replaces characters or bytes that cannot be converted.
 */
#include "core/encoding.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

TEST(Encoding, AnsiRoundTripKeepsPortugueseLetters) {
  const std::wstring text = L"Instalação Área José €";
  bool lossless = false;
  const std::string ansi = TextToAnsi(text, &lossless);
  EXPECT_TRUE(lossless);
  EXPECT_EQ(ansi, "Instala\xE7\xE3o \xC1rea Jos\xE9 \x80");
  EXPECT_EQ(AnsiToText(ansi), text);
}

TEST(Encoding, AnsiReplacesWhatCp1252CannotHold) {
  // Starts as the opposite of the expected result, so the call has to set it.
  bool lossless = true;
  EXPECT_EQ(TextToAnsi(L"a\u0416b", &lossless), "a?b");
  EXPECT_FALSE(lossless);
}

TEST(Encoding, Utf8RoundTripAndInvalidBytes) {
  const std::wstring text = L"Usuários Ж 😀";
  EXPECT_EQ(Utf8ToText(TextToUtf8(text)), text);
  // The literal is split because b is a hexadecimal digit and would otherwise join the \xFF
  // escape.
  EXPECT_EQ(Utf8ToText("a\xFF" "b"), L"a\uFFFDb");
  EXPECT_EQ(Utf8ToText("\xC3"), L"\uFFFD");           // truncated sequence
  EXPECT_EQ(Utf8ToText("\xC0\xAF"), L"\uFFFD\uFFFD");  // overlong form
}

TEST(Encoding, Utf16LittleEndian) {
  // The length is given because the bytes contain zeros, which would end a plain C string.
  EXPECT_EQ(Utf16LeToText(std::string("A\0\xE7\0", 4)), L"Aç");
}

}  // namespace
}  // namespace qrl
