// What the picture-file and clipboard commands keep in the paint state
// between commands: the area to load or save and the clipboard.
#pragma once

#include <string>

#include "media/screen_file.h"
#include "surface/surface.h"

namespace paint {

// The screen area the next load or save works on, in pixels, edges included.
// The whole-area commands set it to the drawing area before they run; the
// load and save leave it at zeros, and a right edge other than 639 makes them
// ask for the corners.
using TransferArea = media::ScreenRect;

// The extent a clipboard has before its first cut: no paste can fit it.
constexpr int kEmptyClipboardExtent = 1000;

struct FilesState {
  TransferArea transfer_area;
  // The last cut, kept until the next one, and its width - 1 and height - 1.
  surface::Image clipboard;
  int clipboard_extent_x = kEmptyClipboardExtent;
  int clipboard_extent_y = kEmptyClipboardExtent;
};

}  // namespace paint
