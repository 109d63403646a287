// The bit-image dump as both programs send it once the printer is known to be
// there: set-up, every band as one line with its progress shown on the
// screen, the screen restored, the reset. The paint program probes first and
// the editor does not; everything after that is the same.
#pragma once

#include "media/band_encoder.h"
#include "surface/surface.h"

namespace media {

// The solid strips put with XOR over a printed band: `across` (640 x 8) over a
// portrait band, `down` (8 x 342) over a landscape one, from pixel row 8.
struct DumpStrips {
  const surface::Image& across;
  const surface::Image& down;
};

// Sends the dump of the active page. Esc struck during a band ends it after
// that band's empty line (any other key is dropped); a band the printer
// refuses is reported by the channel and the next one is tried.
void SendDump(surface::Surface& s, PrinterPins pins, PrintOrientation orientation, DumpStrips strips);

}  // namespace media
