// The charts' test bench: a graphics page with the 80 x 43 text grid as the
// paint program sets it, the default pattern set, data builders, and readers
// for what the charts leave: pixels, glyphs moved as images, the title box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "paint/fill/pattern_set.h"
#include "paint/graph/graph_data.h"
#include "surface/surface.h"
#include "surface/testing/page_bounds.h"

namespace paint_test {

using Chart = void (*)(surface::Surface&, const paint::GraphData&, const paint::PatternSet&);

using Rect = testing_support::PixelBox;

// A window coordinate on a viewport axis, rounded as the surface rounds: `w1`
// maps onto pixel `p1`, `w2` onto `p2`.
inline int Pixel(double v, double w1, double w2, int p1, int p2) {
  return static_cast<int>(std::floor(p1 + (v - w1) * (p2 - p1) / (w2 - w1) + 0.5));
}

// The attribute a tile gives the page pixel (x, y), 4 bytes per tile row.
inline int TileAttr(std::span<const uint8_t> tile, int x, int y) {
  const size_t rows = tile.size() / 4;
  int attr = 0;
  for (size_t plane = 0; plane < 4; ++plane)
    attr |= ((tile[(static_cast<size_t>(y) % rows) * 4 + plane] >> (7 - x % 8)) & 1) << plane;
  return attr;
}

// An item list with Largest and Smallest kept as loading a file keeps them.
inline paint::GraphData Items(const std::vector<std::pair<std::string, float>>& items, std::string title = "") {
  paint::GraphData d;
  d.title = std::move(title);
  d.item_count = static_cast<int>(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    d.labels[i] = items[i].first;
    d.values[i] = items[i].second;
    d.largest = std::max(d.largest, items[i].second);
    d.smallest = std::min(d.smallest, items[i].second);
  }
  return d;
}

// An X x Y grid with cell (i, j), counted from 1, given by `value`.
inline paint::GraphData Grid(int xs, int ys, const std::function<float(int, int)>& value, std::string title = "") {
  paint::GraphData d;
  d.title = std::move(title);
  d.x_count = xs;
  d.y_count = ys;
  for (int i = 1; i <= xs; ++i)
    for (int j = 1; j <= ys; ++j) d.grid[i - 1][j - 1] = value(i, j);
  return d;
}

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  // A cleared graphics page, the 80 x 43 grid and the default pattern set.
  void Reset() {
    surface::InitSurface(s);
    surface::SetScreenMode(s, surface::Mode::Graphics, 0, 0);
    surface::SetTextGrid(s, 80, 43);
    s.on_error = [this](int code) { errors.push_back(code); };
    patterns = paint::DefaultPatternSet();
  }

  void ItemFill(char mode) { patterns.settings[30] = mode; }
  void GridFill(char mode) { patterns.settings[31] = mode; }

  int Px(int x, int y) const { return s.pages[0][static_cast<size_t>(y) * surface::kWidth + x]; }

  // The smallest rectangle within `area` holding every pixel of `attr`.
  Rect BoundsIn(int attr, Rect area = testing_support::kWholePage) const {
    return testing_support::BoundsOf(s.pages[0], attr, area);
  }

  int CountIn(int attr, Rect area) const {
    int n = 0;
    for (int y = area.y1; y <= area.y2; ++y)
      for (int x = area.x1; x <= area.x2; ++x) n += Px(x, y) == attr;
    return n;
  }

  // True when the 8 x 8 block at (x, y) is exactly the glyph of `ch` in `attr` on black.
  bool GlyphAt(int x, int y, char ch, int attr) const {
    const uint8_t* glyph = surface::Glyph8(static_cast<uint8_t>(ch));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (Px(x + c, y + r) != (((glyph[r] >> (7 - c)) & 1) ? attr : 0)) return false;
    return true;
  }

  // The text of the characters laid side by side from (x, y), as GlyphAt reads them.
  bool TextAt(int x, int y, std::string_view text, int attr) const {
    for (size_t k = 0; k < text.size(); ++k)
      if (!GlyphAt(x + 8 * static_cast<int>(k), y, text[k], attr)) return false;
    return true;
  }

  std::string RowText(int row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(surface::ReadScreenChar(s, row, col));
    return text;
  }

  // The title inside a double-line box whose top is text row `row` ("" when no
  // whole box stands there), and the box's first column and colour.
  struct TitleBox {
    std::string title;
    int col = 0;
    int colour = 0;
  };
  TitleBox TitleBoxAt(int row) {
    const std::string top = RowText(row), middle = RowText(row + 1), bottom = RowText(row + 2);
    const size_t left = top.find('\xC9');
    const size_t right = top.find('\xBB');
    if (left == std::string::npos || right == std::string::npos || right < left) return {};
    const size_t length = right - left - 1;
    if (top.substr(left + 1, length) != std::string(length, '\xCD')) return {};
    if (bottom.substr(left, length + 2) != '\xC8' + std::string(length, '\xCD') + '\xBC') return {};
    if (middle[left] != '\xBA' || middle[right] != '\xBA') return {};
    const int col = static_cast<int>(left) + 1;
    return {middle.substr(left + 1, length), col, surface::ReadScreenChar(s, row, col, true)};
  }

  surface::Surface s;
  paint::PatternSet patterns;
  std::vector<int> errors;
};

}  // namespace paint_test
