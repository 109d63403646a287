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

GridRange GridRangeOf(const GraphData& data) {
  GridRange range;
  range.x = ChartCount(data.x_count, kMaxGridSide);
  range.y = ChartCount(data.y_count, kMaxGridSide);
  double smallest = 0, largest = 0;
  for (int i = 1; i <= range.x; ++i) {
    for (int j = 1; j <= range.y; ++j) {
      largest = std::max(largest, Cell(data, i, j));
      smallest = std::min(smallest, Cell(data, i, j));
    }
  }
  range.scale = ScaleBetween(smallest, largest);
  return range;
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
bool RefusedForSize(surface::Surface& s, const GridRange& range) {
  if (range.x <= kMaxEntryGridSide && range.y <= kMaxEntryGridSide) return false;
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

// A number composed on row 2 ending in column 10 and moved with XOR to (x, y).
void MoveScaleNumber(surface::Surface& s, double value, double x, double y) {
  PrintEndingIn(s, 2, 10, ChartNumberText(value, 10));
  const surface::Image image = TakeImage(s, 0, 8, 79, 15);
  surface::PutImage(s, 0, 8, image, PutAction::Xor);
  PutOnPage(s, x, y, image, PutAction::Xor);
}

// The scale left of a vertical plot: G- at (0, bottom), step k at (0, top - rise * k).
void VerticalScaleLabels(surface::Surface& s, const GridRange& range, double bottom, double top, double rise) {
  MoveScaleNumber(s, range.scale.smallest, 0, bottom);
  for (int k = 1; k <= kScaleSteps; ++k) {
    MoveScaleNumber(s, ScaleValue(range.scale, k), 0, top - rise * k);
    BlankCells(s, 2, 11);
  }
}

// Each X name centred under its group at height y.
void GroupLabelsBelow(surface::Surface& s, const GraphData& data, const GridRange& range, double y) {
  if (range.x == 0) return;
  const double group_width = 520.0 / range.x;
  double centre = group_width / 2 + 80;
  for (int i = 1; i <= range.x; ++i) {
    const std::string_view name = XName(data, i);
    const int length = static_cast<int>(name.size());
    PrintAt(s, 2, 1, name);
    PutOnPage(s, centre - 4 * length, y, TakeImage(s, 0, 8, 8 * length, 15), PutAction::Xor);
    BlankCells(s, 2, 12);
    centre += group_width;
  }
}

// A centred row of 80-pixel entries below the plot: the name, and under it a
// box filled as its series' bars are.
void BarLegend(surface::Surface& s, const GraphData& data, const GridRange& range, const PatternSet& patterns) {
  double x = (640 - 80.0 * range.y) / 2;
  for (int j = 1; j <= range.y; ++j) {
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
  const GridRange range = GridRangeOf(data);
  if (RefusedForSize(s, range)) return;
  StartPlot(s, patterns, 81, 56, 600, 277);
  surface::SetWindow(s, 96, range.scale.smallest, 650, range.scale.largest, true);
  surface::SetColors(s, 7);
  ValueGridLines(s, range.scale, 96, 650, 0x8000);
  if (range.x > 0 && range.y > 0) {
    const double bar_width = 440.0 / (range.x * range.y), group_gap = 116.0 / (range.x + 1);
    double x = 96;
    for (int i = 1; i <= range.x; ++i) {
      x += group_gap;
      for (int j = 1; j <= range.y; ++j) {
        const double value = Cell(data, i, j);
        surface::FillBox(s, x, value, x + bar_width, 0, 0);
        surface::DrawBox(s, x, value, x + bar_width, 0, 7);
        if (std::fabs(value) > range.scale.span / 50) SeriesFill(s, patterns, j, x + bar_width / 2, value / 2);
        x += bar_width;
      }
    }
  }
  EndPlot(s);
  surface::SetColors(s, 2);
  VerticalScaleLabels(s, range, 274, 273, 44);
  surface::SetColors(s, 7);
  GroupLabelsBelow(s, data, range, 280);
  BarLegend(s, data, range, patterns);
  FlatTitleBox(s, data, 3);
}

void GroupedHorizontalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const GridRange range = GridRangeOf(data);
  if (RefusedForSize(s, range)) return;
  StartPlot(s, patterns, 100, 35, 590, 290);
  surface::SetWindow(s, range.scale.smallest, 56, range.scale.largest, 277, false);
  surface::SetColors(s, 7);
  surface::DrawLine(s, range.scale.smallest, 56, range.scale.smallest, 277, surface::kOmitted, 0x8080);
  surface::DrawLine(s, 0, 56, 0, 277);
  for (int k = 1; k <= kScaleSteps; ++k) {
    const double x = ScaleValue(range.scale, k);
    surface::DrawLine(s, x, 56, x, 277, surface::kOmitted, 0x8080);
  }
  if (range.x > 0 && range.y > 0) {
    const double bar_height = 180.0 / (range.x * range.y), group_gap = 41.0 / (range.x + 1);
    double y = 56;
    for (int i = 1; i <= range.x; ++i) {
      y += group_gap;
      for (int j = 1; j <= range.y; ++j) {
        const double value = Cell(data, i, j);
        surface::FillBox(s, value, y, 0, y + bar_height, 0);
        surface::DrawBox(s, value, y, 0, y + bar_height, 7);
        if (std::fabs(value) > range.scale.span / 50) SeriesFill(s, patterns, j, value / 2, y + bar_height / 2);
        y += bar_height;
      }
    }
  }
  EndPlot(s);

  // Scale labels centred under G- (x = 100) and the steps (98 pixels apart).
  // G-'s text is blanked too, so that no column of it shows in the next label.
  surface::SetColors(s, 2);
  for (int k = 0; k <= kScaleSteps; ++k) {
    const std::string text = ChartNumberText(ScaleValue(range.scale, k), 10);
    const int length = static_cast<int>(text.size());
    PrintAt(s, 2, 1, text);
    PutOnPage(s, 100 + 98 * k - 4 * length, 292, TakeImage(s, 0, 8, 8 * length, 15), PutAction::Xor);
    BlankCells(s, 2, 11);
  }

  // Group names end just left of the plot, level with their groups.
  surface::SetColors(s, 7);
  if (range.x > 0) {
    const double group_height = 255.0 / range.x;
    double y = group_height / 2 + 32;
    for (int i = 1; i <= range.x; ++i) {
      const std::string_view name = XName(data, i);
      const int length = static_cast<int>(name.size());
      PrintAt(s, 2, 1, name);
      PutOnPage(s, 96 - 8 * length, y, TakeImage(s, 0, 8, 8 * length, 15), PutAction::Xor);
      BlankCells(s, 2, 12);
      y += group_height;
    }
  }
  BarLegend(s, data, range, patterns);
  FlatTitleBox(s, data, 2);
}

void SeriesLinePlot(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const GridRange range = GridRangeOf(data);
  if (RefusedForSize(s, range)) return;
  const int xs = range.x;
  StartPlot(s, patterns, 81, 56, 600, 277);
  // With no X values the window keeps one unit of width.
  surface::SetWindow(s, 0, range.scale.smallest - range.scale.span / 45, std::max(xs, 1),
                     range.scale.largest + range.scale.span / 45, true);
  surface::SetColors(s, 7);
  ValueGridLines(s, range.scale, 0, xs, 0x8000);
  for (int i = 1; i <= xs; ++i) {
    for (int j = 1; j <= range.y; ++j) {
      const double x = i - 0.5, value = Cell(data, i, j);
      surface::FillBox(s, x - xs / 260.0, value - range.scale.span / 90, x + xs / 260.0, value + range.scale.span / 90,
                       j);
    }
  }
  if (xs > 0) {
    for (int j = 1; j <= range.y; ++j) {
      surface::SetPixel(s, 0.5, Cell(data, 1, j));
      for (int i = 1; i <= xs; ++i) surface::DrawLineTo(s, i - 0.5, Cell(data, i, j), j, kSeriesStyles[j - 1]);
    }
  }
  EndPlot(s);
  VerticalScaleLabels(s, range, 269, 269, 42.66);
  GroupLabelsBelow(s, data, range, 282);

  // The legend shows each series' marker and line style under its name.
  double x = (640 - 80.0 * range.y) / 2;
  for (int j = 1; j <= range.y; ++j) {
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

// The 3-d chart's floor is the diamond (0, 0), (-1, -1), (0, -2), (1, -1) in
// window units: X values run from its back corner towards the left one,
// series towards the right one. Its walls rise from the back edges to 2.
constexpr double kWallHeights[] = {1.6, 1.2, 0.8, 0.4};  // the dotted lines across both walls

// Grids up to this side show the floor's front edges; the dots of the floor
// only fit under the smaller of them.
constexpr int kMostSideWithFrontEdges = 7;
bool FloorDotsFit(int xs, int ys) { return !(xs > 7 || ys > 7 || (xs > 6 && ys > 5) || (xs > 5 && ys > 6)); }

// Where the names start on the page and how far they go: from the floor's
// left corner (series) or right corner (X values) along its front edges,
// which run 197 pixels across and 61 down, one character 8 across and 3 down.
constexpr double kSeriesNamesX = 125;
constexpr double kXNamesX = 537;
constexpr double kNamesY = 240;
constexpr double kFrontEdgeAcross = 197;
constexpr double kFrontEdgeDown = 61;
constexpr double kNameStepAcross = 8;
constexpr double kNameStepDown = 3;

// The scale numbers beside the back wall, level with its dotted lines and top.
constexpr double kScaleLabelRows[] = {127, 153, 178, 202, 226};

// Moves one character composed at row 3, column 1 to (x, y) with XOR.
void MoveCharacter(surface::Surface& s, char character, double x, double y) {
  PrintAt(s, 3, 1, std::string(1, character));
  PutOnPage(s, x, y, TakeImage(s, 0, 16, 7, 23), PutAction::Xor);
}

// The floor, its walls with their dotted lines, and the floor's dots.
void DrawFloor(surface::Surface& s, int xs, int ys) {
  // The window puts the diamond on the page; the walls' edges and lines run
  // on past its sides and are cut off there by the viewport.
  surface::SetViewport(s, 96, 58, 566, 299);
  surface::SetWindow(s, -1.2, -2, 1.2, 2, true);
  surface::DrawLine(s, 0, 0, 0, 2);
  surface::DrawLine(s, 0, 2, -2, 0);
  surface::DrawLine(s, 0, 2, 2, 0);
  if (xs <= kMostSideWithFrontEdges && ys <= kMostSideWithFrontEdges) {
    surface::DrawLine(s, 0, 0, -1, -1);
    surface::DrawLine(s, 0, 0, 1, -1);
    surface::DrawLine(s, -1, -1, 0, -2);
    surface::DrawLine(s, 0, -2, 1, -1);
  }
  for (double height : kWallHeights) surface::DrawLine(s, 0, height, -2, height - 2, surface::kOmitted, 0x8080);
  for (double height : kWallHeights) surface::DrawLine(s, 0, height, 2, height - 2, surface::kOmitted, 0x8080);
  if (FloorDotsFit(xs, ys)) surface::TileFill(s, 0, -1, kFloorTile, 3);
}

// A block per cell, back to front, the largest magnitude 2 units tall.
void DrawBlocks(surface::Surface& s, const GraphData& data, int xs, int ys, double largest) {
  if (xs == 0 || ys == 0) return;
  const BlockClass size_class = BlockClassOf(xs, ys);
  for (int x_value = 1; x_value <= xs; ++x_value) {
    for (int series = 1; series <= ys; ++series) {
      const double height = Cell(data, x_value, series) * 2 / largest;
      DrawBlock(s, BlockAt(x_value, series, xs, ys, height, size_class), size_class);
    }
  }
}

// The scale from the largest magnitude down, then the series names sloping
// down to the left from the front-left edge and the X names down to the
// right from the front-right edge.
void ThreeDLabels(surface::Surface& s, const GraphData& data, int xs, int ys, double largest) {
  for (int k = 0; k < kScaleSteps; ++k) {
    PrintEndingIn(s, 2, 10, ChartNumberText(largest * (kScaleSteps - k) / kScaleSteps, 10));
    PutOnPage(s, 16, kScaleLabelRows[k], TakeImage(s, 0, 8, 79, 15), PutAction::Xor);
    BlankCells(s, 2, 11);
  }
  for (int j = 1; j <= ys; ++j) {
    const std::string_view name = FirstCharacters(YName(data, j), kMaxNameLength);
    const double x = kSeriesNamesX + (j - 0.5) * kFrontEdgeAcross / ys, y = kNamesY + (j - 0.5) * kFrontEdgeDown / ys;
    for (size_t k = 0; k < name.size(); ++k) {
      MoveCharacter(s, name[name.size() - 1 - k], x - kNameStepAcross * k, y + kNameStepDown * k);
    }
    BlankCells(s, 3, 2);
  }
  for (int i = 1; i <= xs; ++i) {
    const std::string_view name = XName(data, i);
    const double x = kXNamesX - (i - 0.5) * kFrontEdgeAcross / xs, y = kNamesY + (i - 0.5) * kFrontEdgeDown / xs;
    for (size_t k = 0; k < name.size(); ++k) MoveCharacter(s, name[k], x + kNameStepAcross * k, y + kNameStepDown * k);
    BlankCells(s, 3, 2);
  }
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
  DrawFloor(s, xs, ys);
  DrawBlocks(s, data, xs, ys, largest);
  EndPlot(s);
  ThreeDLabels(s, data, xs, ys, largest);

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
