// Draws the library's logo: a shaded blue globe with meridians and parallels
// beside the words "qrl" and "library", on white, as a 140 x 54 BMP, or that
// times SCALE (the same drawing, for displays of SCALE x 96 DPI). Shapes are
// tested per sample and each pixel averages 6 x 6 samples, which gives smooth
// edges without any font or graphics library. The picture is stored with a
// palette of at most 256 colours, one byte a pixel, a third of the size of
// 24 bits a pixel: the drawing's colours (a few thousand shades, most of them
// seen a few times) are reduced by median cut, each pixel taking the nearest.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 140;
constexpr int kHeight = 54;
constexpr int kSamples = 6;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// ---- Globe ---------------------------------------------------------------

constexpr double kGlobeX = 27.0, kGlobeY = 27.0, kGlobeR = 24.5;
constexpr double kTilt = 22.0 * kPi / 180.0;  // the north pole leans towards the viewer
constexpr double kGridDegrees = 30.0;
constexpr double kLineHalfWidth = 0.55;  // pixels

// Colour of the globe at a sample, or false outside it.
bool Globe(double x, double y, Rgb* out) {
  const double nx = (x - kGlobeX) / kGlobeR, ny = (kGlobeY - y) / kGlobeR;  // y up
  const double d2 = nx * nx + ny * ny;
  if (d2 > 1.0) return false;
  const double nz = std::sqrt(1.0 - d2);

  // Light from the upper left, in front; a soft highlight and a darker limb.
  const double lx = -0.45, ly = 0.55, lz = 0.70;
  const double len = std::sqrt(lx * lx + ly * ly + lz * lz);
  const double lambert = std::max(0.0, (nx * lx + ny * ly + nz * lz) / len);
  const Rgb dark{14, 52, 128}, light{110, 178, 240};
  Rgb c = Mix(dark, light, std::pow(lambert, 1.2));
  const double hx = nx + 0.38, hy = ny - 0.42;
  const double highlight = std::max(0.0, 1.0 - std::sqrt(hx * hx + hy * hy) / 0.55);
  c = Mix(c, Rgb{235, 246, 255}, 0.55 * highlight * highlight);

  // Grid: latitude and longitude of the point on the tilted sphere.
  const double gy = ny * std::cos(kTilt) + nz * std::sin(kTilt);
  const double gz = -ny * std::sin(kTilt) + nz * std::cos(kTilt);
  const double lat = std::asin(std::clamp(gy, -1.0, 1.0));
  const double lon = std::atan2(nx, gz);
  const double step = kGridDegrees * kPi / 180.0;
  auto off = [&](double a) {
    const double k = std::round(a / step);
    return std::fabs(a - k * step);
  };
  // Angular distance to the nearest line, as pixels on the sphere's surface.
  const double to_parallel = off(lat) * kGlobeR;
  const double to_meridian = off(lon) * kGlobeR * std::cos(lat);
  const bool on_parallel = to_parallel < kLineHalfWidth && std::fabs(lat) < 80.0 * kPi / 180.0;
  const bool on_meridian = to_meridian < kLineHalfWidth && std::fabs(lat) < 75.0 * kPi / 180.0;
  if (on_parallel || on_meridian) c = Mix(c, Rgb{255, 255, 255}, 0.30 + 0.35 * lambert);

  // A thin darker rim.
  const double rim = (1.0 - std::sqrt(d2)) * kGlobeR;
  if (rim < 0.9) c = Mix(c, Rgb{10, 38, 96}, 0.7);
  *out = c;
  return true;
}

// ---- Letters ---------------------------------------------------------------

// Lower-case letters built from bars, rings and strokes on a baseline.
struct Style {
  double x_height, ascender, descender, stroke, gap;
  Rgb colour;
};

struct Pen {
  double x;         // left edge of the next letter
  double baseline;  // y of the baseline (y grows downwards)
  Style s;
};

bool InBar(double px, double py, double x0, double y0, double x1, double y1) {
  return px >= x0 && px <= x1 && py >= y0 && py <= y1;
}

// Ring of mid radius r and the pen's stroke around (cx, cy), limited to the
// angles [a0, a1] in degrees (0 to the right, counterclockwise, y up).
bool InRing(double px, double py, double cx, double cy, double r, double w, double a0 = -360, double a1 = 360) {
  const double dx = px - cx, dy = cy - py;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (std::fabs(d - r) > w / 2) return false;
  double a = std::atan2(dy, dx) * 180.0 / kPi;
  if (a < a0) a += 360;
  return a >= a0 && a <= a1;
}

// A straight stroke of width w between two points, cut at the y limits.
bool InStroke(double px, double py, double x0, double y0, double x1, double y1, double w, double ymin,
              double ymax) {
  if (py < ymin || py > ymax) return false;
  const double vx = x1 - x0, vy = y1 - y0;
  double t = ((px - x0) * vx + (py - y0) * vy) / (vx * vx + vy * vy);
  t = std::clamp(t, -0.2, 1.2);  // run past the ends; the y limits cut them flat
  const double dx = px - (x0 + t * vx), dy = py - (y0 + t * vy);
  return dx * dx + dy * dy <= w * w / 4;
}

// Whether the sample lies on `letter` drawn at the pen; returns its advance.
double Letter(char letter, const Pen& pen, double px, double py, bool* hit) {
  const Style& s = pen.s;
  const double x0 = pen.x, b = pen.baseline, xh = s.x_height, w = s.stroke;
  const double top = b - xh;
  const double bowl_r = (xh - w) / 2;
  const double bowl_cy = b - xh / 2;
  bool on = false;
  double width = 0;
  switch (letter) {
    case 'q':
    case 'a': {
      width = xh * 0.92;
      const double cx = x0 + width / 2 - w * 0.1;
      on = InRing(px, py, cx, bowl_cy, std::min(bowl_r, (width - w) / 2), w);
      const double bottom = letter == 'q' ? b + s.descender : b;
      on = on || InBar(px, py, x0 + width - w, top, x0 + width, bottom);
      break;
    }
    case 'b': {
      width = xh * 0.92;
      const double cx = x0 + width / 2 + w * 0.1;
      on = InRing(px, py, cx, bowl_cy, std::min(bowl_r, (width - w) / 2), w);
      on = on || InBar(px, py, x0, b - s.ascender, x0 + w, b);
      break;
    }
    case 'r': {
      width = xh * 0.58;
      const double r = (width - w / 2) * 0.78;
      on = InBar(px, py, x0, top, x0 + w, b);
      on = on || InRing(px, py, x0 + w / 2 + r, top + r + w / 2, r, w, 45, 180);
      break;
    }
    case 'l':
      width = w;
      on = InBar(px, py, x0, b - s.ascender, x0 + w, b);
      break;
    case 'i': {
      width = w;
      on = InBar(px, py, x0, top, x0 + w, b);
      const double dot_y = top - w * 1.35, dx = px - (x0 + w / 2), dy = py - dot_y;
      on = on || dx * dx + dy * dy <= (w * 0.62) * (w * 0.62);
      break;
    }
    case 'y': {
      width = xh * 0.9;
      const double mid = x0 + width / 2;
      on = InStroke(px, py, x0 + w * 0.45, top, mid, b, w, top, b);
      on = on || InStroke(px, py, x0 + width - w * 0.45, top, mid - xh * 0.28, b + s.descender, w, top,
                          b + s.descender);
      break;
    }
  }
  *hit = on;
  return width + s.gap;
}

bool Word(const std::string& word, Pen pen, double px, double py, Rgb* out) {
  for (char c : word) {
    bool hit = false;
    pen.x += Letter(c, pen, px, py, &hit);
    if (hit) {
      *out = pen.s.colour;
      return true;
    }
  }
  return false;
}

Rgb Sample(double x, double y) {
  Rgb c{255, 255, 255};
  if (Globe(x, y, &c)) return c;
  const Style big{15.0, 21.0, 7.0, 3.6, 3.0, Rgb{22, 58, 112}};
  const Style small{11.0, 15.5, 5.0, 2.5, 2.3, Rgb{84, 96, 112}};
  if (Word("qrl", Pen{60.0, 24.0, big}, x, y, &c)) return c;
  if (Word("library", Pen{60.0, 47.5, small}, x, y, &c)) return c;
  return Rgb{255, 255, 255};
}

// ---- Palette -----------------------------------------------------------------

struct Colour {
  uint8_t b, g, r;
  bool operator<(const Colour& o) const { return std::tie(b, g, r) < std::tie(o.b, o.g, o.r); }
  uint8_t operator[](int channel) const { return channel == 0 ? b : channel == 1 ? g : r; }
};

struct Counted {
  Colour colour;
  long count;
};

// A group of the drawing's colours, and what merging them into one costs.
struct Box {
  std::vector<Counted> colours;
  double error = 0;  // sum over the pixels of the squared distance to the mean
  Colour mean{};
};

void Measure(Box& box) {
  double n = 0, sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
  for (const Counted& c : box.colours)
    for (int ch = 0; ch < 3; ++ch) {
      sum[ch] += c.count * double(c.colour[ch]);
      squares[ch] += c.count * double(c.colour[ch]) * c.colour[ch];
    }
  for (const Counted& c : box.colours) n += c.count;
  box.error = 0;
  uint8_t mean[3];
  for (int ch = 0; ch < 3; ++ch) {
    box.error += squares[ch] - sum[ch] * sum[ch] / n;
    mean[ch] = static_cast<uint8_t>(std::lround(sum[ch] / n));
  }
  box.mean = Colour{mean[0], mean[1], mean[2]};
}

// At most 256 colours: the box that costs most is cut in two at the weighted
// median of its widest channel, until there are 256 boxes or none to cut.
std::vector<Colour> Palette(const std::map<Colour, long>& histogram) {
  std::vector<Box> boxes(1);
  for (const auto& [colour, count] : histogram) boxes[0].colours.push_back({colour, count});
  Measure(boxes[0]);
  while (boxes.size() < 256) {
    auto worst = std::max_element(boxes.begin(), boxes.end(),
                                  [](const Box& a, const Box& b) { return a.error < b.error; });
    if (worst->colours.size() < 2 || worst->error <= 0) break;
    int widest = 0, width = -1;
    for (int ch = 0; ch < 3; ++ch) {
      const auto [lo, hi] = std::minmax_element(worst->colours.begin(), worst->colours.end(),
                                                [ch](const Counted& a, const Counted& b) { return a.colour[ch] < b.colour[ch]; });
      if (hi->colour[ch] - lo->colour[ch] > width) widest = ch, width = hi->colour[ch] - lo->colour[ch];
    }
    std::vector<Counted>& cs = worst->colours;
    std::stable_sort(cs.begin(), cs.end(),
                     [widest](const Counted& a, const Counted& b) { return a.colour[widest] < b.colour[widest]; });
    long total = 0, seen = 0;
    for (const Counted& c : cs) total += c.count;
    size_t cut = 1;
    for (; cut < cs.size() - 1; ++cut) {
      seen += cs[cut - 1].count;
      if (2 * seen >= total) break;
    }
    Box upper;
    upper.colours.assign(cs.begin() + static_cast<long>(cut), cs.end());
    cs.erase(cs.begin() + static_cast<long>(cut), cs.end());
    Measure(*worst);
    Measure(upper);
    boxes.push_back(std::move(upper));
  }
  std::vector<Colour> palette;
  for (const Box& box : boxes) palette.push_back(box.mean);
  return palette;
}

uint8_t Nearest(const std::vector<Colour>& palette, Colour c) {
  size_t best = 0;
  long best_distance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    long d = 0;
    for (int ch = 0; ch < 3; ++ch) d += long(palette[i][ch] - c[ch]) * (palette[i][ch] - c[ch]);
    if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
  if ((argc != 2 && argc != 3) || scale < 1 || scale > 4) {
    std::fprintf(stderr, "usage: qrllogo OUTPUT.bmp [SCALE 1..4]\n");
    return 2;
  }
  const int width = kWidth * scale, height = kHeight * scale;
  std::vector<Colour> drawn(static_cast<size_t>(width) * height);  // top row first
  std::map<Colour, long> histogram;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgb sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb c = Sample((x + (sx + 0.5) / kSamples) / scale, (y + (sy + 0.5) / kSamples) / scale);
          sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
      const double n = kSamples * kSamples;
      const Colour c{static_cast<uint8_t>(std::lround(sum.b / n)), static_cast<uint8_t>(std::lround(sum.g / n)),
                     static_cast<uint8_t>(std::lround(sum.r / n))};
      drawn[static_cast<size_t>(y) * width + x] = c;
      ++histogram[c];
    }
  }
  const std::vector<Colour> palette = Palette(histogram);
  const int stride = width;  // 140 times the scale, a multiple of 4
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)  // bottom-up rows
      pixels[static_cast<size_t>(height - 1 - y) * stride + x] =
          Nearest(palette, drawn[static_cast<size_t>(y) * width + x]);
  auto put16 = [](std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); };
  auto put32 = [&](std::string& s, uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); };
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
  std::string header;
  header += "BM";
  put32(header, offset + static_cast<uint32_t>(pixels.size()));
  put32(header, 0);
  put32(header, offset);
  put32(header, 40);
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  put16(header, 1);
  put16(header, 8);
  put32(header, 0);  // BI_RGB
  put32(header, static_cast<uint32_t>(pixels.size()));
  put32(header, 3780u * static_cast<uint32_t>(scale));  // 96 dots per inch, times the scale
  put32(header, 3780u * static_cast<uint32_t>(scale));
  put32(header, static_cast<uint32_t>(palette.size()));  // colours in the table
  put32(header, 0);
  for (const Colour& c : palette) header += char(c.b), header += char(c.g), header += char(c.r), header += '\0';
  std::ofstream out(argv[1], std::ios::binary);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  if (!out) {
    std::fprintf(stderr, "qrllogo: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
