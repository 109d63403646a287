// A picture of the paint program printed in the middle of a text: drawn on the
// graphics screen into the drawing area and sent as the same bit-image dump,
// byte for byte, as the paint program's, without its printer probe.
#pragma once

#include <string_view>

#include "editor/editor_state.h"
#include "media/band_encoder.h"

namespace editor {

enum class PictureResult {
  Printed,  // printed, stopped with Esc, or failed on the way: the text goes on
  Missing,  // no such file, an empty one or one that cannot be drawn: the job ends
};

// H gives 24 pins; any other letter 9.
media::PrinterPins PinsOfLetter(char printer_letter);
// L gives landscape; any other letter portrait.
media::PrintOrientation OrientationOfLetter(char orientation_letter);

// Prints the picture file `name` on the printer channel. A missing or empty
// file shows the missing-file message on the text screen, a damaged one the
// message that it is not a valid picture file; either waits for a key and
// sends nothing. Ends in text mode with the editor's row count, the
// screen cleared and the file-error flag reset.
PictureResult PrintPicture(surface::Surface& s, EditorState& ed, std::string_view name, char orientation_letter,
                           char printer_letter);

}  // namespace editor
