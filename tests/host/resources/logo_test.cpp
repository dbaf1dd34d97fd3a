// The logo the forms embed: its format (a palette of at most 256 colours),
// and that the picture holds a blue globe at the left and the dark words at
// the right, on white.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Picture {
  std::vector<uint8_t> bytes;
  uint32_t U32(size_t at) const {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }
  struct Rgb {
    int r, g, b;
  };
  // (x, y) from the top left; rows are stored bottom-up, one palette index a
  // pixel, after the headers and the palette's blue, green, red, zero entries.
  Rgb At(int x, int y) const {
    const size_t index = bytes[U32(10) + static_cast<size_t>(53 - y) * 140 + static_cast<size_t>(x)];
    const size_t at = 54 + index * 4;
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

Picture Load() {
  std::ifstream in(QRL_LOGO_BMP, std::ios::binary);
  Picture p;
  p.bytes.assign(std::istreambuf_iterator<char>(in), {});
  return p;
}

TEST(Logo, IsA140By54BitmapWithAPaletteOfAtMost256Colours) {
  const Picture p = Load();
  ASSERT_GE(p.bytes.size(), 54u);
  EXPECT_EQ(p.bytes[0], 'B');
  EXPECT_EQ(p.bytes[1], 'M');
  EXPECT_EQ(p.U32(14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(p.U32(18), 140u);
  EXPECT_EQ(p.U32(22), 54u);  // positive: bottom-up rows
  EXPECT_EQ(p.U16(26), 1);
  EXPECT_EQ(p.U16(28), 8);
  EXPECT_EQ(p.U32(30), 0u);  // uncompressed: a DIB section can hold it
  const uint32_t colours = p.U32(46);
  EXPECT_GE(colours, 2u);
  EXPECT_LE(colours, 256u);
  EXPECT_EQ(p.U32(10), 54u + 4u * colours);  // pixels right after the headers and the palette
  EXPECT_EQ(p.U32(2), p.bytes.size());
  EXPECT_EQ(p.bytes.size(), p.U32(10) + 140u * 54u);  // rows of 140 bytes, already a multiple of 4
  // Every pixel names a colour of the palette.
  for (size_t at = p.U32(10); at < p.bytes.size(); ++at) ASSERT_LT(p.bytes[at], colours) << "at byte " << at;
}

TEST(Logo, ShowsABlueGlobeBesideDarkWordsOnWhite) {
  const Picture p = Load();
  ASSERT_GE(p.bytes.size(), 54u);
  ASSERT_EQ(p.bytes.size(), p.U32(10) + 140u * 54u);
  struct Place {
    int x, y;
    const char* what;
  };
  // White: corners, round the globe, between globe and words, right margin.
  for (const Place& w : {Place{0, 0, "corner"}, Place{139, 53, "corner"}, Place{0, 53, "corner"},
                         Place{139, 0, "corner"}, Place{2, 3, "outside the globe's top left"},
                         Place{55, 27, "between globe and words"}, Place{90, 1, "above the l"}}) {
    const auto c = p.At(w.x, w.y);
    EXPECT_TRUE(c.r == 255 && c.g == 255 && c.b == 255) << w.what << ": " << c.r << "," << c.g << "," << c.b;
  }
  // The globe is blue across its disc: centre, near each edge.
  for (const Place& g : {Place{27, 27, "centre"}, Place{27, 6, "top"}, Place{27, 48, "bottom"},
                         Place{6, 27, "left"}, Place{48, 27, "right"}}) {
    const auto c = p.At(g.x, g.y);
    EXPECT_GT(c.b, c.r + 60) << g.what;
    EXPECT_GT(c.b, c.g) << g.what;
  }
  // Shaded: lit at the upper left, darker at the lower right.
  const auto lit = p.At(17, 17), shade = p.At(40, 40);
  EXPECT_GT(lit.r + lit.g + lit.b, shade.r + shade.g + shade.b + 120);
  // The stem of "l" in "qrl" and of "l" in "library": dark blue, and grey.
  const auto big_l = p.At(90, 10), small_l = p.At(61, 40);
  EXPECT_LT(big_l.r, 60);
  EXPECT_LT(big_l.g, 90);
  EXPECT_GT(big_l.b, big_l.r + 40);
  EXPECT_LT(small_l.r, 130);
  EXPECT_GE(small_l.b, small_l.r);
  EXPECT_LT(small_l.b - small_l.r, 60);
}

}  // namespace
