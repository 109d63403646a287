// The file chooser: the files of one extension listed five at a time on the
// status line, scrolled with Left and Right, chosen with Enter, or a name
// typed after Tab. Every command that opens an existing file goes through it.
#pragma once

#include <string>
#include <string_view>

#include "paint/paint_state.h"

namespace paint {

// How a visit to the chooser ended.
enum class ChooserOutcome {
  Chosen,     // a listed or typed file that exists and is not empty
  NoName,     // Tab with a blank or an illegal name
  Missing,    // the file chosen or typed is missing or empty (it stays on disk)
  Cancelled,  // Esc
  NoFiles,    // no file matches the pattern (error_flag is File), or a file error came first
};

struct ChooserResult {
  ChooserOutcome outcome = ChooserOutcome::NoName;
  std::string name;  // NAME.EXT in capitals when Chosen, empty otherwise

  bool Chosen() const { return outcome == ChooserOutcome::Chosen; }
};

// `pattern` is "*." and a 3-letter extension, such as "*.EGA". A file is
// Chosen only when its name ends with the pattern's extension. An error flag
// already set on entry counts as NoFiles, as no list can then be trusted.
// The directory is read through the file layer (at most 200 names, sorted);
// nothing is created or removed. The list keys come through the KeyReader,
// the answers to its messages from the keyboard itself.
ChooserResult FileChooser(surface::Surface& s, PaintState& p, std::string_view pattern);

}  // namespace paint
