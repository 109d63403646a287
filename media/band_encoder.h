// The bit-image bands of a screen dump, byte for byte as both programs send
// them to 9-pin and 24-pin printers in portrait and landscape.
//
// A dump sends kDumpSetUp, then every band k < BandCount as one line (the band
// followed by the byte 13, which the printer channel follows with 10), then
// kDumpReset. Portrait prints the page's rows across the paper; landscape turns
// the picture a quarter clockwise.
#pragma once

#include <string>
#include <string_view>

namespace surface {
struct Surface;
}

namespace media {

enum class PrinterPins { Nine, TwentyFour };
enum class PrintOrientation { Portrait, Landscape };

// ESC "A" 8: line spacing of exactly one band (8/72 inch on 9-pin, 8/60 on 24-pin).
inline constexpr std::string_view kDumpSetUp{"\x1b\x41\x08", 3};
// ESC "2": line spacing back to 1/6 inch.
inline constexpr std::string_view kDumpReset{"\x1b\x32", 2};

// 43 portrait bands (pixel rows 6-349), 80 landscape bands (pixel columns 0-639).
int BandCount(PrintOrientation orientation);
// The band's first pixel row (portrait: 6, 14, ..., 342) or first pixel column
// (landscape: 0, 8, ..., 632): where the dump inverts the printed band on screen.
int BandOrigin(PrintOrientation orientation, int band);
// Bytes of a whole band without its line end: 4085, 4217 (24-pin portrait,
// landscape), 1925, 707 (9-pin portrait, landscape).
int BandLength(PrinterPins pins, PrintOrientation orientation);

// Asked after every pixel column appended to a band (the dump polls the
// keyboard there); returning true stops the band. A plain function pointer with
// its context, so that the 640 calls of a band cost next to nothing.
struct ColumnHook {
  bool (*stop)(void* context) = nullptr;  // null: never stops
  void* context = nullptr;
};

// A hook that calls `f()` (any callable returning bool); `f` must outlive the hook.
template <class F>
ColumnHook ColumnHookFor(F& f) {
  return ColumnHook{[](void* context) { return static_cast<bool>((*static_cast<F*>(context))()); }, &f};
}

// Builds band `band` of the active graphics page into `out` (replacing what it
// held): header ESC "*" m n1 n2, left margin, then each pixel column repeated
// as the printer type needs. A pixel prints when its attribute is not 0; the
// page is read whole, whatever viewport or window is set, and a missing page
// prints blank. Returns false with `out` empty when the hook stopped the band
// or the band number is out of range.
bool BuildBand(const surface::Surface& s, PrinterPins pins, PrintOrientation orientation, int band, std::string& out,
               ColumnHook after_column = {});

}  // namespace media
