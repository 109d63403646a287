#include "paint/tools/circles_and_arcs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "paint/core/field_input.h"
#include "paint/core/key_reader.h"
#include "paint/core/pen.h"
#include "paint/core/screen_text.h"

namespace paint {

namespace {

// Degrees become radians with this value, not a longer one, so that arcs end
// where they always have.
constexpr float kPi = 3.14159f;

constexpr int kMaxRadius = 639;

constexpr std::string_view kVerticalPrompt = "Vertical Radius in pixels (enter no value to exit): ";
constexpr std::string_view kHorizontalPrompt = "Horizontal Radius in pixels (enter no value to exit): ";

// Asks on a cleared status line; the field starts just after the prompt.
std::string AskField(surface::Surface& s, PaintState& p, std::string_view prompt, int width, std::string initial) {
  ClearStatusLine(s);
  PrintAt(s, 1, 1, prompt);
  const int first = static_cast<int>(prompt.size()) + 1;
  FieldInput(s, p, first, first + width - 1, initial, 9);
  return initial;
}

int AskRadius(surface::Surface& s, PaintState& p, std::string_view prompt) {
  return TypedRadius(AskField(s, p, prompt, 3, "   "));
}

// Asks until the angle is in range; each answer is offered again when refused.
float AskRadians(surface::Surface& s, PaintState& p, std::string_view prompt) {
  std::string text;
  float degrees = 0;
  do {
    text = AskField(s, p, prompt, 8, text);
  } while (!TypedAngle(text, degrees));
  return degrees * kPi / 180.0f;
}

bool AskFill(surface::Surface& s, PaintState& p, std::string_view question) {
  PrintAt(s, 1, 1, Padded(question, 78), true);
  return IsYes(KeyReader(s, p.macro));
}

// Draws with the pen cursor removed and puts it back afterwards.
void DrawRound(surface::Surface& s, PaintState& p, double radius, double start, double end, double aspect, bool fill) {
  const int cx = p.pen.x + 2;
  const int cy = p.pen.y + 2;
  TogglePenCursor(s, p);
  surface::DrawEllipse(s, cx, cy, radius, p.pen.colour, start, end, aspect);
  // The fill stops at the figure's own colour, and at the page edges.
  if (fill) surface::FloodFill(s, cx, cy, p.pen.colour);
  TogglePenCursor(s, p);
}

// The ellipse's size as the surface takes it: the larger radius, and the aspect
// vertical / horizontal, so that both typed radii come out exactly.
struct EllipseSize {
  int radius;
  float aspect;
};

EllipseSize SizeOf(int vertical, int horizontal) {
  return {std::max(vertical, horizontal), static_cast<float>(vertical) / static_cast<float>(horizontal)};
}

void Finish(surface::Surface& s, const PaintState& p) {
  surface::SetColors(s, p.pen.colour);
  ClearStatusLine(s);
}

}  // namespace

int TypedRadius(const std::string& field) {
  // nearbyint rounds half to even in the default rounding mode.
  const double r = std::nearbyint(surface::LeadingNumber(field));
  return r >= 1 && r <= kMaxRadius ? static_cast<int>(r) : 0;
}

bool TypedAngle(const std::string& field, float& degrees) {
  const float value = static_cast<float>(surface::LeadingNumber(field));
  if (!(value >= -359.99f && value <= 359.99f)) return false;
  degrees = value;
  return true;
}

void CircleTool(surface::Surface& s, PaintState& p) {
  const int r = AskRadius(s, p, "Radius in pixels (enter no value to exit): ");
  if (r != 0) {
    const bool fill = AskFill(s, p, "Do you want the circle filled? [ Y / N ]");
    DrawRound(s, p, r, surface::kNoAngle, surface::kNoAngle, surface::kDefaultAspect, fill);
  }
  Finish(s, p);
}

void EllipseTool(surface::Surface& s, PaintState& p) {
  const int vertical = AskRadius(s, p, kVerticalPrompt);
  const int horizontal = vertical != 0 ? AskRadius(s, p, kHorizontalPrompt) : 0;
  if (horizontal != 0) {
    const EllipseSize size = SizeOf(vertical, horizontal);
    const bool fill = AskFill(s, p, "Do you want the ellipse filled?");
    DrawRound(s, p, size.radius, surface::kNoAngle, surface::kNoAngle, size.aspect, fill);
  }
  Finish(s, p);
}

void ArcTool(surface::Surface& s, PaintState& p) {
  const int vertical = AskRadius(s, p, kVerticalPrompt);
  const int horizontal = vertical != 0 ? AskRadius(s, p, kHorizontalPrompt) : 0;
  if (horizontal != 0) {
    const float start = AskRadians(s, p, "Startpoint in degrees [-359.99 to +359.99]: ");
    const float end = AskRadians(s, p, "Endpoint in degrees [-359.99 to +359.99]: ");
    const EllipseSize size = SizeOf(vertical, horizontal);
    DrawRound(s, p, size.radius, start, end, size.aspect, false);
  }
  Finish(s, p);
}

}  // namespace paint
