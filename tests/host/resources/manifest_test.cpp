// The manifest's display-scale awareness, as Windows documents the elements:
// an element in another namespace, or a value Windows does not know, is
// ignored without a word, and the program is then stretched, blurred, by
// the system.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Manifest() {
  std::ifstream in(QRL_MANIFEST_IN, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Manifest, SystemAwareBeforeWindowsTenAndPerMonitorV2After) {
  const std::string m = Manifest();
  ASSERT_FALSE(m.empty());
  std::smatch found;
  ASSERT_TRUE(std::regex_search(
      m, found,
      std::regex(R"(<dpiAware xmlns="http://schemas\.microsoft\.com/SMI/2005/WindowsSettings">([^<]*)</dpiAware>)")));
  EXPECT_EQ(found[1].str(), "true");
  ASSERT_TRUE(std::regex_search(
      m, found,
      std::regex(
          R"(<dpiAwareness xmlns="http://schemas\.microsoft\.com/SMI/2016/WindowsSettings">([^<]*)</dpiAwareness>)")));
  // The first value this Windows knows counts: per monitor v2 from Windows
  // 10 1703, the system's DPI on 1607, which has no v2.
  EXPECT_EQ(found[1].str(), "PerMonitorV2, System");
  // Both inside the asm.v3 application's windowsSettings.
  EXPECT_NE(m.find(R"(<application xmlns="urn:schemas-microsoft-com:asm.v3">)"), std::string::npos);
  EXPECT_LT(m.find("<windowsSettings>"), m.find("<dpiAware "));
  EXPECT_LT(m.find("<dpiAwareness "), m.find("</windowsSettings>"));
}

}  // namespace
