/*
 * Checks that FormatLogLine puts a time stamp before the text and lines up its continuation lines,
 * and that PlainMessageText turns message markup into plain text.
 */
#include "core/log_format.h"

#include <gtest/gtest.h>

namespace qrl {
namespace {

// Single digits here show the padding: 42 milliseconds must come out as .042.
const LogTime kTime{2026, 12, 6, 4, 5, 9, 42};

TEST(FormatLogLine, StampThenTextInUtf8WithCrLf) {
  EXPECT_EQ(FormatLogLine(kTime, L"Cópia de XQzPanel.pas"),
            "2026-12-06 04:05:09.042  C\xC3\xB3pia de XQzPanel.pas\r\n");
  EXPECT_EQ(FormatLogLine(kTime, L""), "2026-12-06 04:05:09.042  \r\n");
}

TEST(FormatLogLine, EveryKindOfLineEndIndentsTheNextLine) {
  // The stamp takes 23 characters and the gap after it 2.
  const std::string indent(25, ' ');
  // A break at the end adds no empty indented line: both texts give the same output.
  for (const wchar_t* text : {L"um\r\ndois\rtres\nquatro", L"um\r\ndois\rtres\nquatro\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    EXPECT_EQ(FormatLogLine(kTime, text), "2026-12-06 04:05:09.042  um\r\n" + indent + "dois\r\n" + indent +
                                              "tres\r\n" + indent + "quatro\r\n");
  }
}

TEST(PlainMessageText, BarsBreakLinesAndTagsGo) {
  EXPECT_EQ(PlainMessageText(L"A instalação automática não foi possível.|Faça a instalação <b>manual<b>."),
            L"A instalação automática não foi possível.\r\nFaça a instalação manual.");
  EXPECT_EQ(PlainMessageText(L"Erro|"), L"Erro\r\n");
  EXPECT_EQ(PlainMessageText(L"<x>sem estilo</x>"), L"<x>sem estilo</x>");
}

}  // namespace
}  // namespace qrl
