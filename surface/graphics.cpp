// Placeholder bodies: replaced by the real drawing code.
#include "surface/surface.h"

namespace surface {

void DrawLine(Surface&, double, double, double, double, int, int) {}
void DrawLineTo(Surface&, double, double, int, int) {}
void DrawBox(Surface&, double, double, double, double, int) {}
void FillBox(Surface&, double, double, double, double, int) {}
void SetPixel(Surface&, double, double, int) {}
int ReadPixel(Surface&, double, double) { return -1; }
void FloodFill(Surface&, double, double, int, int) {}
void TileFill(Surface&, double, double, std::span<const uint8_t>, int) {}
void DrawEllipse(Surface&, double, double, double, int, double, double, double) {}
void CaptureImage(Surface&, double, double, double, double, Image&) {}
void PutImage(Surface&, double, double, const Image&, PutAction) {}
void SetViewport(Surface&, int, int, int, int, int, int) {}
void ResetViewport(Surface&) {}
void SetWindow(Surface&, double, double, double, double, bool) {}
void ResetWindow(Surface&) {}
void MapPoint(const Surface&, double x, double y, int& px, int& py) {
  px = static_cast<int>(x);
  py = static_cast<int>(y);
}

}  // namespace surface
