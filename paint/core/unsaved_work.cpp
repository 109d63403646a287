#include "paint/core/unsaved_work.h"

#include "paint/core/undo_history.h"
#include "surface/recovery_file.h"

namespace paint {

namespace {

// The drawing area of the picture page with the pen cursor taken off.
std::vector<uint8_t> PictureWithoutCursor(const surface::Surface& s, const CoreState& p) {
  std::vector<uint8_t> area;
  CopyDrawingArea(s, p.images.pen_cursor, p.pen.x, p.pen.y, area);
  return area;
}

}  // namespace

void NotePictureKept(const surface::Surface& s, CoreState& p) { p.kept.picture = PictureWithoutCursor(s, p); }

void NoteTilesKept(CoreState& p) { p.kept.tiles = p.patterns.tiles; }

bool HoldsUnsavedWork(const surface::Surface& s, const CoreState& p) {
  return p.patterns.tiles != p.kept.tiles || PictureWithoutCursor(s, p) != p.kept.picture;
}

uint64_t WorkFingerprint(const surface::Surface& s, const CoreState& p) {
  const std::vector<uint8_t> picture = PictureWithoutCursor(s, p);
  uint64_t h = surface::AddToFingerprint(surface::kFingerprintStart,
                                         {reinterpret_cast<const char*>(picture.data()), picture.size()});
  for (const Tile& tile : p.patterns.tiles) {
    h = surface::AddToFingerprint(h, {reinterpret_cast<const char*>(tile.data()), tile.size()});
  }
  return h;
}

void OfferUnsavedWork(surface::Surface& s, const CoreState& p) {
  s.unsaved_work = [&s, &p] { return HoldsUnsavedWork(s, p); };
}

}  // namespace paint
