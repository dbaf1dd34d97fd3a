// Plain rectangles and points for the layout and drawing arithmetic. A
// rectangle covers columns Left to Right-1 and rows Top to Bottom-1.
#pragma once

namespace qrl {

struct Point {
  int X = 0;
  int Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace qrl
