// What the paint program last had safe on disk, so that closing the window
// can ask before it throws a changed picture or edited tiles away.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "paint/core/pattern_set_data.h"

namespace paint {

struct KeptWork {
  std::vector<uint8_t> picture;          // the drawing area as last loaded or saved whole, without the pen cursor
  std::array<Tile, kTileCount> tiles{};  // the tiles as read at start
};

}  // namespace paint
