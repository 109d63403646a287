// The grid charts: X values are groups, Y values series with a colour or tile
// each. The flat charts take at most 8 x 8 and explain the series in a legend
// row; the 3-d chart stands a block per cell on a diamond floor, back to front.
#include "paint/graph/two_axis_charts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "paint/core/screen_text.h"
#include "paint/graph/chart_blocks.h"
#include "paint/graph/chart_labels.h"

namespace paint {

namespace {

using surface::PutAction;

constexpr std::array<int, kMaxEntryGridSide> kSeriesStyles = {0xF0F0, 0xCCCC, 0xE2E2, 0x8CEF,
                                                              0xE6E6, 0x5656, 0xFFF0, 0x6666};

// Dark grey dots on the 3-d chart's floor.
constexpr std::array<uint8_t, 8> kFloorTile = {0, 0, 0, 17, 0, 0, 0, 68};

// The grid as a chart draws it: counts within the arrays and the value range
// with G- <= 0 <= G+ and a span that is never 0.
struct GridRange {
  int x = 0;
  int y = 0;
  ValueScale scale;
};

// Cell (i, j), counted from 1.
double Cell(const GraphData& data, int i, int j) {
  return ChartValue(data.grid[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)]);
}

GridRange RangeOf(const GraphData& data) {
  GridRange r;
  r.x = ChartCount(data.x_count, kMaxGridSide);
  r.y = ChartCount(data.y_count, kMaxGridSide);
  double smallest = 0, largest = 0;
  for (int i = 1; i <= r.x; ++i) {
    for (int j = 1; j <= r.y; ++j) {
      largest = std::max(largest, Cell(data, i, j));
      smallest = std::min(smallest, Cell(data, i, j));
    }
  }
  r.scale = ScaleBetween(smallest, largest);
  return r;
}

std::string_view XName(const GraphData& data, int i) {
  return FirstCharacters(data.x_names[static_cast<size_t>(i - 1)], kMaxNameLength);
}
std::string_view YName(const GraphData& data, int j) { return data.y_names[static_cast<size_t>(j - 1)]; }

// Series j fills with its tile or its attribute, up to the outlines in 7.
void SeriesFill(surface::Surface& s, const PatternSet& patterns, int j, double x, double y) {
  if (GridFillMode(patterns) == 'P') {
    surface::TileFill(s, x, y, patterns.tiles[static_cast<size_t>(j - 1)], 7);
  } else {
    surface::FloodFill(s, x, y, j, 7);
  }
}

// The flat charts draw at most 8 x 8; a larger grid gets a message and no chart.
bool RefusedForSize(surface::Surface& s, const GridRange& r) {
  if (r.x <= kMaxEntryGridSide && r.y <= kMaxEntryGridSide) return false;
  surface::ResetViewport(s);
  surface::ResetWindow(s);
  PrintAt(s, 1, 1, "Too many variables defined for this type of graph.  Strike any key to continue.");
  surface::WaitKeys(s);
  return true;
}

void StartPlot(surface::Surface& s, const PatternSet& patterns, int x1, int y1, int x2, int y2) {
  surface::ResetViewport(s);
  surface::ResetWindow(s);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetViewport(s, x1, y1, x2, y2, surface::kOmitted, ChartBorder(patterns));
}

void EndPlot(surface::Surface& s) {
  surface::ResetWindow(s);
  surface::ResetViewport(s);
}

// A number composed on row 2 ending in column 10 and moved with XOR to (x, y).
void MoveScaleNumber(surface::Surface& s, double value, double x, double y) {
  PrintEndingIn(s, 2, 10, ChartNumberText(value, 10));
  const surface::Image image = TakeImage(s, 0, 8, 79, 15);
  surface::PutImage(s, 0, 8, image, PutAction::Xor);
  PutOnPage(s, x, y, image, PutAction::Xor);
}

// The scale left of a vertical plot: G- at (0, bottom), step k at (0, top - rise * k).
void VerticalScaleLabels(surface::Surface& s, const GridRange& r, double bottom, double top, double rise) {
  MoveScaleNumber(s, r.scale.smallest, 0, bottom);
  for (int k = 1; k <= kScaleSteps; ++k) {
    MoveScaleNumber(s, ScaleValue(r.scale, k), 0, top - rise * k);
    BlankCells(s, 2, 11);
  }
}

// Each X name centred under its group at height y.
void GroupLabelsBelow(surface::Surface& s, const GraphData& data, const GridRange& r, double y) {
  if (r.x == 0) return;
  const double w = 520.0 / r.x;
  double c = w / 2 + 80;
  for (int i = 1; i <= r.x; ++i) {
    const std::string_view name = XName(data, i);
    const int length = static_cast<int>(name.size());
    PrintAt(s, 2, 1, name);
    PutOnPage(s, c - 4 * length, y, TakeImage(s, 0, 8, 8 * length, 15), PutAction::Xor);
    BlankCells(s, 2, 12);
    c += w;
  }
}

// A centred row of 80-pixel entries below the plot: the name, and under it a
// box filled as its series' bars are.
void BarLegend(surface::Surface& s, const GraphData& data, const GridRange& r, const PatternSet& patterns) {
  double x = (640 - 80.0 * r.y) / 2;
  for (int j = 1; j <= r.y; ++j) {
    PrintAt(s, 2, 1, LastCharacters(YName(data, j), kMaxNameLength));
    PutOnPage(s, x, 307, TakeImage(s, 0, 8, 79, 15), PutAction::Xor);
    surface::DrawBox(s, x, 315, x + 75, 340, 7);
    SeriesFill(s, patterns, j, x + 40, 328);
    BlankCells(s, 2, 12);
    x += 80;
  }
}

// The flat charts box a title only when it is more than a single blank, in the
// current foreground.
void FlatTitleBox(surface::Surface& s, const GraphData& data, int row) {
  if (data.title.empty() || data.title == " ") return;
  DrawTitleBox(s, data.title, row);
}

}  // namespace

void GroupedVerticalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const GridRange r = RangeOf(data);
  if (RefusedForSize(s, r)) return;
  StartPlot(s, patterns, 81, 56, 600, 277);
  surface::SetWindow(s, 96, r.scale.smallest, 650, r.scale.largest, true);
  surface::SetColors(s, 7);
  ValueGridLines(s, r.scale, 96, 650, 0x8000);
  if (r.x > 0 && r.y > 0) {
    const double b = 440.0 / (r.x * r.y), a = 116.0 / (r.x + 1);
    double x = 96;
    for (int i = 1; i <= r.x; ++i) {
      x += a;
      for (int j = 1; j <= r.y; ++j) {
        const double v = Cell(data, i, j);
        surface::FillBox(s, x, v, x + b, 0, 0);
        surface::DrawBox(s, x, v, x + b, 0, 7);
        if (std::fabs(v) > r.scale.span / 50) SeriesFill(s, patterns, j, x + b / 2, v / 2);
        x += b;
      }
    }
  }
  EndPlot(s);
  surface::SetColors(s, 2);
  VerticalScaleLabels(s, r, 274, 273, 44);
  surface::SetColors(s, 7);
  GroupLabelsBelow(s, data, r, 280);
  BarLegend(s, data, r, patterns);
  FlatTitleBox(s, data, 3);
}

void GroupedHorizontalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const GridRange r = RangeOf(data);
  if (RefusedForSize(s, r)) return;
  StartPlot(s, patterns, 100, 35, 590, 290);
  surface::SetWindow(s, r.scale.smallest, 56, r.scale.largest, 277, false);
  surface::SetColors(s, 7);
  surface::DrawLine(s, r.scale.smallest, 56, r.scale.smallest, 277, surface::kOmitted, 0x8080);
  surface::DrawLine(s, 0, 56, 0, 277);
  for (int k = 1; k <= kScaleSteps; ++k) {
    const double x = ScaleValue(r.scale, k);
    surface::DrawLine(s, x, 56, x, 277, surface::kOmitted, 0x8080);
  }
  if (r.x > 0 && r.y > 0) {
    const double b = 180.0 / (r.x * r.y), a = 41.0 / (r.x + 1);
    double y = 56;
    for (int i = 1; i <= r.x; ++i) {
      y += a;
      for (int j = 1; j <= r.y; ++j) {
        const double v = Cell(data, i, j);
        surface::FillBox(s, v, y, 0, y + b, 0);
        surface::DrawBox(s, v, y, 0, y + b, 7);
        if (std::fabs(v) > r.scale.span / 50) SeriesFill(s, patterns, j, v / 2, y + b / 2);
        y += b;
      }
    }
  }
  EndPlot(s);

  // Scale labels centred under G- (x = 100) and the steps (98 pixels apart).
  // G-'s text is blanked too, so that no column of it shows in the next label.
  surface::SetColors(s, 2);
  for (int k = 0; k <= kScaleSteps; ++k) {
    const std::string text = ChartNumberText(ScaleValue(r.scale, k), 10);
    const int length = static_cast<int>(text.size());
    PrintAt(s, 2, 1, text);
    PutOnPage(s, 100 + 98 * k - 4 * length, 292, TakeImage(s, 0, 8, 8 * length, 15), PutAction::Xor);
    BlankCells(s, 2, 11);
  }

  // Group names end just left of the plot, level with their groups.
  surface::SetColors(s, 7);
  if (r.x > 0) {
    const double w = 255.0 / r.x;
    double y = w / 2 + 32;
    for (int i = 1; i <= r.x; ++i) {
      const std::string_view name = XName(data, i);
      const int length = static_cast<int>(name.size());
      PrintAt(s, 2, 1, name);
      PutOnPage(s, 96 - 8 * length, y, TakeImage(s, 0, 8, 8 * length, 15), PutAction::Xor);
      BlankCells(s, 2, 12);
      y += w;
    }
  }
  BarLegend(s, data, r, patterns);
  FlatTitleBox(s, data, 2);
}

void SeriesLinePlot(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const GridRange r = RangeOf(data);
  if (RefusedForSize(s, r)) return;
  const int xs = r.x;
  StartPlot(s, patterns, 81, 56, 600, 277);
  // With no X values the window keeps one unit of width.
  surface::SetWindow(s, 0, r.scale.smallest - r.scale.span / 45, std::max(xs, 1), r.scale.largest + r.scale.span / 45,
                     true);
  surface::SetColors(s, 7);
  ValueGridLines(s, r.scale, 0, xs, 0x8000);
  for (int i = 1; i <= xs; ++i) {
    for (int j = 1; j <= r.y; ++j) {
      const double x = i - 0.5, v = Cell(data, i, j);
      surface::FillBox(s, x - xs / 260.0, v - r.scale.span / 90, x + xs / 260.0, v + r.scale.span / 90, j);
    }
  }
  if (xs > 0) {
    for (int j = 1; j <= r.y; ++j) {
      surface::SetPixel(s, 0.5, Cell(data, 1, j));
      for (int i = 1; i <= xs; ++i) surface::DrawLineTo(s, i - 0.5, Cell(data, i, j), j, kSeriesStyles[j - 1]);
    }
  }
  EndPlot(s);
  VerticalScaleLabels(s, r, 269, 269, 42.66);
  GroupLabelsBelow(s, data, r, 282);

  // The legend shows each series' marker and line style under its name.
  double x = (640 - 80.0 * r.y) / 2;
  for (int j = 1; j <= r.y; ++j) {
    surface::SetColors(s, 15);
    PrintAt(s, 2, 1, FirstCharacters(YName(data, j), 9));
    PutOnPage(s, x, 307, TakeImage(s, 0, 8, 71, 15), PutAction::Xor);
    surface::FillBox(s, x + 35, 323, x + 39, 327, j);
    surface::DrawLine(s, x, 325, x + 75, 325, j, kSeriesStyles[j - 1]);
    BlankCells(s, 2, 12);
    x += 80;
  }
  surface::SetColors(s, 14);
  FlatTitleBox(s, data, 3);
  surface::SetColors(s, 7);
}

namespace {

// Moves one character composed at row 3, column 1 to (x, y) with XOR.
void MoveCharacter(surface::Surface& s, char c, double x, double y) {
  PrintAt(s, 3, 1, std::string(1, c));
  PutOnPage(s, x, y, TakeImage(s, 0, 16, 7, 23), PutAction::Xor);
}

}  // namespace

void ThreeDBarChart(surface::Surface& s, const GraphData& data, const PatternSet& /*patterns*/) {
  const int xs = ChartCount(data.x_count, kMaxGridSide), ys = ChartCount(data.y_count, kMaxGridSide);
  double largest = 0;  // M, the largest magnitude
  bool any_negative = false;
  for (int i = 1; i <= xs; ++i) {
    for (int j = 1; j <= ys; ++j) {
      largest = std::max(largest, std::fabs(Cell(data, i, j)));
      any_negative |= Cell(data, i, j) < 0;
    }
  }
  if (largest == 0) largest = kLeastLargest;

  surface::ResetViewport(s);
  surface::ResetWindow(s);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetColors(s, 7);
  PrintAt(s, 1, 1, Padded("Generating graph. Please wait...", 78));
  surface::SetColors(s, 3);

  // The floor is the diamond (0, 0), (-1, -1), (0, -2), (1, -1); X values run
  // from the back corner to the left one, series to the right one.
  surface::SetViewport(s, 96, 58, 566, 299);
  surface::SetWindow(s, -1.2, -2, 1.2, 2, true);
  surface::DrawLine(s, 0, 0, 0, 2);
  surface::DrawLine(s, 0, 2, -2, 0);
  surface::DrawLine(s, 0, 2, 2, 0);
  if (xs < 8 && ys < 8) {
    surface::DrawLine(s, 0, 0, -1, -1);
    surface::DrawLine(s, 0, 0, 1, -1);
    surface::DrawLine(s, -1, -1, 0, -2);
    surface::DrawLine(s, 0, -2, 1, -1);
  }
  const double wall_heights[] = {1.6, 1.2, 0.8, 0.4};
  for (double h : wall_heights) surface::DrawLine(s, 0, h, -2, h - 2, surface::kOmitted, 0x8080);
  for (double h : wall_heights) surface::DrawLine(s, 0, h, 2, h - 2, surface::kOmitted, 0x8080);
  if (!(xs > 7 || ys > 7 || (xs > 6 && ys > 5) || (xs > 5 && ys > 6))) surface::TileFill(s, 0, -1, kFloorTile, 3);

  if (xs > 0 && ys > 0) {
    const BlockClass size_class = BlockClassOf(xs, ys);
    for (int m = 1; m <= xs; ++m) {
      for (int o = 1; o <= ys; ++o)
        DrawBlock(s, BlockAt(m, o, xs, ys, Cell(data, m, o) * 2 / largest, size_class), size_class);
    }
  }
  EndPlot(s);

  const double label_rows[] = {127, 153, 178, 202, 226};
  for (int k = 0; k < kScaleSteps; ++k) {
    PrintEndingIn(s, 2, 10, ChartNumberText(largest * (kScaleSteps - k) / kScaleSteps, 10));
    PutOnPage(s, 16, label_rows[k], TakeImage(s, 0, 8, 79, 15), PutAction::Xor);
    BlankCells(s, 2, 11);
  }

  // Series names slope down to the left from the front-left edge, X names down
  // to the right from the front-right edge.
  for (int j = 1; j <= ys; ++j) {
    const std::string_view name = FirstCharacters(YName(data, j), kMaxNameLength);
    const double x = 125 + (j - 0.5) * 197 / ys, y = 240 + (j - 0.5) * 61 / ys;
    for (size_t k = 0; k < name.size(); ++k) MoveCharacter(s, name[name.size() - 1 - k], x - 8.0 * k, y + 3.0 * k);
    BlankCells(s, 3, 2);
  }
  for (int i = 1; i <= xs; ++i) {
    const std::string_view name = XName(data, i);
    const double x = 537 - (i - 0.5) * 197 / xs, y = 240 + (i - 0.5) * 61 / xs;
    for (size_t k = 0; k < name.size(); ++k) MoveCharacter(s, name[k], x + 8.0 * k, y + 3.0 * k);
    BlankCells(s, 3, 2);
  }

  if (!data.title.empty()) {
    surface::SetColors(s, 14);
    DrawTitleBox(s, data.title, 4);
    surface::SetColors(s, 7);
  }
  if (any_negative) {
    surface::SetColors(s, 12);
    PrintAt(s, 43, 21, "NOTE: Red Bars Indicate Negative Values");
  }
  surface::SetColors(s, 7);
  ClearStatusLine(s);
}

}  // namespace paint
