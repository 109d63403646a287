#include "paint/core/unsaved_work.h"

namespace paint {

namespace {

constexpr int kAreaTop = 8;

// The drawing area of the picture page with the pen cursor taken off by XOR,
// as TogglePenCursor would.
std::vector<uint8_t> PictureWithoutCursor(const surface::Surface& s, const CoreState& p) {
  const std::vector<uint8_t>& page = s.pages[0];
  if (page.size() < static_cast<size_t>(surface::kWidth) * surface::kHeight) return {};
  std::vector<uint8_t> area(page.begin() + static_cast<long>(kAreaTop) * surface::kWidth, page.end());
  const surface::Image& cursor = p.images.pen_cursor;
  for (int dy = 0; dy < cursor.height; ++dy) {
    for (int dx = 0; dx < cursor.width; ++dx) {
      const int x = p.pen.x + dx, y = p.pen.y + dy - kAreaTop;
      if (x < 0 || x >= surface::kWidth || y < 0 || y >= surface::kHeight - kAreaTop) continue;
      area[static_cast<size_t>(y) * surface::kWidth + static_cast<size_t>(x)] ^=
          cursor.pixels[static_cast<size_t>(dy) * static_cast<size_t>(cursor.width) + static_cast<size_t>(dx)];
    }
  }
  return area;
}

}  // namespace

void NotePictureKept(const surface::Surface& s, CoreState& p) { p.kept.picture = PictureWithoutCursor(s, p); }

void NoteTilesKept(CoreState& p) { p.kept.tiles = p.patterns.tiles; }

bool HoldsUnsavedWork(const surface::Surface& s, const CoreState& p) {
  return p.patterns.tiles != p.kept.tiles || PictureWithoutCursor(s, p) != p.kept.picture;
}

void OfferUnsavedWork(surface::Surface& s, const CoreState& p) {
  s.unsaved_work = [&s, &p] { return HoldsUnsavedWork(s, p); };
}

}  // namespace paint
