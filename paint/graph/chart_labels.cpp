#include "paint/graph/chart_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "paint/core/screen_text.h"
#include "paint/graph/graph_numbers.h"

namespace paint {

namespace {

constexpr double kLargestSingle = std::numeric_limits<float>::max();
constexpr int kColumns = 80;

}  // namespace

double ChartValue(float value) {
  // std::clamp would hand NaN straight through, since its comparisons are false, so it is caught
  // first.
  if (std::isnan(value)) return 0;
  return std::clamp(static_cast<double>(value), -kLargestSingle, kLargestSingle);
}

float ChartSingle(double value) {
  if (std::isnan(value)) return 0;
  // Clamped before the cast, because converting a double beyond float's range is undefined.
  return static_cast<float>(std::clamp(value, -kLargestSingle, kLargestSingle));
}

int ChartCount(int count, int limit) { return std::clamp(count, 0, limit); }

void EndPlot(surface::Surface& s) {
  surface::ResetWindow(s);
  surface::ResetViewport(s);
}

ValueScale ScaleBetween(double smallest, double largest) {
  ValueScale scale{smallest, largest, 0};
  // With both ends at 0 the largest becomes 0.0001, and so does the span, which keeps it usable as
  // a divisor.
  if (scale.largest - scale.smallest == 0) scale.largest = kLeastLargest;
  scale.span = scale.largest - scale.smallest;
  return scale;
}

double ScaleValue(const ValueScale& scale, int k) { return scale.smallest + k * scale.span / kScaleSteps; }

void ValueGridLines(surface::Surface& s, const ValueScale& scale, double x1, double x2, int style) {
  surface::DrawLine(s, x1, scale.smallest, x2, scale.smallest, surface::kOmitted, style);
  // Drawn separately because the steps need not hit 0: from -10 to 30 they fall at -2, 6, 14, 22
  // and 30.
  surface::DrawLine(s, x1, 0, x2, 0, surface::kOmitted, style);
  for (int k = 1; k <= kScaleSteps; ++k) {
    const double y = ScaleValue(scale, k);
    surface::DrawLine(s, x1, y, x2, y, surface::kOmitted, style);
  }
}

std::string ChartNumberText(double value, size_t width) { return SignedGraphNumberText(ChartSingle(value), width); }

std::string_view FirstCharacters(std::string_view text, size_t count) { return text.substr(0, count); }

std::string_view LastCharacters(std::string_view text, size_t count) {
  // Compared first because size() - count is unsigned and would wrap for a shorter text.
  return text.size() > count ? text.substr(text.size() - count) : text;
}

void PrintEndingIn(surface::Surface& s, int row, int last_col, std::string_view text) {
  const int length = static_cast<int>(std::min<size_t>(text.size(), kColumns));
  // Four characters ending in column 10 start at 7; twelve would start at -1 and are moved to 1.
  PrintAt(s, row, std::max(1, last_col - length + 1), text);
}

void BlankCells(surface::Surface& s, int row, int count) { PrintAt(s, row, 1, std::string(count, ' ')); }

surface::Image TakeImage(surface::Surface& s, int x1, int y1, int x2, int y2) {
  surface::Image image;
  surface::CaptureImage(s, x1, y1, x2, y2, image);
  return image;
}

void PutOnPage(surface::Surface& s, double x, double y, const surface::Image& image, surface::PutAction action) {
  const double right = surface::kWidth - image.width, bottom = surface::kHeight - image.height;
  x = std::floor(x + 0.5);
  y = std::floor(y + 0.5);
  // Written so that NaN lands at 0 as well.
  if (!(x >= 0)) x = 0;
  if (!(y >= 0)) y = 0;
  x = std::min(x, right);
  y = std::min(y, bottom);
  surface::PutImage(s, x, y, image, action);
}

void DrawTitleBox(surface::Surface& s, std::string_view title, int row) {
  // The two sides leave 78 columns; a title that long gives col = min(2, 1) = 1, and the box fills
  // columns 1 to 80.
  title = FirstCharacters(title, kColumns - 2);
  const int length = static_cast<int>(title.size());
  // Centred as INT((80 - L) / 2) + 1, moved left when the box would pass column 80.
  const int col = std::min((kColumns - length) / 2 + 1, kColumns - length - 1);
  const std::string rule(title.size(), static_cast<char>(205));
  PrintAt(s, row, col, static_cast<char>(201) + rule + static_cast<char>(187));
  PrintAt(s, row + 1, col, static_cast<char>(186) + std::string(title) + static_cast<char>(186));
  PrintAt(s, row + 2, col, static_cast<char>(200) + rule + static_cast<char>(188));
}

}  // namespace paint
