// What the charts of both kinds share: their values made safe for drawing
// arithmetic, the value scale, the label transfer (text composed on a text row, captured and
// put where it belongs) and the double-line title box.
#pragma once

#include <string>
#include <string_view>

#include "surface/surface.h"

namespace paint {

// A value as the charts compute with it, in double precision so that spans,
// totals and steps of the largest singles stay finite: NaN counts as 0 and an
// infinity as the largest single.
double ChartValue(float value);

// A computed value back in single precision for its number text, kept within
// the range of a single.
float ChartSingle(double value);

// A count from the data record kept within the arrays it counts (0 to `limit`).
int ChartCount(int count, int limit);

// Ends a chart's plot: the logical window and the viewport back to the whole page.
void EndPlot(surface::Surface& s);

// The value axis: from the smallest value (0 at most) to the largest (0 at
// least) in kScaleSteps steps, with a span that is never 0.
constexpr int kScaleSteps = 5;
// Values that are all 0 are scaled as if the largest were this, as keyboard entry scales them.
constexpr double kLeastLargest = 0.0001;
struct ValueScale {
  double smallest = 0;
  double largest = 0;
  double span = 0;
};
ValueScale ScaleBetween(double smallest, double largest);
// Step k of the scale, 0 being the smallest value.
double ScaleValue(const ValueScale& scale, int k);
// Dotted lines across the plot, from x1 to x2, at the smallest value, 0 and the scale steps.
void ValueGridLines(surface::Surface& s, const ValueScale& scale, double x1, double x2, int style);

// The number text with its leading blank, in at most `width` characters.
std::string ChartNumberText(double value, size_t width);

// The first `count` characters of a text.
std::string_view FirstCharacters(std::string_view text, size_t count);
// The last `count` characters of a text.
std::string_view LastCharacters(std::string_view text, size_t count);

// Prints `text` on text row `row` so that it ends in column `last_col` (from
// column 1 when it is longer).
void PrintEndingIn(surface::Surface& s, int row, int last_col, std::string_view text);

// Blanks `count` cells of text row `row` from column 1.
void BlankCells(surface::Surface& s, int row, int count);

// The image of the page rectangle (x1, y1)-(x2, y2).
surface::Image TakeImage(surface::Surface& s, int x1, int y1, int x2, int y2);

// Puts the image with its top-left corner at (x, y), rounded to whole pixels;
// a target that would leave part of the image off the page is moved just onto
// it, so that a long label can never make the put fail.
void PutOnPage(surface::Surface& s, double x, double y, const surface::Image& image, surface::PutAction action);

// The title centred in a double-line box on text rows row to row + 2, in the
// current foreground. A title too long for the row is cut to fit the box.
void DrawTitleBox(surface::Surface& s, std::string_view title, int row);

}  // namespace paint
