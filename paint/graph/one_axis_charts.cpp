// The item charts. Each clears the page, draws its plot in a viewport with a
// logical window, then resets both and moves its labels in from text row 2
// (or 3) as images, and boxes the title last, over the rows it composed on.
#include "paint/graph/one_axis_charts.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "paint/core/screen_text.h"
#include "paint/graph/chart_labels.h"

namespace paint {

namespace {

using surface::PutAction;

// Two-row bar tiles: cyan checks for values above 0, red bars below.
constexpr std::array<uint8_t, 8> kPositiveBarTile = {204, 204, 0, 0, 51, 51, 0, 0};
constexpr std::array<uint8_t, 8> kNegativeBarTile = {0, 0, 24, 0, 0, 0, 255, 0};

// What the item charts draw from: the item count and the value range, with
// Smallest <= 0 <= Largest and a span that is never 0.
struct ItemRange {
  int n = 0;
  ValueScale scale;
};

ItemRange ItemRangeOf(const GraphData& data) {
  ItemRange r;
  r.n = ChartCount(data.item_count, kMaxItems);
  r.scale = ScaleBetween(std::fmin(ChartValue(data.smallest), 0), std::fmax(ChartValue(data.largest), 0));
  return r;
}

// Item i, counted from 1.
double ItemValue(const GraphData& data, int i) { return ChartValue(data.values[static_cast<size_t>(i - 1)]); }
std::string_view ItemLabel(const GraphData& data, int i) { return data.labels[static_cast<size_t>(i - 1)]; }

bool WithPatterns(const PatternSet& patterns) { return ItemFillMode(patterns) == 'P'; }

void StartChart(surface::Surface& s) {
  surface::ResetViewport(s);
  surface::ResetWindow(s);
  surface::ClearScreen(s, surface::ClearScope::WholePage);
  surface::SetColors(s, 7);
}

// Fills a bar that is tall enough to hold a fill from its middle point (x, y);
// the bar's outline is attribute 15.
void BarFill(surface::Surface& s, const PatternSet& patterns, const ItemRange& r, double v, double x, double y) {
  if (!(std::fabs(v) > r.scale.span / 50)) return;
  if (WithPatterns(patterns)) {
    surface::TileFill(s, x, y, v > 0 ? kPositiveBarTile : kNegativeBarTile, 15);
  } else {
    surface::FloodFill(s, x, y, v > 0 ? 9 : 12, 15);
  }
}

// The scale left of a vertical plot: step k at (20, bottom - rise * k), Smallest at (20, bottom).
void VerticalScaleLabels(surface::Surface& s, const ItemRange& r, double bottom, double rise) {
  for (int k = 1; k <= kScaleSteps; ++k) {
    PrintEndingIn(s, 2, 9, ChartNumberText(ScaleValue(r.scale, k), 9));
    PutOnPage(s, 20, bottom - rise * k, TakeImage(s, 0, 8, 71, 15), PutAction::Xor);
    BlankCells(s, 2, 10);
  }
  PrintEndingIn(s, 2, 9, ChartNumberText(r.scale.smallest, 9));
  PutOnPage(s, 20, bottom, TakeImage(s, 0, 8, 71, 15), PutAction::Xor);
  BlankCells(s, 2, 12);
}

// Labels reading downwards below the plot, one per item, the first ten
// characters of each: item i at (left + (i - 1) * w + offset * w, 270).
void DownwardItemLabels(surface::Surface& s, const GraphData& data, int n, double left, double w, double offset,
                        int foreground) {
  for (int i = 1; i <= n; ++i) {
    if (foreground != surface::kOmitted) surface::SetColors(s, foreground);
    const std::string_view label = FirstCharacters(ItemLabel(data, i), kMaxLabelLength);
    for (size_t h = 1; h <= label.size(); ++h) PrintAt(s, static_cast<int>(h) + 1, 1, label.substr(h - 1, 1));
    const surface::Image image = TakeImage(s, 0, 8, 7, 87);
    surface::FillBox(s, 0, 8, 7, 103, 0);
    PutOnPage(s, left + (i - 1) * w + offset * w, 270, image, PutAction::Copy);
  }
}

// The title in light cyan on rows row to row + 2; the foreground is 7 afterwards.
void ItemTitleBox(surface::Surface& s, const GraphData& data, int row) {
  if (data.title.empty()) return;
  surface::SetColors(s, 11);
  DrawTitleBox(s, data.title, row);
  surface::SetColors(s, 7);
}

}  // namespace

void VerticalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const ItemRange r = ItemRangeOf(data);
  StartChart(s);
  surface::SetViewport(s, 100, 36, 625, 268, surface::kOmitted, ChartBorder(patterns));
  surface::SetWindow(s, -0.1, r.scale.smallest, r.n + 0.1, r.scale.largest, true);
  ValueGridLines(s, r.scale, -0.1, r.n + 0.1, 0x8080);
  for (int i = 1; i <= r.n; ++i) {
    const double x = i - 1, v = ItemValue(data, i);
    surface::FillBox(s, x, v, x + 0.8, 0, 0);
    surface::DrawBox(s, x, v, x + 0.8, 0, 15);
    BarFill(s, patterns, r, v, x + 0.4, v / 2);
  }
  EndPlot(s);
  VerticalScaleLabels(s, r, 266, 46.8);
  if (r.n > 0) DownwardItemLabels(s, data, r.n, 105, 520.0 / r.n, 0.25, surface::kOmitted);
  ItemTitleBox(s, data, 2);
}

void HorizontalBarChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const ItemRange r = ItemRangeOf(data);
  StartChart(s);
  surface::SetViewport(s, 100, 36, 600, 300, surface::kOmitted, ChartBorder(patterns));
  surface::SetWindow(s, r.scale.smallest, -0.1, r.scale.largest, r.n + 0.1, false);
  const double top = -0.1, bottom = r.n + 0.1;
  surface::DrawLine(s, r.scale.smallest, top, r.scale.smallest, bottom, surface::kOmitted, 0x8080);
  surface::DrawLine(s, 0, top, 0, bottom);
  for (int k = 1; k <= kScaleSteps; ++k) {
    const double x = ScaleValue(r.scale, k);
    surface::DrawLine(s, x, top, x, bottom, surface::kOmitted, 0x8080);
  }
  for (int i = 1; i <= r.n; ++i) {
    const double y = i - 1, v = ItemValue(data, i);
    surface::FillBox(s, v, y, 0, y + 0.8, 0);
    surface::DrawBox(s, v, y, 0, y + 0.8, 15);
    BarFill(s, patterns, r, v, v / 2, y + 0.4);
  }
  EndPlot(s);

  // Item labels end just left of the plot, level with their bars; the whole
  // label of up to 12 characters fits there.
  if (r.n > 0) {
    const double w = 264.0 / r.n;
    for (int i = 1; i <= r.n; ++i) {
      const std::string_view label = FirstCharacters(ItemLabel(data, i), kMaxLabelLength);
      PrintAt(s, 2, 1, label);
      const surface::Image image = TakeImage(s, 0, 7, 95, 15);
      surface::PutImage(s, 0, 7, image, PutAction::Xor);
      PutOnPage(s, 98 - 8.0 * label.size(), 30 + 0.5 * w + (i - 1) * w, image, PutAction::Xor);
    }
  }

  // Scale labels centred under the steps at x = 199, 299, ... 599.
  for (int k = 1; k <= kScaleSteps; ++k) {
    const std::string text = ChartNumberText(ScaleValue(r.scale, k), 10);
    const int length = static_cast<int>(text.size());
    PrintAt(s, 2, 1, text);
    const surface::Image image = TakeImage(s, 0, 7, 8 * length - 1, 15);
    surface::PutImage(s, 0, 7, image, PutAction::Xor);
    PutOnPage(s, 99 + 100 * k - 4 * length, 305, image, PutAction::Xor);
  }
  PrintEndingIn(s, 2, 9, ChartNumberText(r.scale.smallest, 9));
  const surface::Image image = TakeImage(s, 0, 7, 71, 15);
  surface::PutImage(s, 0, 7, image, PutAction::Xor);
  PutOnPage(s, 52, 305, image, PutAction::Xor);
  ItemTitleBox(s, data, 2);
}

void LinePlot(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  const ItemRange r = ItemRangeOf(data);
  const int n = r.n;
  StartChart(s);
  surface::SetViewport(s, 100, 36, 625, 268, surface::kOmitted, ChartBorder(patterns));
  surface::SetWindow(s, -0.2, r.scale.smallest - r.scale.span / 45, n + 0.2, r.scale.largest + r.scale.span / 45, true);
  ValueGridLines(s, r.scale, -0.1, n + 0.1, 0x8000);
  if (n > 0) {
    surface::SetPixel(s, 0.5, ItemValue(data, 1));
    for (int i = 1; i <= n; ++i) surface::DrawLineTo(s, i - 0.5, ItemValue(data, i), 5);
    for (int i = 1; i <= n; ++i) {
      const double x = i - 0.5, v = ItemValue(data, i);
      surface::FillBox(s, x - n / 200.0, v - r.scale.span / 84, x + n / 250.0, v + r.scale.span / 84, v >= 0 ? 3 : 4);
    }
  }
  EndPlot(s);
  VerticalScaleLabels(s, r, 262, 44.7);
  if (n > 0) DownwardItemLabels(s, data, n, 112, 500.0 / n, 0.45, 15);
  ItemTitleBox(s, data, 2);
}

void PieChart(surface::Surface& s, const GraphData& data, const PatternSet& patterns) {
  // 2 pi to the five places the program has always used: the exact value
  // would move the slices' edges by a pixel here and there.
  constexpr double kFullTurn = 6.28318;
  // Starts the total above 0, so that a chart of zeros divides by no zero.
  constexpr double kLeastTotal = 0.00001;
  // The pie: centre, radius across and the aspect that makes it round on the
  // monitor; each slice moved out by kMovedOut along its middle, and filled at
  // a point that far across and down from the centre.
  constexpr double kCentreX = 460, kCentreY = 190, kRadius = 150, kAspect = 0.73;
  constexpr double kMovedOut = 10, kFillAcross = 137, kFillDown = 100;
  // How far past the previous slice's edge a slice starts, so that its edge
  // line does not fall on the previous one.
  constexpr double kStartNudge = 0.0002;

  const int n = ChartCount(data.item_count, kMaxItems);
  StartChart(s);

  double total = kLeastTotal;
  for (int i = 1; i <= n; ++i) total += std::fabs(ItemValue(data, i));
  // Slice i runs from angle[i - 1] to angle[i], counter-clockwise from the right.
  std::array<double, kMaxItems + 1> angle{};
  for (int i = 1; i <= n; ++i) angle[i] = angle[i - 1] + std::fabs(ItemValue(data, i)) * kFullTurn / total;
  auto middle = [&](int i) { return (angle[i - 1] + angle[i]) / 2; };
  // Attributes 1-15 for the slices in colours; slices 16-20 start the colours again.
  auto colour = [](int i) { return (i - 1) % 15 + 1; };
  auto fill = [&](int i, double x, double y) {
    if (ItemFillMode(patterns) == 'P') {
      surface::TileFill(s, x, y, patterns.tiles[static_cast<size_t>(i - 1)], 7);
    } else {
      surface::FloodFill(s, x, y, colour(i), 7);
    }
  };

  // Each slice is a closed wedge moved out along its middle angle. Negative
  // angles draw the radius lines; the start is nudged past the previous
  // slice's edge, but never past this slice's own end, so that a sliver of a
  // slice stays a sliver instead of wrapping round the circle.
  for (int i = 1; i <= n; ++i) {
    if (ItemValue(data, i) == 0) continue;
    const double middle_angle = middle(i);
    const double start = std::fmin(angle[i - 1] + kStartNudge, angle[i]);
    surface::DrawEllipse(s, kCentreX + kMovedOut * std::cos(middle_angle),
                         kCentreY - kMovedOut * std::sin(middle_angle), kRadius, 7, -start, -angle[i], kAspect);
  }
  for (int i = 1; i <= n; ++i) {
    if (!(std::fabs(ItemValue(data, i)) > total / 50)) continue;
    const double middle_angle = middle(i);
    fill(i, kCentreX + kFillAcross * std::cos(middle_angle), kCentreY - kFillDown * std::sin(middle_angle));
  }

  // Legend rows stay 12 pixels apart by item number, also past items of 0.
  const int y0 = 160 - 6 * n;
  double sum = 0;
  for (int i = 1; i <= n; ++i) {
    const double v = ItemValue(data, i);
    if (v == 0) continue;
    PrintAt(s, 2, 2, FirstCharacters(ItemLabel(data, i), kMaxLabelLength));
    PrintEndingIn(s, 2, 23, ChartNumberText(v, 10));
    surface::DrawBox(s, 200, 7, 230, 17, 7);
    if (std::fabs(v) > total / 50) fill(i, 215, 13);
    const surface::Image image = TakeImage(s, 0, 7, 230, 17);
    PutOnPage(s, 0, y0 + 12 * i, image, PutAction::Copy);
    surface::PutImage(s, 0, 7, image, PutAction::Xor);
    sum += v;
  }

  PrintAt(s, 2, 5, "TOTAL:");
  PrintEndingIn(s, 2, 23, ChartNumberText(sum, 13));
  const surface::Image image = TakeImage(s, 0, 8, 191, 15);
  surface::PutImage(s, 0, 8, image, PutAction::Xor);
  PutOnPage(s, 0, 180 + 6 * n, image, PutAction::Copy);
  ItemTitleBox(s, data, 3);
}

}  // namespace paint
