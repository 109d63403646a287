// Flood and tile fills: bounds, the start-on-border rule, tile anchoring, and
// agreement with a plain breadth-first fill on random, maze and spiral pages.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include "surface/tests/graphics_fixture.h"

namespace surface {
namespace {

// The attribute a tile gives pixel (x, y) of the page.
int TileAttr(std::span<const uint8_t> tile, int x, int y) {
  const size_t row = static_cast<size_t>(y) % (tile.size() / 4);
  int attr = 0;
  for (int plane = 0; plane < 4; ++plane)
    attr |= ((tile[row * 4 + static_cast<size_t>(plane)] >> (7 - x % 8)) & 1) << plane;
  return attr;
}

TEST_F(GraphicsTest, FloodFillStopsAtTheBorderAndFillsWhatItEncloses) {
  DrawBox(s_, 10, 10, 50, 40, 15);
  FillBox(s_, 20, 20, 30, 25, 4);  // already of the fill colour: filled through, not a wall
  DrawLine(s_, 11, 30, 49, 30, 2);
  FloodFill(s_, 12, 12, 4, 15);
  EXPECT_EQ(Count(4), 39 * 29);
  EXPECT_EQ(Count(15), 140);
  EXPECT_EQ(Count(0), kWidth * kHeight - 41 * 31);

  // The border omitted is the fill colour itself.
  Reset();
  DrawBox(s_, 10, 10, 50, 40, 6);
  FloodFill(s_, 30, 30, 6);
  EXPECT_EQ(Count(6), 41 * 31);

  // A gap in the outline lets the fill out over the whole page.
  Reset();
  DrawBox(s_, 10, 10, 50, 40, 15);
  SetPixel(s_, 50, 25, 0);
  FloodFill(s_, 30, 30, 3, 15);
  EXPECT_EQ(Count(3), kWidth * kHeight - 139);
}

TEST_F(GraphicsTest, FillStartedOnTheBorderOrOffThePageFillsNothing) {
  DrawBox(s_, 10, 10, 50, 40, 15);
  const std::vector<uint8_t> before = Page();
  const uint64_t generation = s_.generation;
  const uint8_t tile[4] = {255, 255, 255, 255};
  FloodFill(s_, 10, 20, 4, 15);
  FloodFill(s_, 30, 30, 0);  // the start already has the fill colour, which is the border
  FloodFill(s_, 640, 20, 4, 15);
  FloodFill(s_, -1, 20, 4, 15);
  TileFill(s_, 50, 40, tile, 15);
  TileFill(s_, 320, 400, tile, 15);
  SetViewport(s_, 100, 100, 200, 200);
  FloodFill(s_, 101, 0, 4, 15);  // outside the viewport
  EXPECT_EQ(Page(), before);
  EXPECT_EQ(s_.generation, generation);
}

TEST_F(GraphicsTest, FillsAreBoundedByTheViewport) {
  SetViewport(s_, 100, 50, 199, 99, kOmitted, 15);
  const uint8_t tile[4] = {0, 0, 0, 255};
  FloodFill(s_, 10, 10, 2, 15);
  EXPECT_EQ(Count(2), 100 * 50);
  TileFill(s_, 10, 10, tile, 15);
  EXPECT_EQ(Count(8), 100 * 50);
  EXPECT_EQ(Count(15), 2 * 102 + 2 * 50);

  // No frame: the viewport edge alone bounds the fill.
  Reset();
  SetViewport(s_, 300, 300, 639, 349);
  FloodFill(s_, 5, 5, 9, 15);
  EXPECT_EQ(Count(9), 340 * 50);
  EXPECT_EQ(Bounds(9), (Box{300, 300, 639, 349}));
}

TEST_F(GraphicsTest, TilesAreAnchoredToThePage) {
  const uint8_t tile[8] = {204, 204, 0, 0, 51, 51, 0, 0};
  auto expected = [](int x, int y) {
    const int col = x % 8;
    const bool cyan =
        y % 2 == 0 ? (col == 0 || col == 1 || col == 4 || col == 5) : (col == 2 || col == 3 || col == 6 || col == 7);
    return cyan ? 3 : 0;
  };
  TileFill(s_, 320, 175, tile, 15);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) wrong += Px(x, y) != expected(x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Count(3), kWidth * kHeight / 2);

  // At an odd viewport offset the pattern still follows page positions.
  Reset();
  SetViewport(s_, 13, 7, 40, 30);
  TileFill(s_, 0, 0, tile, 15);
  wrong = 0;
  int cyan = 0;
  for (int y = 7; y <= 30; ++y) {
    for (int x = 13; x <= 40; ++x) {
      wrong += Px(x, y) != expected(x, y);
      cyan += expected(x, y) == 3;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Count(3), cyan);  // nothing outside the viewport
}

TEST_F(GraphicsTest, TileFillWithoutBorderFillsTheStartAttributesArea) {
  DrawBox(s_, 10, 10, 50, 40, 15);
  FillBox(s_, 100, 100, 120, 120, 15);
  const uint8_t tile[32] = {0x0F};  // row 0: left half 0, right half 1; other rows all 0
  TileFill(s_, 30, 30, tile);       // the area of attribute 0 inside the box
  EXPECT_EQ(Bounds(1), (Box{12, 16, 47, 32}));
  EXPECT_EQ(Count(15), 140 + 21 * 21);
  EXPECT_EQ(Px(5, 16), 0);  // outside the box: untouched

  Reset();
  FillBox(s_, 0, 0, 639, 349, 7);
  FillBox(s_, 200, 100, 300, 150, 2);
  TileFill(s_, 0, 0, tile);  // the area of 7, around the block of 2
  EXPECT_EQ(Count(2), 101 * 51);
  EXPECT_EQ(Count(7), 0);
}

// A plain breadth-first fill over a copy of the page, for comparison.
std::vector<uint8_t> ReferenceFill(std::vector<uint8_t> page, Box clip, int sx, int sy,
                                   const std::function<bool(uint8_t)>& inside,
                                   const std::function<uint8_t(int, int)>& paint) {
  bool in[256];
  for (int v = 0; v < 256; ++v) in[v] = inside(static_cast<uint8_t>(v));
  std::vector<uint8_t> seen(page.size());
  std::vector<std::pair<int, int>> queue;  // every pixel found, in the order found
  auto visit = [&](int x, int y) {
    if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) return;
    const size_t i = static_cast<size_t>(y) * kWidth + x;
    if (seen[i] || !in[page[i]]) return;
    seen[i] = 1;
    queue.emplace_back(x, y);
  };
  visit(sx, sy);
  for (size_t head = 0; head < queue.size(); ++head) {
    const auto [x, y] = queue[head];
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
  for (auto [x, y] : queue) page[static_cast<size_t>(y) * kWidth + x] = paint(x, y);
  return page;
}

// The pages the fills are compared on: ragged random areas well above and near
// the density where walls start to cut the page apart, a branching maze of
// one-pixel corridors, and one long spiral corridor. Walls are 15; open pixels
// are mostly 1, with some 0 and 2 among them (fewer in the corridors, which
// they would cut too short).
enum class Pattern { kRandom30, kRandom45, kMaze, kSpiral };

void DrawPattern(std::vector<uint8_t>& page, Pattern pattern, std::mt19937& rng) {
  auto at = [&page](int x, int y) -> uint8_t& { return page[static_cast<size_t>(y) * kWidth + x]; };
  auto open = [&rng] {
    const unsigned r = rng() % 100;
    return static_cast<uint8_t>(r < 96 ? 1 : r < 98 ? 0 : 2);
  };
  if (pattern == Pattern::kRandom30 || pattern == Pattern::kRandom45) {
    const unsigned walls = pattern == Pattern::kRandom30 ? 30 : 45;
    for (uint8_t& p : page) {
      const unsigned r = rng() % 100;
      p = static_cast<uint8_t>(r < walls ? 15 : r < 92 ? 1 : r < 96 ? 0 : 2);
    }
    return;
  }
  std::fill(page.begin(), page.end(), 15);
  if (pattern == Pattern::kMaze) {
    // Cells on even coordinates, joined through the wall pixel between them by
    // a depth-first walk in random order.
    std::vector<std::pair<int, int>> path = {{0, 0}};
    at(0, 0) = open();
    while (!path.empty()) {
      const auto [x, y] = path.back();
      std::pair<int, int> ways[4];
      int n = 0;
      for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && nx < kWidth && ny >= 0 && ny < kHeight && at(nx, ny) == 15) ways[n++] = {dx, dy};
      }
      if (n == 0) {
        path.pop_back();
        continue;
      }
      const auto [dx, dy] = ways[rng() % static_cast<unsigned>(n)];
      at(x + dx / 2, y + dy / 2) = open();
      at(x + dx, y + dy) = open();
      path.emplace_back(x + dx, y + dy);
    }
    return;
  }
  // A corridor from the top-left corner round the page edge and inwards, each
  // lap two pixels inside the last.
  int x = 0, y = 0;
  auto carve_to = [&](int tx, int ty) {
    for (;;) {
      at(x, y) = open();
      if (x == tx && y == ty) return;
      x += (tx > x) - (tx < x);
      y += (ty > y) - (ty < y);
    }
  };
  for (int l = 0, t = 0, r = kWidth - 1, b = kHeight - 1; l <= r && t + 2 <= b; l += 2, t += 2, r -= 2, b -= 2) {
    carve_to(r, t);
    carve_to(r, b);
    carve_to(l, b);
    carve_to(l, t + 2);
  }
}

TEST_F(GraphicsTest, FillsMatchABreadthFirstFillOnRandomMazeAndSpiralPages) {
  // The tile yields the border (15), the fill area's old colours and others, so
  // only a fill that tracks what it has done stops exactly at the area.
  const uint8_t tile[32] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x00, 0x00, 0x00, 0x33, 0x0F, 0x0F,
                            0x00, 0xAA, 0x55, 0xFF, 0x0F, 0x00, 0x00, 0x00, 0x00, 0xC3, 0x3C,
                            0x00, 0x00, 0x18, 0x18, 0x18, 0x18, 0xFF, 0xFF, 0xFF, 0x00};
  const Box page{0, 0, kWidth - 1, kHeight - 1};
  const Box view{37, 21, 401, 250};
  struct Case {
    const char* name;
    Box clip;
    int border;  // kOmitted: the area of the start pixel's attribute (tile fill only)
    int colour;  // kOmitted: tile fill
  };
  const Case cases[] = {
      {"flood in the border colour", page, 15, 15}, {"flood in another colour", page, 15, 1},
      {"flood in a viewport", view, 15, 0},         {"tile up to a border", page, 15, kOmitted},
      {"tile in a viewport", view, 15, kOmitted},   {"tile over the start's attribute", page, kOmitted, kOmitted},
  };
  struct PageKind {
    Pattern pattern;
    unsigned seed;
  };
  const PageKind kinds[] = {{Pattern::kRandom30, 1},
                            {Pattern::kRandom30, 2},
                            {Pattern::kRandom45, 3},
                            {Pattern::kMaze, 4},
                            {Pattern::kSpiral, 5}};
  // Where in the clip rectangle the fill starts: a random point, and one of two
  // opposite corners or the middle of the right edge, turn about.
  enum class Start { kRandom, kTopLeft, kBottomRight, kRightEdge };
  for (size_t k = 0; k < std::size(kinds); ++k) {
    const PageKind& kind = kinds[k];
    std::mt19937 rng(kind.seed);
    std::vector<uint8_t> pattern(Page().size());
    DrawPattern(pattern, kind.pattern, rng);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      for (const Start start : {Start::kRandom, static_cast<Start>(1 + (k + i) % 3)}) {
        SCOPED_TRACE(::testing::Message() << c.name << ", pattern " << static_cast<int>(kind.pattern) << ", seed "
                                          << kind.seed << ", start " << static_cast<int>(start));
        ResetViewport(s_);
        Page() = pattern;
        int sx = c.clip.x1 + static_cast<int>(rng() % (c.clip.x2 - c.clip.x1 + 1));
        int sy = c.clip.y1 + static_cast<int>(rng() % (c.clip.y2 - c.clip.y1 + 1));
        if (start == Start::kTopLeft) sx = c.clip.x1, sy = c.clip.y1;
        if (start == Start::kBottomRight) sx = c.clip.x2, sy = c.clip.y2;
        if (start == Start::kRightEdge) sx = c.clip.x2, sy = (c.clip.y1 + c.clip.y2) / 2;
        Px(sx, sy) = 1;
        const uint8_t own = Px(sx, sy);
        std::function<bool(uint8_t)> inside = [&](uint8_t p) {
          return c.border == kOmitted ? p == own : p != c.border;
        };
        std::function<uint8_t(int, int)> paint = [&](int x, int y) {
          return static_cast<uint8_t>(c.colour == kOmitted ? TileAttr(tile, x, y) : c.colour);
        };
        const std::vector<uint8_t> expected = ReferenceFill(Page(), c.clip, sx, sy, inside, paint);
        if (c.clip.x1 != 0) SetViewport(s_, c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2);
        const double lx = sx - c.clip.x1, ly = sy - c.clip.y1;
        if (c.colour == kOmitted)
          TileFill(s_, lx, ly, tile, c.border);
        else
          FloodFill(s_, lx, ly, c.colour, c.border);
        EXPECT_TRUE(Page() == expected);
        EXPECT_EQ(s_.last_x, lx);
      }
    }
  }
}

}  // namespace
}  // namespace surface
