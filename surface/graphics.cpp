// Points, lines, boxes, images, viewport and window on the active graphics page.
// Fills live in fill.cpp, ellipses in ellipse.cpp.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "surface/raster.h"
#include "surface/surface.h"

namespace surface {

using raster::Target;

namespace {

constexpr uint32_t kSolid = 0xFFFF;

// Draws the line from (x1, y1) to (x2, y2), both included, walking the longer
// axis one pixel at a time. Pixel i lies i steps along the longer axis and
// round(i * minor / major) along the shorter one (halves away from the start),
// so each pixel is computed directly and only the part inside the clip
// rectangle is walked, however far off the page the end points are. The style
// bit for pixel i is bit 15 - (i mod 16). Returns whether any pixel was set.
bool StyledLine(const Target& t, int x1, int y1, int x2, int y2, uint8_t attr, uint32_t style) {
  if (!t.page) return false;
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const int64_t major = x_major ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor = x_major ? std::llabs(dy) : std::llabs(dx);
  const int major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
  const int major_start = x_major ? x1 : y1;
  const int minor_start = x_major ? y1 : x1;
  const int lo = x_major ? t.x1 : t.y1, hi = x_major ? t.x2 : t.y2;

  // Indices whose major coordinate lies within the clip rectangle.
  int64_t first = major_step > 0 ? lo - int64_t{major_start} : int64_t{major_start} - hi;
  int64_t last = major_step > 0 ? hi - int64_t{major_start} : int64_t{major_start} - lo;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, major);

  bool drew = false;
  for (int64_t i = first; i <= last; ++i) {
    if (!((style >> (15 - (i & 15))) & 1)) continue;
    const int64_t offset = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
    const int a = static_cast<int>(major_start + major_step * i);
    const int b = static_cast<int>(minor_start + minor_step * offset);
    const int x = x_major ? a : b, y = x_major ? b : a;
    if (raster::Inside(t, x, y)) {
      raster::At(t, x, y) = attr;
      drew = true;
    }
  }
  return drew;
}

// Fills the physical rectangle, corners in any order, clipped to the target.
bool FillRect(const Target& t, int x1, int y1, int x2, int y2, uint8_t attr) {
  if (!t.page) return false;
  const int left = std::max(std::min(x1, x2), t.x1), right = std::min(std::max(x1, x2), t.x2);
  const int top = std::max(std::min(y1, y2), t.y1), bottom = std::min(std::max(y1, y2), t.y2);
  if (left > right || top > bottom) return false;
  for (int y = top; y <= bottom; ++y) std::fill(&raster::At(t, left, y), &raster::At(t, right, y) + 1, attr);
  return true;
}

bool FrameRect(const Target& t, int x1, int y1, int x2, int y2, uint8_t attr) {
  bool drew = StyledLine(t, x1, y1, x2, y1, attr, kSolid);
  drew |= StyledLine(t, x1, y2, x2, y2, attr, kSolid);
  drew |= StyledLine(t, x1, y1, x1, y2, attr, kSolid);
  drew |= StyledLine(t, x2, y1, x2, y2, attr, kSolid);
  return drew;
}

uint32_t StyleMask(int style) { return style == kOmitted ? kSolid : static_cast<uint32_t>(style) & 0xFFFF; }

}  // namespace

namespace raster {

bool LinePixels(const Target& t, int x1, int y1, int x2, int y2, uint8_t attr) {
  return StyledLine(t, x1, y1, x2, y2, attr, kSolid);
}

}  // namespace raster

void MapPoint(const Surface& s, double x, double y, int& px, int& py) {
  double left = 0, top = 0, width = kWidth - 1, height = kHeight - 1;
  if (s.viewport.active) {
    left = s.viewport.x1;
    top = s.viewport.y1;
    width = s.viewport.x2 - s.viewport.x1;
    height = s.viewport.y2 - s.viewport.y1;
  }
  if (s.window.active) {
    const Window& w = s.window;
    x = (x - w.x1) * width / (w.x2 - w.x1);
    y = w.y_up ? (w.y2 - y) * height / (w.y2 - w.y1) : (y - w.y1) * height / (w.y2 - w.y1);
  }
  px = raster::RoundToPixel(left + x);
  py = raster::RoundToPixel(top + y);
}

void DrawLine(Surface& s, double x1, double y1, double x2, double y2, int attr, int style) {
  int px1, py1, px2, py2;
  MapPoint(s, x1, y1, px1, py1);
  MapPoint(s, x2, y2, px2, py2);
  s.last_x = x2;
  s.last_y = y2;
  if (StyledLine(raster::ActiveTarget(s), px1, py1, px2, py2, raster::ResolveAttr(s, attr), StyleMask(style)))
    NoteChange(s);
}

void DrawLineTo(Surface& s, double x2, double y2, int attr, int style) {
  DrawLine(s, s.last_x, s.last_y, x2, y2, attr, style);
}

void DrawBox(Surface& s, double x1, double y1, double x2, double y2, int attr) {
  int px1, py1, px2, py2;
  MapPoint(s, x1, y1, px1, py1);
  MapPoint(s, x2, y2, px2, py2);
  s.last_x = x2;
  s.last_y = y2;
  if (FrameRect(raster::ActiveTarget(s), px1, py1, px2, py2, raster::ResolveAttr(s, attr))) NoteChange(s);
}

void FillBox(Surface& s, double x1, double y1, double x2, double y2, int attr) {
  int px1, py1, px2, py2;
  MapPoint(s, x1, y1, px1, py1);
  MapPoint(s, x2, y2, px2, py2);
  s.last_x = x2;
  s.last_y = y2;
  if (FillRect(raster::ActiveTarget(s), px1, py1, px2, py2, raster::ResolveAttr(s, attr))) NoteChange(s);
}

void SetPixel(Surface& s, double x, double y, int attr) {
  int px, py;
  MapPoint(s, x, y, px, py);
  s.last_x = x;
  s.last_y = y;
  const Target t = raster::ActiveTarget(s);
  if (!t.page || !raster::Inside(t, px, py)) return;
  raster::At(t, px, py) = raster::ResolveAttr(s, attr);
  NoteChange(s);
}

int ReadPixel(Surface& s, double x, double y) {
  int px, py;
  MapPoint(s, x, y, px, py);
  const Target t = raster::ActiveTarget(s);
  if (!t.page || !raster::Inside(t, px, py)) return -1;
  return raster::At(t, px, py);
}

// Only the part of the rectangle that lies on the page is taken (an image
// entirely off the page is empty), so no capture can read outside the page.
void CaptureImage(Surface& s, double x1, double y1, double x2, double y2, Image& image) {
  int px1, py1, px2, py2;
  MapPoint(s, x1, y1, px1, py1);
  MapPoint(s, x2, y2, px2, py2);
  Target page = raster::ActiveTarget(s);
  page.x1 = 0;
  page.y1 = 0;
  page.x2 = kWidth - 1;
  page.y2 = kHeight - 1;
  const int left = std::max(std::min(px1, px2), 0), right = std::min(std::max(px1, px2), kWidth - 1);
  const int top = std::max(std::min(py1, py2), 0), bottom = std::min(std::max(py1, py2), kHeight - 1);
  image.pixels.clear();
  if (!page.page || left > right || top > bottom) {
    image.width = image.height = 0;
    return;
  }
  image.width = right - left + 1;
  image.height = bottom - top + 1;
  image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
  for (int y = top; y <= bottom; ++y)
    image.pixels.insert(image.pixels.end(), &raster::At(page, left, y), &raster::At(page, right, y) + 1);
}

namespace {

template <typename Combine>
void PutRows(const Target& t, int left, int top, const Image& image, Combine combine) {
  const uint8_t* src = image.pixels.data();
  for (int row = 0; row < image.height; ++row) {
    uint8_t* dst = &raster::At(t, left, top + row);
    for (int col = 0; col < image.width; ++col) dst[col] = static_cast<uint8_t>(combine(dst[col], src[col] & 15));
    src += image.width;
  }
}

}  // namespace

void PutImage(Surface& s, double x, double y, const Image& image, PutAction action) {
  if (image.width < 0 || image.height < 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    ReportError(s, err::kIllegalFunctionCall);
    return;
  }
  int px, py;
  MapPoint(s, x, y, px, py);
  const Target t = raster::ActiveTarget(s);
  const bool fits = t.page && px >= t.x1 && py >= t.y1 && int64_t{px} + image.width - 1 <= t.x2 &&
                    int64_t{py} + image.height - 1 <= t.y2;
  if (!fits) {
    ReportError(s, err::kIllegalFunctionCall);
    return;
  }
  if (image.width == 0 || image.height == 0) return;
  switch (action) {
    case PutAction::Xor: PutRows(t, px, py, image, [](int p, int v) { return p ^ v; }); break;
    case PutAction::Copy: PutRows(t, px, py, image, [](int, int v) { return v; }); break;
    case PutAction::InvertedCopy: PutRows(t, px, py, image, [](int, int v) { return 15 - v; }); break;
    case PutAction::Or: PutRows(t, px, py, image, [](int p, int v) { return p | v; }); break;
    case PutAction::And: PutRows(t, px, py, image, [](int p, int v) { return p & v; }); break;
  }
  NoteChange(s);
}

void SetViewport(Surface& s, int x1, int y1, int x2, int y2, int fill, int border) {
  auto clamp_x = [](int v) { return std::clamp(v, 0, kWidth - 1); };
  auto clamp_y = [](int v) { return std::clamp(v, 0, kHeight - 1); };
  Viewport v;
  v.active = true;
  v.x1 = clamp_x(std::min(x1, x2));
  v.x2 = clamp_x(std::max(x1, x2));
  v.y1 = clamp_y(std::min(y1, y2));
  v.y2 = clamp_y(std::max(y1, y2));

  // Fill and frame are drawn on the whole page: the frame lies outside the new viewport.
  s.viewport.active = false;
  const Target page = raster::ActiveTarget(s);
  bool drew = false;
  if (fill != kOmitted) drew |= FillRect(page, v.x1, v.y1, v.x2, v.y2, static_cast<uint8_t>(fill & 15));
  if (border != kOmitted)
    drew |= FrameRect(page, v.x1 - 1, v.y1 - 1, v.x2 + 1, v.y2 + 1, static_cast<uint8_t>(border & 15));
  s.viewport = v;
  if (drew) NoteChange(s);
}

void ResetViewport(Surface& s) { s.viewport = Viewport{}; }

// A window with no width or no height cannot be mapped; it is ignored and the
// mapping in force stays.
void SetWindow(Surface& s, double x1, double y1, double x2, double y2, bool y_up) {
  if (!(x1 != x2) || !(y1 != y2) || !std::isfinite(x2 - x1) || !std::isfinite(y2 - y1)) return;
  s.window = Window{true, x1, y1, x2, y2, y_up};
}

void ResetWindow(Surface& s) { s.window = Window{}; }

}  // namespace surface
