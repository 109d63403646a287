// The bit-image bands of a screen dump.
#include "media/band_encoder.h"

#include <array>
#include <cstdint>

#include "surface/surface.h"

namespace media {

namespace {

constexpr int kPortraitFirstRow = 6;
constexpr int kLandscapeTopRow = 8;                                  // the status line above is never printed
constexpr int kLandscapeRows = surface::kHeight - kLandscapeTopRow;  // 342 printed columns
constexpr int kBandDepth = 8;

// How one printer type lays out a band.
struct BandLayout {
  uint8_t mode;          // ESC "*" density
  int declared_columns;  // n1 + 256 n2, margin included
  int margin_bytes;      // zero bytes before the first pixel column
  int repeats;           // print-head columns per pixel column
  int bytes_per_column;  // 1 (8 dots) or 3 (24 dots)
};

const BandLayout& LayoutOf(PrinterPins pins, PrintOrientation orientation) {
  static constexpr BandLayout k24Portrait{39, 1360, 240, 2, 3};
  static constexpr BandLayout k24Landscape{39, 1404, 108, 4, 3};
  static constexpr BandLayout k9Portrait{3, 1920, 0, 3, 1};
  static constexpr BandLayout k9Landscape{6, 702, 18, 2, 1};
  const bool portrait = orientation == PrintOrientation::Portrait;
  if (pins == PrinterPins::TwentyFour) return portrait ? k24Portrait : k24Landscape;
  return portrait ? k9Portrait : k9Landscape;
}

int PixelColumns(PrintOrientation orientation) {
  return orientation == PrintOrientation::Portrait ? surface::kWidth : kLandscapeRows;
}

// The 24 pins of a column from its 8 pixels (bit 7 = pixel 0): each pixel
// covers three adjacent pins, the top pixel the top three.
constexpr std::array<uint32_t, 256> MakeTwentyFourPinTable() {
  std::array<uint32_t, 256> table{};
  for (int mask = 0; mask < 256; ++mask) {
    uint32_t pins = 0;
    for (int k = 0; k < 8; ++k) {
      if (mask & (0x80 >> k)) pins |= 7u << (21 - 3 * k);
    }
    table[static_cast<size_t>(mask)] = pins;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kTwentyFourPins = MakeTwentyFourPinTable();

// The 8 pixels of pixel column `column` of the band, bit 7 the one on the top pins.
uint8_t ColumnPixels(const uint8_t* page, PrintOrientation orientation, int origin, int column) {
  int index;
  int step;
  if (orientation == PrintOrientation::Portrait) {
    index = origin * surface::kWidth + column;  // down from (x, y0)
    step = surface::kWidth;
  } else {
    index = (surface::kHeight - 1 - column) * surface::kWidth + origin;  // right from (x0, y), bottom row first
    step = 1;
  }
  unsigned mask = 0;
  for (int k = 0; k < kBandDepth; ++k, index += step) mask = (mask << 1) | (page[index] != 0 ? 1u : 0u);
  return static_cast<uint8_t>(mask);
}

}  // namespace

int BandCount(PrintOrientation orientation) {
  return orientation == PrintOrientation::Portrait ? (surface::kHeight - kPortraitFirstRow) / kBandDepth
                                                   : surface::kWidth / kBandDepth;
}

int BandOrigin(PrintOrientation orientation, int band) {
  return (orientation == PrintOrientation::Portrait ? kPortraitFirstRow : 0) + band * kBandDepth;
}

int BandLength(PrinterPins pins, PrintOrientation orientation) {
  const BandLayout& layout = LayoutOf(pins, orientation);
  return 5 + layout.margin_bytes + PixelColumns(orientation) * layout.repeats * layout.bytes_per_column;
}

bool BuildBand(const surface::Surface& s, PrinterPins pins, PrintOrientation orientation, int band, std::string& out,
               ColumnHook after_column) {
  out.clear();
  if (band < 0 || band >= BandCount(orientation)) return false;
  const BandLayout& layout = LayoutOf(pins, orientation);
  const size_t page_index = static_cast<size_t>(s.active_page);
  const bool has_page = page_index < s.pages.size() &&
                        s.pages[page_index].size() == static_cast<size_t>(surface::kWidth) * surface::kHeight;
  const uint8_t* page = has_page ? s.pages[page_index].data() : nullptr;

  // Written in place into a string of the final length; the margin is its zeros.
  out.assign(static_cast<size_t>(BandLength(pins, orientation)), '\0');
  char* p = out.data();
  *p++ = 27;
  *p++ = '*';
  *p++ = static_cast<char>(layout.mode);
  *p++ = static_cast<char>(layout.declared_columns & 0xff);
  *p++ = static_cast<char>(layout.declared_columns >> 8);
  p += layout.margin_bytes;

  const int origin = BandOrigin(orientation, band);
  const int columns = PixelColumns(orientation);
  for (int column = 0; column < columns; ++column) {
    const uint8_t pixels = page ? ColumnPixels(page, orientation, origin, column) : 0;
    if (layout.bytes_per_column == 1) {
      // The channel follows every 13 with a 10, so pixel 7's dot is dropped instead.
      const char byte = static_cast<char>(pixels == 13 ? 12 : pixels);
      for (int r = 0; r < layout.repeats; ++r) *p++ = byte;
    } else {
      const uint32_t dots = kTwentyFourPins[pixels];
      for (int r = 0; r < layout.repeats; ++r) {
        *p++ = static_cast<char>(dots >> 16);
        *p++ = static_cast<char>(dots >> 8);
        *p++ = static_cast<char>(dots);
      }
    }
    if (after_column.stop && after_column.stop(after_column.context)) {
      out.clear();
      return false;
    }
  }
  return true;
}

}  // namespace media
