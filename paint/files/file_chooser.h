// The file chooser: the files of one extension listed five at a time on the
// status line, scrolled with Left and Right, chosen with Enter, or a name
// typed after Tab. Every command that opens an existing file goes through it.
#pragma once

#include <string>
#include <string_view>

#include "paint/paint_state.h"

namespace paint {

// `file_name` holds the pattern on entry ("*." and a 3-letter extension, such
// as "*.EGA"); both flags are expected to be clear. On return it holds:
// - the chosen or typed file as NAME.EXT in capitals, when that file exists
//   and is not empty;
// - "" after Tab with a blank or an illegal name;
// - "" with cancel_flag 5 when the file is missing or empty (it stays on disk);
// - the pattern with cancel_flag 5 after Esc;
// - "" with error_flag File when no file matches the pattern.
// The directory is read through the file layer (at most 200 names, sorted);
// nothing is created or removed. The list keys come through the KeyReader,
// the answers to its messages from the keyboard itself.
void FileChooser(surface::Surface& s, PaintState& p, std::string& file_name);

// True when the chooser returned a file to open: no error or cancel flag, and
// a name other than the pattern that ends with the pattern's extension.
bool ChoseFile(const PaintState& p, std::string_view file_name, std::string_view pattern);

}  // namespace paint
