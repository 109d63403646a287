// Drawing on the active graphics page. Coordinates are logical: relative to the
// viewport when one is set, and mapped through the window when one is set.
// Everything outside the page or viewport is clipped without error.
#pragma once

#include <cstdint>
#include <span>

namespace surface {

struct Surface;
struct Image;
enum class PutAction;

// Straight line including both end points. `style` is a 16-bit mask used from
// bit 15 down, one bit per pixel, repeating (kOmitted = solid).
void DrawLine(Surface& s, double x1, double y1, double x2, double y2, int attr = -1, int style = -1);
// The same, from the last point referenced.
void DrawLineTo(Surface& s, double x2, double y2, int attr = -1, int style = -1);

void DrawBox(Surface& s, double x1, double y1, double x2, double y2, int attr = -1);
void FillBox(Surface& s, double x1, double y1, double x2, double y2, int attr = -1);

void SetPixel(Surface& s, double x, double y, int attr = -1);
// Attribute 0-15, or -1 outside the page or viewport.
int ReadPixel(Surface& s, double x, double y);

// 4-connected fill of the area around (x, y) not of `border` (kOmitted = the fill attribute).
void FloodFill(Surface& s, double x, double y, int attr, int border = -1);
// As FloodFill, each pixel taking its attribute from `tile` (4 bytes per row:
// planes 1, 2, 4, 8; bit 7 leftmost), anchored to the page.
void TileFill(Surface& s, double x, double y, std::span<const uint8_t> tile, int border = -1);

// Circle, ellipse or arc. aspect = y-radius / x-radius (kDefaultAspect when
// omitted); angles in radians, counter-clockwise; a negative angle also draws
// the radius line to that end. An omitted angle is given as kNoAngle.
constexpr double kDefaultAspect = 0.72917;
constexpr double kNoAngle = 1e30;
void DrawEllipse(Surface& s, double cx, double cy, double radius, int attr = -1, double start = kNoAngle,
                 double end = kNoAngle, double aspect = kDefaultAspect);

void CaptureImage(Surface& s, double x1, double y1, double x2, double y2, Image& image);
// Fails with error 5 (no effect) when the image does not lie wholly inside the page or viewport.
void PutImage(Surface& s, double x, double y, const Image& image, PutAction action);

// Later drawing is clipped to the rectangle and relative to its top-left corner.
// fill / border: kOmitted = none; the border is a frame just outside the rectangle.
void SetViewport(Surface& s, int x1, int y1, int x2, int y2, int fill = -1, int border = -1);
void ResetViewport(Surface& s);

// Later coordinates are logical, mapped linearly onto the viewport.
void SetWindow(Surface& s, double x1, double y1, double x2, double y2, bool y_up);
void ResetWindow(Surface& s);

// Physical pixel of a logical point (viewport offset and window applied, rounded).
void MapPoint(const Surface& s, double x, double y, int& px, int& py);

}  // namespace surface
