#include "command_line.h"

#include <gtest/gtest.h>

namespace qrlpack {
namespace {

TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
  const struct {
    std::wstring in, out;
  } cases[] = {
      {L"plain", L"plain"},
      {L"C:\\dir\\file.pem", L"C:\\dir\\file.pem"},  // backslashes alone stay
      {L"", L"\"\""},                                  // an empty argument still counts
      {L"with blank", L"\"with blank\""},
      {L"tab\there", L"\"tab\there\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\"b", L"\"a\\\"b\""},
      {L"C:\\dir with blank\\", L"\"C:\\dir with blank\\\\\""},  // before the closing quote: doubled
      {L"x \\\"y", L"\"x \\\\\\\"y\""},                         // before a quote: doubled, plus one
      {L"x \\\\y", L"\"x \\\\y\""},                             // before a letter: as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
    EXPECT_EQ(QuoteArgument(c.in), c.out);
  }
  EXPECT_EQ(JoinCommandLine({L"prog.exe", L"-in", L"a b.exe", L""}), L"prog.exe -in \"a b.exe\" \"\"");
}

}  // namespace
}  // namespace qrlpack
