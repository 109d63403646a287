// The slide show's list of pictures: the entry screen that edits it and the
// slide files (".SLD") that keep it. A slide file is a quoted list, one item
// a line: the delay, then the name of every frame up to the last one in use.
#pragma once

#include <array>
#include <string>

#include "paint/paint_state.h"

namespace paint {

constexpr int kSlideFrames = 40;
// A DOS name with its extension, as the entry screen's fields hold it.
constexpr size_t kSlideNameChars = 12;

struct SlideList {
  std::array<std::string, kSlideFrames> names;  // frame f is names[f - 1]; "" for none
  int count = 0;                                // the frames the show runs through (SlideCount)
};

// The highest frame whose name is neither empty nor begins with a blank; 0 for none.
int SlideCountOf(const SlideList& list);

// The entry screen (text mode, two columns of 20 fields); ends with Esc and
// returns to the graphics page, cleared.
void EditSlideList(surface::Surface& s, PaintState& p, SlideList& list);

// Chooses a slide file and reads the delay and up to 40 names from it (names
// past the 40th are ignored, each cut to 12 characters). False when no file
// was chosen or the file holds nothing; a file that could not be read loads
// nothing but counts as chosen, as it always did.
bool LoadSlideFile(surface::Surface& s, PaintState& p, SlideList& list);

// Asks for a name of letters and digits and writes NAME.SLD through the safe save.
void SaveSlideFile(surface::Surface& s, PaintState& p, const SlideList& list);

}  // namespace paint
